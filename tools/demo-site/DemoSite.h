#pragma once

#include <atomic>
#include <memory>
#include <thread>
#include <vector>

#include "DemoData.h"
#include "PrescriptionBook.h"

namespace httplib {
class Server;
}

namespace kavlora::demo {

/// The stand-in for the SSK pharmacy web application: serves its pages under
/// /eczane on a loopback port, from a background thread.
class DemoSite {
public:
    /// A site holding the seed prescriptions.
    DemoSite();
    explicit DemoSite(std::vector<Prescription> prescriptions);
    ~DemoSite();
    DemoSite(const DemoSite&) = delete;
    DemoSite& operator=(const DemoSite&) = delete;

    /// Listens on 127.0.0.1:`port` (0: any free port) and serves until stop().
    /// Requests are answered once this returns. Throws std::runtime_error when
    /// the port cannot be bound or the site is already serving.
    void start(int port = 0);
    /// The port listened on; 0 while not serving.
    int port() const { return port_; }
    /// Stops serving and waits for the serving thread; nothing when not serving.
    void stop();

    /// The prescriptions as the site holds them now.
    PrescriptionBook& book() { return book_; }

private:
    PrescriptionBook book_;
    std::unique_ptr<httplib::Server> server_;
    std::thread thread_;
    std::atomic<bool> listenEnded_ = false;
    int port_ = 0;
};

}  // namespace kavlora::demo
