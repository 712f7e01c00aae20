// Keys typed into a page reach the page, not the window's shortcuts; keys
// typed into the address box, and keys the page does not claim, keep the
// window's ordinary handling.
#include <QAction>
#include <QComboBox>
#include <QPrinter>

#include "BrowserFixture.h"
#include "FindBar.h"
#include "FrmMenu.h"
#include "FrmPopup.h"
#include "SiteNames.h"

namespace kavlora::testing {
namespace {

/// Logs the keys the page sees (as "Ctrl+" and the key's name; modifier keys
/// alone are left out) and keeps their default actions from running, so the
/// page stays as it is. The pages it runs on have no text field with the
/// caret: the engine claims the editing keys of a text field for itself,
/// whatever the filter says.
const QString kKeyLogger = QStringLiteral(
    "window.keysSeen = [];"
    "document.addEventListener('keydown', function (e) {"
    "  if (['Control', 'Shift', 'Alt'].includes(e.key)) return;"
    "  keysSeen.push((e.ctrlKey ? 'Ctrl+' : '') + e.key); e.preventDefault(); }, true);"
    "true");

struct KeyCase {
    const char* name;
    Qt::Key key;
    Qt::KeyboardModifiers modifiers;
    const char* seenByPage;  ///< nullptr: the key is not the page's
};

void PrintTo(const KeyCase& c, std::ostream* os) { *os << c.name; }
class KeyboardTest : public BrowserFixture {
protected:
    int printRequests = 0;

    void SetUp() override {
        BrowserFixture::SetUp();
        OpenExplorer();
        explorer->Dialogs.choosePrinter = [this](QPrinter&, QWidget*) {
            ++printRequests;
            return false;
        };
        explorer->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(explorer));
    }

    /// Puts the focus into the page shown in `view` and logs the keys it sees.
    static void FocusPage(QWebEngineView* view) {
        ASSERT_TRUE(Evaluate(view->page(), kKeyLogger).toBool());
        view->setFocus();
        ASSERT_TRUE(WaitUntil([&] { return view->isAncestorOf(QApplication::focusWidget()); }));
    }

    static QStringList KeysSeen(QWebEnginePage* page) {
        return Evaluate(page, QStringLiteral("keysSeen")).toStringList();
    }

    /// Waits until the page has seen `count` keys and returns them.
    static QStringList WaitForKeys(QWebEnginePage* page, qsizetype count) {
        WaitUntil([&] { return KeysSeen(page).size() >= count; });
        return KeysSeen(page);
    }

    /// Every action of the window, to see that none of them ran.
    std::vector<std::unique_ptr<QSignalSpy>> SpyOnActions() {
        std::vector<std::unique_ptr<QSignalSpy>> spies;
        for (QAction* action : explorer->findChildren<QAction*>())
            spies.push_back(std::make_unique<QSignalSpy>(action, &QAction::triggered));
        return spies;
    }
    static int Triggered(const std::vector<std::unique_ptr<QSignalSpy>>& spies) {
        int count = 0;
        for (const auto& spy : spies) count += static_cast<int>(spy->count());
        return count;
    }
};

class PageKeyTest : public KeyboardTest, public ::testing::WithParamInterface<KeyCase> {
protected:
    /// The window's action for `keys`: its own one (Yazdır, Bul) or, for keys
    /// it has none for, a new one, so that the key has a shortcut to reach.
    QAction* WindowShortcut(const QKeySequence& keys) {
        for (QAction* action : explorer->findChildren<QAction*>())
            if (action->shortcut() == keys) return action;
        auto* action = new QAction(explorer);
        action->setShortcut(keys);
        explorer->addAction(action);
        return action;
    }
};

TEST_P(PageKeyTest, PageKeysReachThePageAndOthersTheWindowShortcut) {
    const KeyCase& c = GetParam();
    FocusPage(explorer->WebBrowser1);
    const QSignalSpy shortcut(
        WindowShortcut(QKeySequence(QKeyCombination(c.modifiers & ~Qt::KeypadModifier, c.key))),
        &QAction::triggered);
    const auto actions = SpyOnActions();

    QTest::keyClick(QApplication::focusWidget(), c.key, c.modifiers);
    // A Tab after it shows when the page has had the key, if it got it.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    QStringList expected{QStringLiteral("Tab")};
    if (c.seenByPage) expected.prepend(QLatin1String(c.seenByPage));
    EXPECT_EQ(WaitForKeys(Page(), expected.size()), expected);
    EXPECT_EQ(shortcut.count(), c.seenByPage ? 0 : 1);
    EXPECT_EQ(Triggered(actions), c.seenByPage ? 0 : 1);
    EXPECT_EQ(printRequests, 0);
    EXPECT_FALSE(explorer->FindBar1->isVisible());
    EXPECT_TRUE(explorer->WebBrowser1->isAncestorOf(QApplication::focusWidget()));
}

INSTANTIATE_TEST_SUITE_P(
    Keys, PageKeyTest,
    ::testing::Values(KeyCase{"Tab", Qt::Key_Tab, Qt::NoModifier, "Tab"},
                      KeyCase{"Enter", Qt::Key_Return, Qt::NoModifier, "Enter"},
                      KeyCase{"KeypadEnter", Qt::Key_Enter, Qt::KeypadModifier, "Enter"},
                      KeyCase{"Delete", Qt::Key_Delete, Qt::NoModifier, "Delete"},
                      KeyCase{"Left", Qt::Key_Left, Qt::NoModifier, "ArrowLeft"},
                      KeyCase{"Right", Qt::Key_Right, Qt::NoModifier, "ArrowRight"},
                      KeyCase{"CtrlC", Qt::Key_C, Qt::ControlModifier, "Ctrl+c"},
                      KeyCase{"CtrlV", Qt::Key_V, Qt::ControlModifier, "Ctrl+v"},
                      KeyCase{"CtrlP", Qt::Key_P, Qt::ControlModifier, "Ctrl+p"},
                      KeyCase{"CtrlF", Qt::Key_F, Qt::ControlModifier, "Ctrl+f"},
                      KeyCase{"KeypadDelete", Qt::Key_Delete, Qt::KeypadModifier, nullptr},
                      KeyCase{"KeypadLeft", Qt::Key_Left, Qt::KeypadModifier, nullptr},
                      KeyCase{"Backspace", Qt::Key_Backspace, Qt::NoModifier, nullptr}),
    [](const auto& test) { return std::string(test.param.name); });

TEST_F(KeyboardTest, CtrlPAndCtrlFInTheAddressBoxRunPrintAndFind) {
    explorer->URLs->setFocus();
    ASSERT_TRUE(WaitUntil([&] { return explorer->URLs->hasFocus(); }));

    QTest::keyClick(explorer->URLs, Qt::Key_P, Qt::ControlModifier);
    EXPECT_EQ(printRequests, 1);
    QTest::keyClick(explorer->URLs, Qt::Key_F, Qt::ControlModifier);
    EXPECT_TRUE(explorer->FindBar1->isVisible());
}

TEST_F(KeyboardTest, CtrlPAndCtrlFThatThePageLeavesUnusedOpenPrintAndFind) {
    // The start page has no use for them; the engine gives them back.
    explorer->WebBrowser1->setFocus();
    ASSERT_TRUE(WaitUntil([&] { return explorer->WebBrowser1->isAncestorOf(QApplication::focusWidget()); }));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_P, Qt::ControlModifier);
    EXPECT_TRUE(WaitUntil([&] { return printRequests == 1; }));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_F, Qt::ControlModifier);
    EXPECT_TRUE(WaitUntil([&] { return explorer->FindBar1->isVisible(); }));
    EXPECT_EQ(printRequests, 1);
}

TEST_F(KeyboardTest, CtrlF12InThePageReachesTheMainWindowsCounterRepair) {
    TFrmMenu menu(DatabaseLocation{"", "", store.name()}, Credentials{});
    menu.show();
    const QSignalSpy repairs(menu.ActionSayacDuzenle, &QAction::triggered);
    explorer->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(explorer));
    FocusPage(explorer->WebBrowser1);

    QTest::keyClick(QApplication::focusWidget(), Qt::Key_F12, Qt::ControlModifier);
    EXPECT_EQ(repairs.count(), 1);
    // A page key typed next is the page's again.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_P, Qt::ControlModifier);
    EXPECT_EQ(WaitForKeys(Page(), 1), QStringList{QStringLiteral("Ctrl+p")});
    EXPECT_EQ(printRequests, 0);
}

TEST_F(KeyboardTest, EditingKeysEditTheTextField) {
    ASSERT_TRUE(Completes(
        [&] { explorer->WebBrowser1->load(QUrl(Address(QLatin1String(demo::site::kEntryPath)))); }));
    ASSERT_TRUE(Evaluate(Page(), QStringLiteral("var f = document.querySelectorAll('input[type=text]');"
                                                "f[0].value = 'Gülşen'; f[0].focus(); f[0].select(); true"))
                    .toBool());
    explorer->WebBrowser1->setFocus();
    ASSERT_TRUE(WaitUntil([&] { return explorer->WebBrowser1->isAncestorOf(QApplication::focusWidget()); }));

    QWidget* page = QApplication::focusWidget();
    QTest::keyClick(page, Qt::Key_C, Qt::ControlModifier);
    QTest::keyClick(page, Qt::Key_Tab);
    QTest::keyClick(page, Qt::Key_V, Qt::ControlModifier);
    QTest::keyClick(page, Qt::Key_Left);
    QTest::keyClick(page, Qt::Key_Delete);
    EXPECT_TRUE(WaitUntil([&] {
        return Evaluate(Page(), QStringLiteral("document.activeElement === f[1] && f[1].value")).toString() ==
               QStringLiteral("Gülşe");
    }));
}

TEST_F(KeyboardTest, KeyTypedIntoAPopupIsThePopupsOnly) {
    ASSERT_TRUE(Evaluate(Page(), kKeyLogger).toBool());
    ASSERT_TRUE(Evaluate(Page(), QStringLiteral("window.open('%1?%2=60000') !== null")
                                     .arg(QLatin1String(demo::site::kNoticePopupPath),
                                          QLatin1String(demo::site::kDelayField)))
                    .toBool());
    ASSERT_TRUE(WaitUntil([&] { return !explorer->findChildren<TFrmPopup*>().isEmpty(); }));
    TFrmPopup* popup = explorer->findChildren<TFrmPopup*>().first();
    QWebEnginePage* popupPage = popup->WebBrowser1->page();
    ASSERT_TRUE(WaitUntil([&] {
        return Evaluate(popupPage, QStringLiteral("location.pathname === '%1' && document.readyState === 'complete'")
                                       .arg(QLatin1String(demo::site::kNoticePopupPath)))
            .toBool();
    }));
    popup->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(popup));
    FocusPage(popup->WebBrowser1);
    const auto actions = SpyOnActions();

    QTest::keyClick(QApplication::focusWidget(), Qt::Key_P, Qt::ControlModifier);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    EXPECT_EQ(WaitForKeys(popupPage, 2), (QStringList{QStringLiteral("Ctrl+p"), QStringLiteral("Tab")}));
    EXPECT_TRUE(KeysSeen(Page()).isEmpty());
    EXPECT_EQ(Triggered(actions), 0);
}

}  // namespace
}  // namespace kavlora::testing
