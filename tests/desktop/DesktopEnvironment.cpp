// The desktop these tests run on, set up before main() makes the application
// object (tests/support/QtTestMain.cpp): an X server of the test process's
// own with a window manager, and Qt's X11 back-end on it whatever platform
// the caller chose. Listing the tests needs neither.
//
// KAVLORA_SCREEN_WIDTH, KAVLORA_SCREEN_HEIGHT and KAVLORA_WINDOW_MANAGER
// (compile definitions) give the screen and whether a window manager runs.
#include <QByteArray>
#include <QFile>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <stdexcept>

#include "XSession.h"

namespace {

bool ListingTests() {
    QFile commandLine(QStringLiteral("/proc/self/cmdline"));
    return commandLine.open(QIODevice::ReadOnly) && commandLine.readAll().contains("--gtest_list_tests");
}

[[maybe_unused]] const bool kDesktop = [] {
    if (ListingTests()) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
        return false;
    }
    static std::unique_ptr<kavlora::testing::XSession> session;
    try {
        session = std::make_unique<kavlora::testing::XSession>(
            QSize(KAVLORA_SCREEN_WIDTH, KAVLORA_SCREEN_HEIGHT), KAVLORA_WINDOW_MANAGER != 0);
    } catch (const std::exception& error) {
        std::fprintf(stderr, "no X desktop for the desktop tests: %s\n", error.what());
        std::exit(1);
    }
    qputenv("QT_QPA_PLATFORM", "xcb");
    qunsetenv("WAYLAND_DISPLAY");
    return true;
}();

}  // namespace
