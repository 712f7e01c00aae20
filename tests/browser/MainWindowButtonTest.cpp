// The main window's "SSK Reçete Girişi" button: one browser window at most,
// brought to the front when pressed again, a fresh one after it closed.
#include <QPushButton>

#include "BrowserFixture.h"
#include "FrmMenu.h"

namespace kavlora::testing {
namespace {

class MainWindowButtonTest : public BrowserFixture {};

TEST_F(MainWindowButtonTest, OneBrowserWindowOfKindSskAndAFreshOneAfterClosing) {
    TFrmMenu menu({"", "", store.name()}, {});
    menu.show();
    menu.SSKRecetesiGir->click();
    QPointer<TFrmExplorer> first = TFrmExplorer::Instance();
    ASSERT_FALSE(first.isNull());
    EXPECT_EQ(first->prescriptionKind(), 0);
    EXPECT_TRUE(first->isVisible());

    menu.SSKRecetesiGir->click();
    EXPECT_EQ(TFrmExplorer::Instance(), first.data());
    int browserWindows = 0;
    for (QWidget* window : QApplication::topLevelWidgets())
        browserWindows += qobject_cast<TFrmExplorer*>(window) != nullptr && !window->isHidden();
    EXPECT_EQ(browserWindows, 1);

    first->close();
    ASSERT_TRUE(WaitUntil([&] { return first.isNull(); }));
    EXPECT_EQ(TFrmExplorer::Instance(), nullptr);
    menu.SSKRecetesiGir->click();
    explorer = TFrmExplorer::Instance();
    ASSERT_FALSE(explorer.isNull());
    EXPECT_TRUE(explorer->isVisible());
}

}  // namespace
}  // namespace kavlora::testing
