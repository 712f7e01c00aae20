// kavlora-demo-site [--port P]: serves the stand-in for the SSK pharmacy web
// application on 127.0.0.1 until SIGINT or SIGTERM.
// kavlora-demo-site --write-pages DIR: writes one file of every kind of page.
#include <csignal>
#include <cstdio>
#include <cstring>
#include <exception>
#include <string>
#include <vector>

#include "DemoSite.h"
#include "Pages.h"
#include "ToolOptions.h"

namespace {

constexpr int kDefaultPort = 8080;
constexpr int kWrongArguments = 2;

const char* const kUsage =
    "Kullanım: kavlora-demo-site [--port P]\n"
    "          kavlora-demo-site --write-pages KLASÖR\n"
    "          kavlora-demo-site --help | --version\n"
    "\n"
    "SSK eczane web uygulamasının yerine geçen deneme web uygulamasını\n"
    "127.0.0.1'de sunar; Ctrl+C ya da SIGTERM ile durur. Dinlediği adresi\n"
    "standart çıktıya yazar.\n"
    "\n"
    "  --port P               dinlenecek kapı (varsayılan 8080; 0: boş bir kapı)\n"
    "  --write-pages KLASÖR   her sayfa türünden birini KLASÖR'e yazar\n"
    "                         (kavlora-replay için)\n"
    "  --help                 bu yardımı gösterir\n"
    "  --version              sürümü gösterir\n";

/// The port from the command line: --port P or --port=P; -1 when the
/// arguments cannot be read.
int PortFromArguments(const std::vector<std::string>& args) {
    int port = kDefaultPort;
    for (std::size_t i = 0; i < args.size(); ++i) {
        std::string value;
        if (args[i] == "--port" && i + 1 < args.size()) {
            value = args[++i];
        } else if (args[i].rfind("--port=", 0) == 0) {
            value = args[i].substr(7);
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
    const std::vector<std::string> args(argv + 1, argv + argc);
    if (kavlora::AnswerStandardOption(args, "kavlora-demo-site", kUsage)) return 0;
    if (args.size() == 2 && args[0] == "--write-pages") {
        try {
            std::printf("%d sayfa yazıldı\n", kavlora::demo::WritePageFiles(args[1]));
            return 0;
        } catch (const std::exception& error) {
            std::fprintf(stderr, "kavlora-demo-site: %s\n", error.what());
            return 1;
        }
    }
    const int port = PortFromArguments(args);
    if (port < 0) {
        std::fputs(kUsage, stderr);
        return kWrongArguments;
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
    std::printf("Kavlora deneme sitesi: http://127.0.0.1:%d/eczane\n", site.port());
    std::fflush(stdout);

    int received = 0;
    sigwait(&stopSignals, &received);
    site.stop();
    return 0;
}
