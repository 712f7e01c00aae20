#include "XSession.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QRegularExpression>
#include <QStringList>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <stdexcept>
#include <thread>
#include <vector>

namespace kavlora::testing {
namespace {

using namespace std::chrono_literals;
constexpr auto kStartLimit = 20s;

/// Xvfb reports on `fd` once it accepts connections; nothing when it ended
/// first (its display was taken).
std::optional<std::string> ReadyReport(int fd) {
    std::string number;
    const auto until = std::chrono::steady_clock::now() + kStartLimit;
    while (std::chrono::steady_clock::now() < until) {
        pollfd ready{fd, POLLIN, 0};
        if (poll(&ready, 1, 100) <= 0) continue;
        char c = 0;
        if (read(fd, &c, 1) != 1) return std::nullopt;
        if (c == '\n') return number;
        number += c;
    }
    throw std::runtime_error("Xvfb did not start within its time");
}

// Servers that choose their own number take the lowest free one from 0
// (-displayfd) or from 99 (xvfb-run); these tests keep clear of them above.
constexpr int kFirstDisplay = 200;
constexpr int kLastDisplay = 1024;

/// Claims display `number` for this process alone: a lock of our own that
/// every other test process honours (held as long as `fd` stays open), taken
/// only while no X server's lock file or socket names the number. Xvfb then
/// takes the number explicitly, locking it before it makes any socket; a
/// server that picks a number itself makes its socket first and can take
/// another's away, which lost tests their display.
std::optional<int> ClaimDisplay(int number) {
    const std::string n = std::to_string(number);
    const int fd = open(("/tmp/.kavlora-test-display-" + n + ".lock").c_str(), O_RDONLY | O_CREAT | O_CLOEXEC, 0666);
    if (fd < 0) return std::nullopt;
    std::error_code error;
    if (flock(fd, LOCK_EX | LOCK_NB) != 0 || std::filesystem::exists("/tmp/.X" + n + "-lock", error) ||
        std::filesystem::exists("/tmp/.X11-unix/X" + n, error)) {
        close(fd);
        return std::nullopt;
    }
    return fd;
}

/// Whether `command` succeeds and says `expected`.
bool Answers(const std::string& command, const std::string& expected = {}) {
    try {
        return RunXTool(command).find(expected) != std::string::npos;
    } catch (const std::runtime_error&) {
        return false;
    }
}

/// The numbers of an xprop line "NAME = 1, 2, 3"; empty when the property is not set.
std::vector<int> Cardinals(const std::string& xpropLine) {
    std::vector<int> values;
    const QString line = QString::fromStdString(xpropLine);
    const qsizetype equals = line.indexOf(u'=');
    if (equals < 0) return values;
    for (const QString& part : line.mid(equals + 1).split(u',', Qt::SkipEmptyParts)) {
        bool ok = false;
        const int value = part.trimmed().toInt(&ok);
        if (ok) values.push_back(value);
    }
    return values;
}

}  // namespace

XSession::XSession(QSize screen, bool windowManager) {
    const std::string size = std::to_string(screen.width()) + 'x' + std::to_string(screen.height()) + "x24";
    for (int number = kFirstDisplay; number < kLastDisplay && server_ == 0; ++number) {
        const std::optional<int> claim = ClaimDisplay(number);
        if (!claim) continue;
        int pipeFds[2];
        if (pipe(pipeFds) != 0) throw std::runtime_error("pipe failed");
        // -noreset: a server resets when its last client leaves (the check
        // below), and refuses connections while it does.
        const pid_t server = Spawn({"Xvfb", ':' + std::to_string(number), "-displayfd", std::to_string(pipeFds[1]),
                                    "-screen", "0", size, "-nolisten", "tcp", "-noreset"},
                                   pipeFds[1]);
        close(pipeFds[1]);
        std::optional<std::string> ready;
        try {
            ready = ReadyReport(pipeFds[0]);
        } catch (...) {
            close(pipeFds[0]);
            close(*claim);
            End(server);
            throw;
        }
        close(pipeFds[0]);
        if (!ready) {
            int status = 0;
            waitpid(server, &status, 0);
            close(*claim);
            if (WIFEXITED(status) && WEXITSTATUS(status) == 127)
                throw std::runtime_error("Xvfb cannot be run; scripts/install-deps.sh installs it (package xvfb)");
            continue;  // an X server outside these tests holds the number
        }
        server_ = server;
        displayClaim_ = *claim;
        display_ = ':' + std::to_string(number);
    }
    if (server_ == 0)
        throw std::runtime_error("Xvfb did not start on any free display");
    setenv("DISPLAY", display_.c_str(), 1);
    // The server may report its number a moment before it takes clients.
    WaitFor([] { return Answers("xprop -root"); },
            "Xvfb does not answer on " + display_ + ", or xprop is missing (package x11-utils)");
    if (!windowManager) return;

    // openbox gives up when the server refuses it: start it again then.
    WaitFor(
        [this] {
            int status = 0;
            if (windowManager_ == 0 || waitpid(windowManager_, &status, WNOHANG) == windowManager_)
                windowManager_ = Spawn({"openbox", "--sm-disable"});
            return Answers("xprop -root _NET_SUPPORTING_WM_CHECK", "window id");
        },
        "openbox did not start; scripts/install-deps.sh installs it (package openbox)");
}

void XSession::WaitFor(const std::function<bool()>& ready, const std::string& failure) {
    const auto until = std::chrono::steady_clock::now() + kStartLimit;
    while (!ready()) {
        if (std::chrono::steady_clock::now() > until) {
            End(windowManager_);
            End(server_);
            close(displayClaim_);
            throw std::runtime_error(failure);
        }
        std::this_thread::sleep_for(50ms);
    }
}

XSession::~XSession() {
    End(windowManager_);
    End(server_);
    close(displayClaim_);
}

pid_t Spawn(const std::vector<std::string>& argv, int keepFd) {
    std::vector<char*> args;
    for (const std::string& arg : argv) args.push_back(const_cast<char*>(arg.c_str()));
    args.push_back(nullptr);
    const pid_t pid = fork();
    if (pid < 0) throw std::runtime_error("fork failed");
    if (pid == 0) {
        prctl(PR_SET_PDEATHSIG, SIGKILL);
        for (int fd = 3; fd < 1024; ++fd)
            if (fd != keepFd) close(fd);
        execvp(args[0], args.data());
        _exit(127);
    }
    return pid;
}

void End(pid_t pid) {
    if (pid <= 0) return;
    kill(pid, SIGTERM);
    waitpid(pid, nullptr, 0);
}

std::string RunTool(const std::string& command, const std::string& package) {
    // UTF-8 titles as they are, not escaped.
    FILE* pipe = popen(("LC_ALL=C.UTF-8 " + command + " 2>&1").c_str(), "r");
    if (pipe == nullptr) throw std::runtime_error("cannot run " + command);
    std::string output;
    char buffer[512];
    while (std::fgets(buffer, sizeof buffer, pipe) != nullptr) output += buffer;
    const int status = pclose(pipe);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
        throw std::runtime_error(command + " failed (" + package + "): " + output);
    return output;
}

std::string RunXTool(const std::string& command) {
    return RunTool(command, "x11-utils installs xprop and xwininfo");
}

int WinInfoValue(const QString& info, const QString& label) {
    const QRegularExpression pattern(QRegularExpression::escape(label) + QStringLiteral(":\\s*(-?\\d+)"));
    const QRegularExpressionMatch match = pattern.match(info);
    if (!match.hasMatch()) throw std::runtime_error("xwininfo gave no " + label.toStdString());
    return match.captured(1).toInt();
}

MappedWindow ReadBack(unsigned long window) {
    const std::string id = std::to_string(window);
    MappedWindow mapped;
    const QString name = QString::fromStdString(RunXTool("xprop -id " + id + " -notype _NET_WM_NAME"));
    const qsizetype open = name.indexOf(u'"');
    const qsizetype close = name.lastIndexOf(u'"');
    if (open >= 0 && close > open) mapped.title = name.mid(open + 1, close - open - 1);

    const QString info = QString::fromStdString(RunXTool("xwininfo -id " + id));
    QRect inside(WinInfoValue(info, QStringLiteral("Absolute upper-left X")),
                 WinInfoValue(info, QStringLiteral("Absolute upper-left Y")), WinInfoValue(info, QStringLiteral("Width")),
                 WinInfoValue(info, QStringLiteral("Height")));
    // left, right, top, bottom; not set without a window manager.
    const std::vector<int> extents = Cardinals(RunXTool("xprop -id " + id + " -notype _NET_FRAME_EXTENTS"));
    mapped.framed = extents.size() == 4;
    if (mapped.framed) inside.adjust(-extents[0], -extents[2], extents[1], extents[3]);
    mapped.frame = inside;
    return mapped;
}

QRect WorkArea() {
    const std::vector<int> area = Cardinals(RunXTool("xprop -root -notype _NET_WORKAREA"));
    if (area.size() < 4) throw std::runtime_error("the window manager publishes no work area");
    return {area[0], area[1], area[2], area[3]};
}

}  // namespace kavlora::testing
