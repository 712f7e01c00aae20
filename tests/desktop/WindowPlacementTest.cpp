// Every window placed by the program, read back from the X server: the
// title exactly as the program sets it, the frame inside the work area where
// the window belongs.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

#include "DesktopFixture.h"
#include "FrmExplorer.h"
#include "FrmRecInfo.h"
#include "FrmRecListSSK.h"

using namespace kavlora;
using namespace kavlora::testing;

namespace {

struct WindowCase {
    const char* name;
    std::function<QWidget*(TFrmMenu&)> open;  ///< opens the window from the main window
    const char* title;
    /// Where the frame must be in the work area.
    std::function<void(const QRect& frame, const QRect& workArea)> placed;
};

void PrintTo(const WindowCase& c, std::ostream* os) { *os << c.name; }

class WindowTest : public DesktopTest, public ::testing::WithParamInterface<WindowCase> {};

TEST_P(WindowTest, TitleExactAndFrameInsideTheWorkAreaWhereItBelongs) {
    const WindowCase& c = GetParam();
    QWidget* window = c.open(*menu);
    ASSERT_NE(window, nullptr);
    const MappedWindow mapped = FramedInside(*window);
    EXPECT_EQ(mapped.title, QString::fromUtf8(c.title));
    const QRect workArea = Area();
    EXPECT_TRUE(workArea.contains(mapped.frame)) << "frame " << mapped.frame.x() << ',' << mapped.frame.y() << ' '
                                                 << mapped.frame.width() << 'x' << mapped.frame.height();
    c.placed(mapped.frame, workArea);
}

INSTANTIATE_TEST_SUITE_P(
    Windows, WindowTest,
    ::testing::Values(
        WindowCase{"MainWindow",
                   [](TFrmMenu& menu) {
                       menu.show();
                       return static_cast<QWidget*>(&menu);
                   },
                   "Kavlora (1.8)",
                   [](const QRect& frame, const QRect& workArea) {
                       EXPECT_EQ(frame.right(), workArea.right() - 2);
                       EXPECT_EQ(frame.bottom(), workArea.bottom());
                   }},
        WindowCase{"CaptureNotice",
                   [](TFrmMenu&) {
                       ShowRecordNotice(0, Cp("Reçete Kaydedildi"));
                       return static_cast<QWidget*>(RecordNoticeWindow());
                   },
                   "SSK Reçetesi",
                   [](const QRect& frame, const QRect& workArea) {
                       EXPECT_EQ(frame.bottomRight(), workArea.bottomRight());
                   }},
        WindowCase{"ListWindow",
                   [](TFrmMenu& menu) { return static_cast<QWidget*>(TFrmRecListSSK::Open(menu.IBDB)); },
                   "SSK Reçeteleri Listesi",
                   [](const QRect& frame, const QRect& workArea) {
                       EXPECT_LE((frame.center() - workArea.center()).manhattanLength(), 2);
                   }},
        WindowCase{"BrowserWindow",
                   [](TFrmMenu& menu) {
                       menu.SSKRecetesiGirClick();
                       return static_cast<QWidget*>(TFrmExplorer::Instance());
                   },
                   "SSK Reçetesi",
                   [](const QRect& frame, const QRect& workArea) {
                       // The design's place, 224,134, moved in just enough.
                       EXPECT_EQ(frame.top(), std::min(134, workArea.bottom() + 1 - frame.height()));
                       EXPECT_EQ(frame.left(), std::min(224, workArea.right() + 1 - frame.width()));
                   }}),
    [](const auto& test) { return std::string(test.param.name); });

}  // namespace
