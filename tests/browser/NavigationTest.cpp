// The browser window's own history of http addresses in the address box,
// Back and Forward through it, and Enter in it, on the real web engine.
#include <QAbstractItemView>
#include <QAction>
#include <QComboBox>
#include <QLabel>
#include <QToolButton>

#include "BrowserFixture.h"
#include "SiteNames.h"

namespace kavlora::testing {
namespace {

// Checks the window's own list of visited addresses against the address box and against the Back
// and Forward actions while pages load on the real engine. The tests open the window, start a load
// through an action, a key, a link or the engine view, and wait until it is done before comparing
// HistoryList, the box's entries and selection, and HistoryIndex. The box's selection and
// HistoryIndex are separate positions and may differ: an https entry can be selected, but its load
// fails on the plain http server and leaves HistoryIndex where it was.
class NavigationTest : public BrowserFixture {
protected:
    // Copies the box's item texts in order, so that one comparison with HistoryList covers number,
    // order and spelling.
    QStringList Entries() const {
        QStringList entries;
        for (int i = 0; i < explorer->URLs->count(); ++i) entries.append(explorer->URLs->itemText(i));
        return entries;
    }
    QString Http(const char* path) const { return Address(QLatin1String(path)); }
    QString Https(const char* path) const {
        return QStringLiteral("https://") + Host() + QLatin1String(path);
    }

    /// Loads the list page by its link on the start page.
    void OpenList() {
        // A failed ASSERT in this helper returns from the helper only; the calling test goes on
        // and fails at its next check.
        ASSERT_TRUE(Completes(
            [&] { Click(QStringLiteral("a[href=\"%1\"]").arg(QLatin1String(demo::site::kListPath))); }));
    }
};

TEST_F(NavigationTest, OpeningFillsTheAddressBoxAndLoadsTheHttpStartAddress) {
    // With false the test gets the window before its start page has been handled, so the states in
    // between can be checked.
    OpenExplorer(false);
    // The start page is a posted step: nothing yet right after the window was made.
    EXPECT_TRUE(explorer->HistoryList.isEmpty());
    EXPECT_EQ(explorer->URLs->count(), 0);

    // Delivers only the queued calls waiting for this window and runs no event loop, so the lists
    // are seen filled while the engine has not yet reported a page.
    QCoreApplication::sendPostedEvents(explorer, QEvent::MetaCall);
    const QStringList start{Http("/eczane"), Https("/eczane")};
    EXPECT_EQ(explorer->HistoryList, start);
    EXPECT_EQ(Entries(), start);
    EXPECT_EQ(explorer->URLs->currentIndex(), 0);
    // -1 means that no page has been handled yet, although the box already selects entry 0. Back
    // is off and Forward is on in this state.
    EXPECT_EQ(explorer->HistoryIndex, -1);
    EXPECT_FALSE(explorer->BackAction->isEnabled());
    EXPECT_TRUE(explorer->ForwardAction->isEnabled());

    // Handling the first page moves HistoryIndex from -1 to 0 and adds nothing, because its
    // address is already the first entry.
    ASSERT_TRUE(WaitHandled(1));
    EXPECT_EQ(Page()->url(), QUrl(start[0]));
    EXPECT_EQ(explorer->HistoryList, start);
    EXPECT_EQ(explorer->HistoryIndex, 0);
    EXPECT_FALSE(explorer->BackAction->isEnabled());
    EXPECT_TRUE(explorer->ForwardAction->isEnabled());
    EXPECT_EQ(explorer->windowTitle(), QStringLiteral("SSK Reçetesi"));
}

TEST_F(NavigationTest, ForwardRightAfterOpeningSelectsTheHttpsEntryAndChangesNoHistory) {
    OpenExplorer();
    ASSERT_TRUE(explorer->ForwardAction->isEnabled());
    QSignalSpy finished(Page(), &QWebEnginePage::loadFinished);

    ASSERT_TRUE(Completes([&] { explorer->ForwardAction->trigger(); }));
    // This load fails, so the test compares the address asked for instead of relying on the one
    // shown.
    EXPECT_EQ(Page()->requestedUrl(), QUrl(Https("/eczane")));
    EXPECT_EQ(explorer->URLs->currentIndex(), 1);
    // The https load changed neither the history nor the selection.
    EXPECT_EQ(explorer->HistoryList, (QStringList{Http("/eczane"), Https("/eczane")}));
    // The box now selects 1 while HistoryIndex stays 0. Back stays off, so the actions follow
    // HistoryIndex and not the selection.
    EXPECT_EQ(explorer->HistoryIndex, 0);
    EXPECT_FALSE(explorer->BackAction->isEnabled());
    EXPECT_TRUE(explorer->ForwardAction->isEnabled());
    ASSERT_EQ(finished.count(), 1);
    EXPECT_FALSE(finished.at(0).at(0).toBool());  // a plain http server
}

TEST_F(NavigationTest, BackAndForwardMoveThroughTheAddressBoxEntries) {
    OpenExplorer();
    OpenList();
    const QStringList entries{Http("/eczane"), Https("/eczane"), Http(demo::site::kListPath)};
    ASSERT_EQ(Entries(), entries);

    struct Step {
        QAction* action;
        int selected;
        int historyIndex;
        bool back, forward;
    };
    // The steps build on each other and start at entry 2. Back selects 1, the https entry, whose
    // failed load leaves HistoryIndex at 2; Back again selects 0 and sets it to 0. Forward selects
    // 1 and leaves it at 0; Forward again reaches 2. Each move therefore starts from the
    // selection, not from HistoryIndex.
    for (const Step& step : {Step{explorer->BackAction, 1, 2, true, false},
                             Step{explorer->BackAction, 0, 0, false, true},
                             Step{explorer->ForwardAction, 1, 0, false, true},
                             Step{explorer->ForwardAction, 2, 2, true, false}}) {
        SCOPED_TRACE(step.selected);
        ASSERT_TRUE(Completes([&] { step.action->trigger(); }));
        EXPECT_EQ(Page()->requestedUrl(), QUrl(entries[step.selected]));
        EXPECT_EQ(explorer->URLs->currentIndex(), step.selected);
        EXPECT_EQ(explorer->HistoryIndex, step.historyIndex);
        EXPECT_EQ(explorer->BackAction->isEnabled(), step.back);
        EXPECT_EQ(explorer->ForwardAction->isEnabled(), step.forward);
        EXPECT_EQ(explorer->BackBtn->isEnabled(), step.back);
        EXPECT_EQ(explorer->Forward1->isEnabled(), step.forward);
    }
    EXPECT_EQ(explorer->HistoryList, entries);
}

TEST_F(NavigationTest, AddressesThatDifferOnlyInLetterCaseAreOneEntry) {
    OpenExplorer();
    // The entry already there is reused and keeps its first spelling, so the list still holds two
    // addresses and the index stays 0.
    ASSERT_TRUE(Completes([&] { explorer->WebBrowser1->load(QUrl(Http("/ECZANE"))); }));
    EXPECT_EQ(explorer->HistoryList, (QStringList{Http("/eczane"), Https("/eczane")}));
    EXPECT_EQ(Entries(), explorer->HistoryList);
    EXPECT_EQ(explorer->HistoryIndex, 0);
    EXPECT_EQ(explorer->URLs->currentIndex(), 0);
}

TEST_F(NavigationTest, AddressFirstSeenInAFrameJoinsTheHistory) {
    OpenExplorer();
    const QString frame = Http(demo::site::kListPath);
    // The path is resolved against the start page, which gives the full address expected in the
    // history. The closing true gives the script a plain result instead of a page element.
    Evaluate(Page(), QStringLiteral("var f = document.createElement('iframe'); f.src = '%1';"
                                    "document.body.appendChild(f); true")
                         .arg(QLatin1String(demo::site::kListPath)));
    ASSERT_TRUE(WaitUntil([&] { return explorer->HistoryList.size() == 3; }));
    EXPECT_EQ(explorer->HistoryList.last(), frame);
    EXPECT_EQ(explorer->HistoryIndex, 2);
    EXPECT_EQ(explorer->URLs->currentText(), frame);
    // The box shows the frame's address although the page itself has not moved.
    EXPECT_EQ(Page()->url(), QUrl(Http("/eczane")));
}

TEST_F(NavigationTest, EnterInTheAddressBoxLoadsTheSelectedEntryAndPutsTheFocusIntoThePage) {
    OpenExplorer();
    OpenList();
    explorer->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(explorer));

    // The entry chosen with the list closed, and the one highlighted in the open list.
    for (const bool listOpen : {false, true}) {
        SCOPED_TRACE(listOpen);
        // After OpenList entry 2 is selected, so the first pass goes to 0 and the second back to
        // 2; both passes really change the page.
        const int entry = listOpen ? 2 : 0;
        explorer->URLs->setFocus();
        QWidget* target = explorer->URLs;
        if (listOpen) {
            explorer->URLs->showPopup();
            QAbstractItemView* list = explorer->URLs->view();
            // This only highlights the row; the box's own selection stays at 0 until Enter takes
            // the row over. The key must therefore go to the list, not to the box.
            list->setCurrentIndex(list->model()->index(entry, 0));
            target = list;
        } else {
            explorer->URLs->setCurrentIndex(entry);
        }
        ASSERT_TRUE(Completes([&] { QTest::keyClick(target, Qt::Key_Return); }));
        EXPECT_EQ(Page()->url(), QUrl(explorer->HistoryList[entry]));
        EXPECT_EQ(explorer->URLs->currentIndex(), entry);
        EXPECT_FALSE(explorer->URLs->view()->isVisible());
        // The window's focus, which it has again once the list has let go.
        EXPECT_TRUE(explorer->WebBrowser1->isAncestorOf(explorer->focusWidget()));
    }
}

TEST_F(NavigationTest, HttpsLoadLeavesTheStatusBarToTheEnginesTexts) {
    OpenExplorer();
    OpenList();
    const QStringList history = explorer->HistoryList;
    QStringList statusTexts;
    QObject::connect(Page(), &QWebEnginePage::loadProgress, explorer,
                     [&] { statusTexts.append(explorer->StatusPanel0->text()); });

    ASSERT_TRUE(Completes([&] { explorer->WebBrowser1->load(QUrl(Https(demo::site::kListPath))); }));
    EXPECT_EQ(explorer->HistoryList, history);
    EXPECT_EQ(explorer->HistoryIndex, 2);
    EXPECT_EQ(explorer->URLs->currentIndex(), 2);
    // Without this check an empty list would let the loop below pass without testing anything.
    ASSERT_FALSE(statusTexts.isEmpty());
    for (const QString& text : statusTexts)
        EXPECT_TRUE(text.startsWith(QLatin1Char('%'))) << text.toStdString();
}

TEST_F(NavigationTest, HoveredLinkShowsItsAddressInTheStatusBar) {
    OpenExplorer();
    // The script returns the middle of the link's rectangle: left 10 and width 40 give x = 30.
    const QString centreOfLink = QStringLiteral(
        "(function (r) { return [r.left + r.width / 2, r.top + r.height / 2]; })"
        "(document.querySelector('a[href=\"%1\"]').getBoundingClientRect())");
    const QVariantList centre = Evaluate(Page(), centreOfLink.arg(QLatin1String(demo::site::kListPath))).toList();
    ASSERT_EQ(centre.size(), 2);
    const QPoint link(qRound(centre[0].toDouble()), qRound(centre[1].toDouble()));
    // The engine view takes mouse input through an inner widget, its focus proxy, so the moves are
    // sent there.
    QWidget* page = explorer->WebBrowser1->focusProxy();
    ASSERT_NE(page, nullptr);
    EXPECT_TRUE(WaitUntil([&] {
        // Moved again until the engine, which may still be laying out, tells.
        QTest::mouseMove(page, link + QPoint(1, 0));
        QTest::mouseMove(page, link);
        return explorer->StatusPanel0->text() == Http(demo::site::kListPath);
    }));
}

}  // namespace
}  // namespace kavlora::testing
