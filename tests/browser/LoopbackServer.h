#pragma once

#include <httplib.h>

#include <QString>
#include <stdexcept>
#include <thread>

namespace kavlora::testing {

/// A web server of a test's own on a free loopback port, for what the demo
/// web application does not serve (cookies, downloads, endless and huge
/// pages). Routes go on `server` before start().
class LoopbackServer {
public:
    httplib::Server server;

    // stop() waits for every kept-alive connection; the browser simply opens
    // a new one after a short wait.
    LoopbackServer() { server.set_keep_alive_timeout(1); }
    ~LoopbackServer() { stop(); }

    /// Listens on `address`, a loopback address (127.0.0.2: a second site).
    void start(const char* address = "127.0.0.1") {
        address_ = QString::fromLatin1(address);
        port_ = server.bind_to_any_port(address);
        if (port_ <= 0) throw std::runtime_error("cannot listen on the loopback");
        thread_ = std::thread([this] { server.listen_after_bind(); });
        // stop() works only once the accept loop runs, which follows at once.
        while (!server.is_running()) std::this_thread::yield();
    }

    void stop() {
        if (!thread_.joinable()) return;
        server.stop();
        thread_.join();
    }

    int port() const { return port_; }
    QString Address(const char* path) const {
        return QStringLiteral("http://%1:%2%3").arg(address_).arg(port_).arg(QLatin1String(path));
    }

private:
    QString address_;
    int port_ = 0;
    std::thread thread_;
};

}  // namespace kavlora::testing
