/*
 * Runs a headless weston with XWayland as a child process and reports where it shows its top-level
 * windows. The constructor returns only once both the X display and the Wayland socket are there,
 * so callers can start clients at once. After that, each window query runs weston-debug against
 * the same runtime folder and socket, and the destructor ends the child.
 */
#include "WestonSession.h"

#include <sys/wait.h>

#include <QRegularExpression>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

#include "XSession.h"

namespace kavlora::testing {
namespace {

using namespace std::chrono_literals;
constexpr auto kStartLimit = 20s;

// A file that does not exist yet reads as an empty string, so the log can be polled before weston
// has created it.
std::string Contents(const std::filesystem::path& file) {
    std::ifstream in(file);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

}  // namespace

WestonSession::WestonSession(QSize screen) {
    const std::filesystem::path log = runtimeDir_.path() / "weston.log";
    // --debug lets weston-debug read the scene graph.
    compositor_ = Spawn({"env", "XDG_RUNTIME_DIR=" + RuntimeDir(), "weston", "--backend=headless-backend.so",
                         "--xwayland", "--socket=" + socket_, "--no-config", "--debug",
                         "--width=" + std::to_string(screen.width()), "--height=" + std::to_string(screen.height()),
                         "--log=" + log.string()});
    // weston names the display it holds for XWayland in its log.
    const QRegularExpression listening(QStringLiteral("xserver listening on display (:\\d+)"));
    const auto until = std::chrono::steady_clock::now() + kStartLimit;
    while (xDisplay_.empty()) {
        int status = 0;
        // WNOHANG makes this return 0 while weston still runs, so the loop goes on to the log.
        if (waitpid(compositor_, &status, WNOHANG) == compositor_) {
            compositor_ = 0;
            // env exits with 127 when it finds no weston. That throws a plain runtime_error, which
            // the fixture's WestonCannotRun handler does not turn into a skip.
            if (WIFEXITED(status) && WEXITSTATUS(status) == 127)
                throw std::runtime_error("weston cannot be started; scripts/install-deps.sh installs it (package weston)");
            throw WestonCannotRun("weston ended at its start: " + Contents(log));
        }
        const QRegularExpressionMatch match = listening.match(QString::fromStdString(Contents(log)));
        // The log line alone is not enough: Wayland clients need the socket file too.
        if (match.hasMatch() && std::filesystem::exists(runtimeDir_.path() / socket_))
            xDisplay_ = match.captured(1).toStdString();
        else if (std::chrono::steady_clock::now() > until)
            throw WestonCannotRun("weston did not listen within its time: " + Contents(log));
        else
            std::this_thread::sleep_for(50ms);
    }
}

WestonSession::~WestonSession() { End(compositor_); }

std::vector<ShownWindow> WestonSession::TopLevels() const {
    const QString graph = QString::fromStdString(
        RunTool("XDG_RUNTIME_DIR='" + RuntimeDir() + "' WAYLAND_DISPLAY='" + socket_ + "' weston-debug scene-graph",
                "package weston"));
    // View 0 (role …, top-level window 'TITLE'[ of APP], 0x…):
    //         position: (X1, Y1) -> (X2, Y2)
    static const QRegularExpression view(QStringLiteral(
        "top-level window '([^']*)'[^\\n]*\\n\\s*position: \\((-?\\d+), (-?\\d+)\\) -> \\((-?\\d+), (-?\\d+)\\)"));
    std::vector<ShownWindow> windows;
    for (const QRegularExpressionMatch& match : view.globalMatch(graph)) {
        const QPoint topLeft(match.captured(2).toInt(), match.captured(3).toInt());
        const QPoint end(match.captured(4).toInt(), match.captured(5).toInt());
        // The printed end lies just outside the window, while QRect takes its last pixel: (0, 0)
        // -> (1024, 768) gives right 1023, bottom 767 and width 1024.
        windows.push_back({match.captured(1), QRect(topLeft, end - QPoint(1, 1))});
    }
    return windows;
}

}  // namespace kavlora::testing
