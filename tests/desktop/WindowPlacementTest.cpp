// Every window placed by the program, read back from the X server: the
// title exactly as the program sets it (the demo's with its name after it),
// the frame inside the work area where the window belongs; a browser window
// placed where it was the last time, as far as the screen there is now lets it.
#include <gtest/gtest.h>

#include <QSettings>
#include <algorithm>
#include <functional>
#include <tuple>

#include "DesktopFixture.h"
#include "Edition.h"
#include "FrmExplorer.h"
#include "FrmRecInfo.h"
#include "FrmRecListSSK.h"

using namespace kavlora;
using namespace kavlora::testing;

namespace kavlora {
void PrintTo(Edition edition, std::ostream* os) { *os << (edition == Edition::Demo ? "demo" : "program"); }
}  // namespace kavlora

namespace {

struct WindowCase {
    const char* name;
    std::function<QWidget*(TFrmMenu&)> open;  ///< opens the window from the main window
    const char* title;
    /// Whether the frame stands where it belongs in the work area.
    std::function<bool(const QRect& frame, const QRect& workArea)> placed;
};

void PrintTo(const WindowCase& c, std::ostream* os) { *os << c.name; }

/// Waits until the window's frame stands inside the work area where
/// `placed` says: the window manager's own first place may stand for a
/// moment before the program's placement reaches it.
MappedWindow FramedWhereItBelongs(QWidget& window, const std::function<bool(const QRect&, const QRect&)>& placed) {
    const QRect workArea = QGuiApplication::primaryScreen()->availableGeometry();
    const MappedWindow mapped =
        FramedWhere(window, [&](const QRect& frame) { return workArea.contains(frame) && placed(frame, workArea); });
    EXPECT_TRUE(workArea.contains(mapped.frame) && placed(mapped.frame, workArea))
        << "frame " << Shown(mapped.frame) << " around " << Shown(window.geometry()) << " in the work area "
        << Shown(workArea);
    return mapped;
}

class WindowTest : public DesktopTest, public ::testing::WithParamInterface<std::tuple<WindowCase, Edition>> {
protected:
    void TearDown() override {
        DesktopTest::TearDown();
        NameApplication(Edition::Program);
    }
};

TEST_P(WindowTest, TitleExactAndFrameInsideTheWorkAreaWhereItBelongs) {
    const auto& [c, edition] = GetParam();
    NameApplication(edition);
    QWidget* window = c.open(*menu);
    ASSERT_NE(window, nullptr);
    const MappedWindow mapped = FramedWhereItBelongs(*window, c.placed);
    const QString demoMark = edition == Edition::Demo ? QStringLiteral(" — Kavlora Deneme") : QString();
    EXPECT_EQ(mapped.title, QString::fromUtf8(c.title) + demoMark);
}

INSTANTIATE_TEST_SUITE_P(
    Windows, WindowTest,
    ::testing::Combine(::testing::Values(
        WindowCase{"MainWindow",
                   [](TFrmMenu& menu) {
                       menu.show();
                       return static_cast<QWidget*>(&menu);
                   },
                   "Kavlora (1.8)",
                   [](const QRect& frame, const QRect& workArea) {
                       return frame.right() == workArea.right() - 2 && frame.bottom() == workArea.bottom();
                   }},
        WindowCase{"CaptureNotice",
                   [](TFrmMenu&) {
                       ShowRecordNotice(0, Cp("Reçete Kaydedildi"));
                       return static_cast<QWidget*>(RecordNoticeWindow());
                   },
                   "SSK Reçetesi",
                   [](const QRect& frame, const QRect& workArea) {
                       return frame.bottomRight() == workArea.bottomRight();
                   }},
        WindowCase{"ListWindow",
                   [](TFrmMenu& menu) { return static_cast<QWidget*>(TFrmRecListSSK::Open(menu.IBDB)); },
                   "SSK Reçeteleri Listesi",
                   [](const QRect& frame, const QRect& workArea) {
                       return (frame.center() - workArea.center()).manhattanLength() <= 2;
                   }},
        WindowCase{"BrowserWindow",
                   [](TFrmMenu& menu) {
                       menu.SSKRecetesiGirClick();
                       return static_cast<QWidget*>(TFrmExplorer::Instance());
                   },
                   "SSK Reçetesi",
                   [](const QRect& frame, const QRect& workArea) {
                       // The design's place, 224,134, moved in just enough.
                       return frame.top() == std::min(134, workArea.bottom() + 1 - frame.height()) &&
                              frame.left() == std::min(224, workArea.right() + 1 - frame.width());
                   }}),
                       ::testing::Values(Edition::Program, Edition::Demo)),
    [](const auto& test) {
        const std::string name = std::get<0>(test.param).name;
        return std::get<1>(test.param) == Edition::Demo ? name + "OfTheDemo" : name;
    });

struct RememberedCase {
    const char* name;
    QRect window;  ///< where the browser window stood when it closed last
    /// Whether its frame stands where it belongs now, in the work area.
    std::function<bool(const QRect& frame, const QRect& workArea)> placed;
};

void PrintTo(const RememberedCase& c, std::ostream* os) { *os << c.name; }

class RememberedPlaceTest : public DesktopTest, public ::testing::WithParamInterface<RememberedCase> {};

TEST_P(RememberedPlaceTest, BrowserWindowComesBackInsideTheWorkArea) {
    const RememberedCase& c = GetParam();
    {
        // What a closing browser window remembers, as it stood there.
        QWidget stood;
        stood.setGeometry(c.window);
        QSettings(QSettings::UserScope, QStringLiteral("Kavlora"), QStringLiteral("Kavlora"))
            .setValue(QStringLiteral("FrmExplorer/Placement"), stood.saveGeometry());
    }
    menu->show();
    Framed(*menu);
    menu->SSKRecetesiGirClick();
    TFrmExplorer* browser = TFrmExplorer::Instance();
    ASSERT_NE(browser, nullptr);
    FramedWhereItBelongs(*browser, c.placed);
}

/// The window kept its size and lies against the work area's bottom right.
bool AtTheBottomRight(const QRect& frame, const QRect& workArea) {
    return TFrmExplorer::Instance()->size() == QSize(800, 600) && frame.bottomRight() == workArea.bottomRight();
}

INSTANTIATE_TEST_SUITE_P(
    Places, RememberedPlaceTest,
    ::testing::Values(
        RememberedCase{"InsideStaysWhereItWas", {300, 150, 500, 400},
                       [](const QRect&, const QRect&) {
                           return TFrmExplorer::Instance()->geometry() == QRect(300, 150, 500, 400);
                       }},
        RememberedCase{"PartlyOffTheScreen", {600, 450, 800, 600}, AtTheBottomRight},
        // The screen to the right of this one is gone.
        RememberedCase{"OnAScreenThatIsGone", {1500, 900, 800, 600}, AtTheBottomRight},
        RememberedCase{"PartlyLeftOfTheScreen", {-300, 100, 800, 600},
                       [](const QRect& frame, const QRect& workArea) {
                           return TFrmExplorer::Instance()->size() == QSize(800, 600) &&
                                  frame.left() == workArea.left();
                       }},
        // Left by a larger screen: shrunk to the work area.
        RememberedCase{"LargerThanTheScreen", {10, 10, 1400, 1000},
                       [](const QRect& frame, const QRect& workArea) { return frame == workArea; }}),
    [](const auto& test) { return std::string(test.param.name); });

}  // namespace
