// Windows that pages open: each one a pop-up of its own, owned by the window
// whose page asked, gone when its page closes it or with its owner.
#include <QScreen>
#include <QTest>

#include "BrowserFixture.h"
#include "FrmPopup.h"
#include "LoopbackServer.h"
#include "DemoData.h"
#include "Pages.h"
#include "SiteNames.h"

namespace kavlora::testing {
namespace {

/// Every pop-up of the program, wherever it hangs.
QList<TFrmPopup*> AllPopups() {
    QList<TFrmPopup*> popups;
    for (QWidget* widget : QApplication::allWidgets())
        if (auto* popup = qobject_cast<TFrmPopup*>(widget)) popups.append(popup);
    return popups;
}

int WebViews() {
    int views = 0;
    for (QWidget* widget : QApplication::allWidgets())
        views += qobject_cast<QWebEngineView*>(widget) != nullptr;
    return views;
}

/// The script that opens the notice pop-up, which closes itself after `waitMs`.
QString OpenNotice(int waitMs) {
    return QStringLiteral("window.open('%1?%2=%3') !== null")
        .arg(QLatin1String(demo::site::kNoticePopupPath), QLatin1String(demo::site::kDelayField))
        .arg(waitMs);
}

class PopupTest : public BrowserFixture {
protected:
    /// Waits until `popup` shows the page of the site at `path`, loaded.
    static bool Shows(TFrmPopup* popup, const char* path) {
        const QString loaded =
            QStringLiteral("location.pathname === '%1' && document.readyState === 'complete'")
                .arg(QLatin1String(path));
        return WaitUntil([&] { return Evaluate(popup->WebBrowser1->page(), loaded).toBool(); });
    }

    /// Opens a pop-up from the page of the browser window and returns it.
    TFrmPopup* OpenPopup(int waitMs) {
        const auto before = explorer->findChildren<TFrmPopup*>().size();
        EXPECT_TRUE(Evaluate(Page(), OpenNotice(waitMs)).toBool());
        if (!WaitUntil([&] { return explorer->findChildren<TFrmPopup*>().size() > before; })) return nullptr;
        return explorer->findChildren<TFrmPopup*>().last();
    }
};

TEST_F(PopupTest, PageOpensAPopupThatItsOwnScriptCloses) {
    OpenExplorer();
    // The notices page opens its pop-up when it has loaded.
    ASSERT_TRUE(Completes(
        [&] { Click(QStringLiteral("a[href=\"%1\"]").arg(QLatin1String(demo::site::kNoticesPath))); }));
    ASSERT_TRUE(WaitUntil([&] { return !explorer->findChildren<TFrmPopup*>().isEmpty(); }));
    QPointer<TFrmPopup> popup = explorer->findChildren<TFrmPopup*>().first();
    ASSERT_TRUE(Shows(popup, demo::site::kNoticePopupPath));

    EXPECT_EQ(popup->parentWidget(), explorer.data());
    EXPECT_TRUE(popup->isWindow());
    EXPECT_TRUE(popup->isVisible());
    EXPECT_EQ(popup->windowTitle(), QStringLiteral("SSK Reçete İşlemleri"));
    EXPECT_EQ(popup->size(), QSize(600, 450));
    const QPoint centre = popup->screen()->availableGeometry().center();
    EXPECT_LE((popup->frameGeometry().center() - centre).manhattanLength(), 1);

    // It closes itself after two seconds and is destroyed; its page was never captured.
    const qsizetype handledBefore = handled->count();
    ASSERT_TRUE(WaitUntil([&] { return popup.isNull(); }));
    EXPECT_EQ(handled->count(), handledBefore);
    EXPECT_TRUE(explorer->isVisible());
}

TEST_F(PopupTest, PopupOfAPopupIsOwnedByThePopupThatAsked) {
    OpenExplorer();
    TFrmPopup* first = OpenPopup(60000);
    ASSERT_NE(first, nullptr);
    ASSERT_TRUE(Shows(first, demo::site::kNoticePopupPath));
    ASSERT_TRUE(Evaluate(first->WebBrowser1->page(), OpenNotice(60000)).toBool());
    ASSERT_TRUE(WaitUntil([&] { return !first->findChildren<TFrmPopup*>().isEmpty(); }));
    TFrmPopup* second = first->findChildren<TFrmPopup*>().first();
    EXPECT_EQ(second->parentWidget(), first);
    EXPECT_EQ(AllPopups().size(), 2);
}

TEST_F(PopupTest, ClosingTheBrowserWindowRemovesItsPopups) {
    OpenExplorer();
    QPointer<TFrmPopup> first = OpenPopup(60000);
    ASSERT_TRUE(first);
    QPointer<TFrmPopup> sibling = OpenPopup(60000);
    ASSERT_TRUE(sibling);
    ASSERT_TRUE(Shows(first, demo::site::kNoticePopupPath));
    ASSERT_TRUE(Evaluate(first->WebBrowser1->page(), OpenNotice(60000)).toBool());
    ASSERT_TRUE(WaitUntil([&] { return !first->findChildren<TFrmPopup*>().isEmpty(); }));
    QPointer<TFrmPopup> nested = first->findChildren<TFrmPopup*>().first();

    CloseExplorer();
    EXPECT_TRUE(first.isNull());
    EXPECT_TRUE(sibling.isNull());
    EXPECT_TRUE(nested.isNull());
    EXPECT_TRUE(AllPopups().isEmpty());
    EXPECT_EQ(WebViews(), 0);
}

TEST_F(PopupTest, CloseRequestLeavesThePopupToABlankPageAndThenDestroysIt) {
    OpenExplorer();
    QPointer<TFrmPopup> popup = OpenPopup(60000);
    ASSERT_TRUE(popup);
    ASSERT_TRUE(Shows(popup, demo::site::kNoticePopupPath));
    QStringList finished;
    QWebEnginePage* page = popup->WebBrowser1->page();
    QObject::connect(page, &QWebEnginePage::loadFinished, page,
                     [&, page] { finished.append(page->url().toString()); });

    // The pop-up's own close button runs window.close().
    Evaluate(page, QStringLiteral("document.querySelector('input.button').click()"));
    ASSERT_TRUE(WaitUntil([&] { return popup.isNull(); }));
    ASSERT_FALSE(finished.isEmpty());
    EXPECT_EQ(finished.last(), QStringLiteral("about:blank"));
    // Qt 6.8 may first report the end of the notice's own load, cut short.
    for (qsizetype i = 0; i + 1 < finished.size(); ++i) EXPECT_TRUE(finished[i].contains(demo::site::kNoticePopupPath));
    EXPECT_TRUE(explorer->isVisible());
}

TEST_F(PopupTest, PopupClosedByItsCloseBoxIsDestroyedAndALaterRequestMakesAFreshOne) {
    OpenExplorer();
    QPointer<TFrmPopup> first = OpenPopup(60000);
    ASSERT_TRUE(first);
    first->close();
    ASSERT_TRUE(WaitUntil([&] { return first.isNull(); }));

    QPointer<TFrmPopup> second = OpenPopup(60000);
    ASSERT_TRUE(second);
    EXPECT_TRUE(second->isVisible());
    EXPECT_EQ(AllPopups().size(), 1);
}

TEST_F(PopupTest, PopupWhoseFirstPageIsBlankDisappearsWhenItCompletes) {
    OpenExplorer();
    ASSERT_TRUE(Evaluate(Page(), QStringLiteral("window.open('about:blank') !== null")).toBool());
    // Made, shown, and gone again.
    ASSERT_TRUE(WaitUntil([&] { return AllPopups().isEmpty() && WebViews() == 1; }));
}

// A site reached by a link from the application opened windows without a
// click, and each of its window.open calls was told it had succeeded.
TEST_F(PopupTest, APageOfAnotherSiteOpensAWindowOnlyFromAClick) {
    LoopbackServer other;
    other.server.Get("/", [](const httplib::Request&, httplib::Response& response) {
        response.set_content("<html><body style=\"margin:0\"><button onclick=\"window.open('/ac')\""
                             " style=\"width:300px;height:200px\">A\xc3\xa7</button></body></html>",
                             "text/html; charset=utf-8");
    });
    other.server.Get("/ac", [](const httplib::Request&, httplib::Response& response) {
        response.set_content("<html><body>Yeni pencere</body></html>", "text/html; charset=utf-8");
    });
    other.start("127.0.0.2");
    OpenExplorer();
    ASSERT_TRUE(Completes([&] { explorer->WebBrowser1->load(QUrl(other.Address("/"))); }));

    const QString unasked = QStringLiteral(
        "(function () { let opened = 0; for (let i = 0; i < 5; i++) if (window.open('/ac')) opened++;"
        " return opened; })()");
    EXPECT_EQ(Evaluate(Page(), unasked).toInt(), 0);

    QTest::mouseClick(explorer->WebBrowser1->focusProxy(), Qt::LeftButton, {}, QPoint(100, 100));
    ASSERT_TRUE(WaitUntil([&] { return !AllPopups().isEmpty(); })) << "the click opened no window";
    TFrmPopup* opened = AllPopups().first();
    EXPECT_TRUE(Shows(opened, "/ac"));
    EXPECT_EQ(AllPopups().size(), 1) << "a window opened without a click";
}

TEST_F(PopupTest, PageOpeningWindowsInALoopLeavesTheProgramWorkingAndEveryWindowIsFreed) {
    OpenExplorer();
    constexpr int kWindows = 24;
    // Half of them close themselves at once, the others stay.
    const QString loop =
        QStringLiteral(
            "(function () { let opened = 0;"
            " for (let i = 0; i < %1; i++)"
            "   if (window.open('%2?%3=' + (i % 2 ? 0 : 60000))) opened++;"
            " return opened; })()")
            .arg(kWindows)
            .arg(QLatin1String(demo::site::kNoticePopupPath), QLatin1String(demo::site::kDelayField));
    EXPECT_EQ(Evaluate(Page(), loop).toInt(), kWindows);
    ASSERT_TRUE(WaitUntil([&] { return AllPopups().size() == kWindows / 2; }));

    // The browser window still captures.
    const demo::Prescription p = demo::SeedPrescriptions()[0];
    ASSERT_TRUE(Completes([&] {
        explorer->WebBrowser1->load(QUrl(Address(QString::fromStdString(demo::DrugInfoAddress(p.number)))));
    }));
    ASSERT_TRUE(Completes([&] { Click(QStringLiteral("input[type=submit]")); }));
    EXPECT_EQ(Count("RECETE"), 1);

    CloseExplorer();
    EXPECT_TRUE(AllPopups().isEmpty());
    EXPECT_EQ(WebViews(), 0);
}

}  // namespace
}  // namespace kavlora::testing
