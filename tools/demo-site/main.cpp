// kavlora-demo-site [--port P]: serves the stand-in for the SSK pharmacy web
// application on 127.0.0.1 until SIGINT or SIGTERM.
// kavlora-demo-site --write-pages DIR: writes one file of every kind of page.
#include <csignal>
#include <cstdio>
#include <cstring>
#include <exception>
#include <string>

#include "DemoSite.h"
#include "Pages.h"

namespace {

constexpr int kDefaultPort = 8080;

/// The port from the command line: --port P or --port=P; -1 when the
/// arguments cannot be read.
int PortFromArguments(int argc, char** argv) {
    int port = kDefaultPort;
    for (int i = 1; i < argc; ++i) {
        std::string value;
        if (std::strcmp(argv[i], "--port") == 0 && i + 1 < argc) {
            value = argv[++i];
        } else if (std::strncmp(argv[i], "--port=", 7) == 0) {
            value = argv[i] + 7;
        } else {
            return -1;
        }
        std::size_t used = 0;
        try {
            port = std::stoi(value, &used);
        } catch (const std::exception&) {
            return -1;
        }
        if (used != value.size() || port < 0 || port > 65535) return -1;
    }
    return port;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc == 3 && std::strcmp(argv[1], "--write-pages") == 0) {
        try {
            std::printf("%d pages written\n", kavlora::demo::WritePageFiles(argv[2]));
            return 0;
        } catch (const std::exception& error) {
            std::fprintf(stderr, "kavlora-demo-site: %s\n", error.what());
            return 1;
        }
    }
    const int port = PortFromArguments(argc, argv);
    if (port < 0) {
        std::fprintf(stderr, "usage: %s [--port P]   (default %d, 0 for any free port)\n"
                     "       %s --write-pages DIR\n", argv[0],
                     kDefaultPort, argv[0]);
        return 2;
    }
    // Blocked before the serving threads start, so that they inherit the mask
    // and the signals reach only sigwait below.
    sigset_t stopSignals;
    sigemptyset(&stopSignals);
    sigaddset(&stopSignals, SIGINT);
    sigaddset(&stopSignals, SIGTERM);
    pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);

    kavlora::demo::DemoSite site;
    try {
        site.start(port);
    } catch (const std::exception& error) {
        std::fprintf(stderr, "kavlora-demo-site: %s\n", error.what());
        return 1;
    }
    std::printf("Kavlora demo site: http://127.0.0.1:%d/eczane\n", site.port());
    std::fflush(stdout);

    int received = 0;
    sigwait(&stopSignals, &received);
    site.stop();
    return 0;
}
