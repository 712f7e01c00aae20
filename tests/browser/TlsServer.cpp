// An HTTPS server for the certificate tests: serves one page with the
// certificate and key it is given, on a free loopback port that it prints
// on its first line, until its standard input closes.
#include <httplib.h>

#include <cstdio>
#include <iostream>
#include <string>
#include <thread>

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: %s CERTIFICATE KEY\n", argv[0]);
        return 2;
    }
    httplib::SSLServer server(argv[1], argv[2]);
    if (!server.is_valid()) return 1;
    server.Get("/", [](const httplib::Request&, httplib::Response& res) {
        res.set_content("<html><body>GIZLI SAYFA</body></html>", "text/html");
    });
    const int port = server.bind_to_any_port("127.0.0.1");
    if (port <= 0) return 1;
    std::printf("%d\n", port);
    std::fflush(stdout);
    std::thread serving([&] { server.listen_after_bind(); });
    std::string line;
    while (std::getline(std::cin, line)) {
    }
    server.stop();
    serving.join();
    return 0;
}
