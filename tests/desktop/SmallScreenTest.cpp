// A screen smaller than the list window: every window inside the screen,
// and the program goes on working.
#include <gtest/gtest.h>

#include <QComboBox>

#include "DesktopFixture.h"
#include "FrmRecInfo.h"
#include "FrmRecListSSK.h"

using namespace kavlora;
using namespace kavlora::testing;

namespace {

using SmallScreenTest = DesktopTest;

TEST_F(SmallScreenTest, WindowLargerThanTheWorkAreaKeepsItsTitleBarInside) {
    TFrmRecListSSK* list = TFrmRecListSSK::Open(menu->IBDB);
    const QRect frame = Framed(*list).frame;
    ASSERT_GT(frame.width(), Area().width()) << "the screen is meant to be smaller than the window";
    EXPECT_EQ(frame.topLeft(), Area().topLeft());

    // Still working: the other filter reads the list again.
    list->ComboTip->setCurrentIndex(0);
    list->ComboTipClick();
    EXPECT_TRUE(list->QREC.active());
}

TEST_F(SmallScreenTest, SmallWindowsStillAtTheirCorners) {
    menu->show();
    const QRect main = Framed(*menu).frame;
    EXPECT_EQ(main.right(), Area().right() - 2);
    EXPECT_EQ(main.bottom(), Area().bottom());

    // The notice borrows the main window's frame until the window manager has
    // framed it; then it is placed again by its own.
    ShowRecordNotice(0, Cp("Reçete Kaydedildi"));
    TFrmRecInfo& notice = *RecordNoticeWindow();
    const QRect frame =
        FramedWhere(notice, [](const QRect& framed) { return framed.bottomRight() == Area().bottomRight(); }).frame;
    EXPECT_EQ(frame.bottomRight(), Area().bottomRight());
}

}  // namespace
