#include "DemoSite.h"

#include <httplib.h>

#include <stdexcept>
#include <string>

#include "Routes.h"

namespace kavlora::demo {
namespace {
constexpr const char* kLoopback = "127.0.0.1";
}

DemoSite::DemoSite() : DemoSite(SeedPrescriptions()) {}

DemoSite::DemoSite(std::vector<Prescription> prescriptions) : book_(std::move(prescriptions)) {}

DemoSite::~DemoSite() { stop(); }

void DemoSite::start(int port) {
    if (server_) throw std::runtime_error("deneme sitesi zaten çalışıyor");
    auto server = std::make_unique<httplib::Server>();
    // stop() waits for every open connection's worker, and an idle kept-alive
    // connection holds its worker until the timeout; the browser simply opens
    // a new connection after a short one.
    server->set_keep_alive_timeout(1);
    // The library's default shares the port with any other listener
    // (SO_REUSEPORT), so a second demo site would take half of the first
    // one's connections; a port in use must be refused.
    server->set_socket_options([](socket_t sock) {
        const int yes = 1;
        setsockopt(sock, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof(yes));
    });
    AddRoutes(*server, book_);
    const int bound =
        port == 0 ? server->bind_to_any_port(kLoopback) : (server->bind_to_port(kLoopback, port) ? port : -1);
    if (bound <= 0)
        throw std::runtime_error(std::string(kLoopback) + ":" + std::to_string(port) + " dinlenemiyor");
    server_ = std::move(server);
    port_ = bound;
    listenEnded_ = false;
    thread_ = std::thread([this] {
        server_->listen_after_bind();
        listenEnded_ = true;
    });
    // The socket already takes connections; stop() only works once the accept
    // loop runs, which follows at once.
    while (!server_->is_running() && !listenEnded_) std::this_thread::yield();
}

void DemoSite::stop() {
    if (!server_) return;
    server_->stop();
    thread_.join();
    server_.reset();
    port_ = 0;
}

}  // namespace kavlora::demo
