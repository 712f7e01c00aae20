// The real program on a Wayland desktop of each test's own (weston with
// XWayland), started as the session starts it: the window system it runs on,
// and where the compositor shows its main window.
#include <gtest/gtest.h>

#include <QFile>
#include <QRegularExpression>
#include <csignal>
#include <cstdlib>
#include <memory>
#include <optional>

#include "ProgramProcess.h"
#include "Version.h"
#include "WaitUntil.h"
#include "WestonSession.h"
#include "XSession.h"

using namespace kavlora;
using namespace kavlora::testing;

namespace {

const QSize kScreen(1024, 768);

QString MainWindowTitle() { return QStringLiteral("Kavlora (%1)").arg(QLatin1String(kProgramVersion)); }

/// The Qt platform plugin the process `pid` runs on ("xcb", "wayland"), read
/// from its memory map; empty when it has none loaded.
std::string LoadedPlatform(qint64 pid) {
    QFile maps(QStringLiteral("/proc/%1/maps").arg(pid));
    if (!maps.open(QIODevice::ReadOnly)) return {};
    static const QRegularExpression plugin(QStringLiteral("/platforms/libq([a-z]+)[^/\\n]*\\.so"));
    return plugin.match(QString::fromLatin1(maps.readAll())).captured(1).toStdString();
}

class WaylandDesktopTest : public ProgramProcessTest {
protected:
    std::unique_ptr<WestonSession> weston;

    void SetUp() override {
        try {
            weston = std::make_unique<WestonSession>(kScreen);
        } catch (const WestonCannotRun& error) {
            GTEST_SKIP() << "no Wayland desktop on this machine: " << error.what();
        }
    }

    /// Starts the program as a Wayland session does: DISPLAY names XWayland's
    /// server when `xwayland`, and QT_QPA_PLATFORM is `usersPlatform`, unset when null.
    void StartOnWayland(bool xwayland, const char* usersPlatform) {
        desktop = [&](QProcessEnvironment& environment) {
            environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), QString::fromStdString(weston->RuntimeDir()));
            environment.insert(QStringLiteral("WAYLAND_DISPLAY"), QString::fromStdString(weston->WaylandDisplay()));
            environment.insert(QStringLiteral("XDG_SESSION_TYPE"), QStringLiteral("wayland"));
            environment.remove(QStringLiteral("DISPLAY"));
            if (xwayland) environment.insert(QStringLiteral("DISPLAY"), QString::fromStdString(weston->XDisplay()));
            environment.remove(QStringLiteral("QT_QPA_PLATFORM"));
            if (usersPlatform)
                environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QString::fromLatin1(usersPlatform));
        };
        StartTakingSignal(SIGTERM);
    }

    /// The main window once the compositor shows it.
    std::optional<ShownWindow> MainWindowShown() {
        std::optional<ShownWindow> found;
        WaitUntil(
            [&] {
                for (const ShownWindow& window : weston->TopLevels())
                    if (window.title == MainWindowTitle()) found = window;
                return found.has_value();
            },
            kLimitMs);
        return found;
    }
};

struct PlatformCase {
    const char* name;
    bool xwayland;               ///< XWayland runs and DISPLAY names it
    const char* usersPlatform;   ///< QT_QPA_PLATFORM as the user set it; null: not set
    const char* platform;        ///< what the program runs on
};

void PrintTo(const PlatformCase& c, std::ostream* os) { *os << c.name; }

class WindowSystemTest : public WaylandDesktopTest, public ::testing::WithParamInterface<PlatformCase> {};

TEST_P(WindowSystemTest, TheProgramRunsOnItsWindowSystemAndShowsItsMainWindow) {
    const PlatformCase& c = GetParam();
    StartOnWayland(c.xwayland, c.usersPlatform);
    EXPECT_EQ(LoadedPlatform(program.processId()), c.platform);
    EXPECT_TRUE(MainWindowShown()) << "the compositor shows no window \"" << MainWindowTitle().toStdString() << '"';
}

INSTANTIATE_TEST_SUITE_P(Wayland, WindowSystemTest,
                         ::testing::Values(PlatformCase{"XWaylandRuns", true, nullptr, "xcb"},
                                           PlatformCase{"TheUsersChoiceStays", true, "wayland", "wayland"},
                                           PlatformCase{"OnlyWayland", false, nullptr, "wayland"}),
                         [](const auto& test) { return std::string(test.param.name); });

TEST_F(WaylandDesktopTest, WithXWaylandTheMainWindowGoesThroughXToTheBottomRight) {
    StartOnWayland(true, nullptr);
    setenv("DISPLAY", weston->XDisplay().c_str(), 1);
    std::string windows;
    ASSERT_TRUE(WaitUntil(
        [&] {
            try {
                windows = RunXTool("xdotool search --onlyvisible --pid " + std::to_string(program.processId()));
                return true;
            } catch (const std::runtime_error&) {
                return false;  // none yet
            }
        },
        kLimitMs))
        << "no window of the program on XWayland's X server";
    const unsigned long window = std::stoul(windows);
    EXPECT_EQ(ReadBack(window).title.toStdString(), MainWindowTitle().toStdString());

    // weston draws its title bar, border and shadow in an X window around ours.
    const QString info = QString::fromStdString(RunXTool("xwininfo -id " + std::to_string(window)));
    const QPoint inFrame(WinInfoValue(info, QStringLiteral("Relative upper-left X")),
                         WinInfoValue(info, QStringLiteral("Relative upper-left Y")));
    const QSize size(WinInfoValue(info, QStringLiteral("Width")), WinInfoValue(info, QStringLiteral("Height")));
    const std::optional<ShownWindow> shown = MainWindowShown();
    ASSERT_TRUE(shown) << "the compositor does not show the main window";
    const QPoint onScreen = shown->view.topLeft() + inFrame;

    // weston tells an X window nothing of its frame and takes no moves once
    // it is mapped: the window goes where the program puts it before, as if
    // unframed (its right edge 2 pixels in from the screen's, its bottom on
    // the screen's), and weston draws the frame's top and left edges from there.
    const QRect screen(QPoint(0, 0), kScreen);
    const QPoint placed(screen.right() - 2 - size.width() + 1, screen.bottom() - size.height() + 1);
    const QPoint frameEdges = onScreen - placed;
    EXPECT_TRUE(frameEdges.x() >= 0 && frameEdges.y() >= 0 && frameEdges.x() <= inFrame.x() &&
                frameEdges.y() <= inFrame.y())
        << "the window is shown at " << onScreen.x() << ',' << onScreen.y() << "; in the bottom right its frame would begin at "
        << placed.x() << ',' << placed.y();
}

}  // namespace
