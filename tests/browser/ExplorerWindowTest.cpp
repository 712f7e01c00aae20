// The browser window as a window: its menus, tool bar and address box, the
// history rules of a navigation, its views, its placement and its single
// instance. The web application's host is a closed loopback port here; no
// test waits for a page.
#include <QAction>
#include <QComboBox>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QScreen>
#include <QSettings>
#include <QStatusBar>
#include <QToolBar>
#include <QToolButton>
#include <QTransform>
#include <algorithm>
#include <cstdlib>
#include <functional>
#include <set>

#include "BrowserFixture.h"
#include "BusyIndicator.h"
#include "FindBar.h"
#include "Pixels.h"

namespace kavlora::testing {
namespace {

/// Port 9 (discard) on the loopback: nothing listens there.
constexpr const char* kClosedHost = "127.0.0.1:9";

// Builds on the store alone, without a web site. Tests call the window's slots directly or run its
// posted start step by hand, so their results do not depend on a page arriving.
class ExplorerWindowTest : public StoreFixture {
protected:
    // Expected to be empty at the end of a test, so an unforeseen message box makes the test fail.
    MessageRecorder messages;
    // Turns null when the window is destroyed, which is how closing is observed and why a test may
    // delete the window itself.
    QPointer<TFrmExplorer> window;

    void SetUp() override {
        StoreFixture::SetUp();
        // Set before a test makes its window, so that the start addresses are built from the
        // closed port.
        qputenv("KAVLORA_SSK_HOST", kClosedHost);
        // Every window closed before saved its placement.
        QSettings(QSettings::UserScope, QStringLiteral("Kavlora"), QStringLiteral("Kavlora"))
            .remove(QStringLiteral("FrmExplorer/Placement"));
    }
    void TearDown() override {
        // Closed before the host variable is removed and before the boxes are checked, so a box
        // raised while closing counts too. Does nothing if the test left no window.
        Close(window);
        qunsetenv("KAVLORA_SSK_HOST");
        EXPECT_TRUE(messages.boxes.empty());
    }

    // The window has no parent and a callback that drops notices. The caller keeps it in a
    // QPointer and ends it through Close or delete.
    TFrmExplorer* Make() {
        return new TFrmExplorer(db, *generator, [](PrescriptionKind, const std::string&, const std::string&) {});
    }
    // Takes the caller's pointer by reference and waits for it to become null, since the window is
    // destroyed some time after close() returns. A null pointer is accepted; a window that refuses
    // to close fails the expectation.
    static void Close(QPointer<TFrmExplorer>& explorer) {
        if (!explorer) return;
        explorer->close();
        EXPECT_TRUE(WaitUntil([&] { return explorer.isNull(); }));
    }
    /// Runs the posted start page step.
    static void RunStartStep(TFrmExplorer* explorer) {
        // Delivers just the queued calls of this one window, without running the event loop, so a
        // test can look at the state right after the step.
        QCoreApplication::sendPostedEvents(explorer, QEvent::MetaCall);
    }
};

// An expected menu entry. An empty shortcut stands for none, and a separator's other fields are
// left unread.
struct MenuItem {
    const char* caption;  ///< nullptr: a separator
    const char* shortcut;
    bool checked;
};

TEST_F(ExplorerWindowTest, MenusHaveTheirCaptionsShortcutsAndOrder) {
    window = Make();
    // Menus and entries are compared by position, so a new, moved or renamed entry in the window
    // has to be changed here as well.
    const std::vector<std::pair<const char*, std::vector<MenuItem>>> expected{
        {"Dosya",
         {{"Farklı Kaydet", "", false},
          {"Kaynağı Görüntüle", "", false},
          {nullptr, "", false},
          {"Sayfa Yapısı", "", false},
          {"Baskı Önizleme", "", false},
          {"Yazdır", "Ctrl+P", false},
          {nullptr, "", false},
          {"Bul", "Ctrl+F", false},
          {"Kayıt Günlüğü", "", false},
          {"Kayıt Günlüğünü Temizle", "", false},
          {"Kapat", "", false}}},
        {"Görünüm",
         {{"Butonlar", "", true},
          {"Durum Çubuğu", "", true},
          {nullptr, "", false},
          {"Dur", "", false},
          {"Yenile", "F5", false}}},
        {"Git", {{"Geriye", "", false}, {"İleriye", "", false}}},
    };
    const QList<QAction*> menus = window->menuBar()->actions();
    // Stops the test on a different number of menus, because the loop indexes both lists with the
    // same m.
    ASSERT_EQ(menus.size(), static_cast<qsizetype>(expected.size()));
    for (std::size_t m = 0; m < expected.size(); ++m) {
        SCOPED_TRACE(expected[m].first);
        EXPECT_EQ(menus[m]->text(), QString::fromUtf8(expected[m].first));
        const QList<QAction*> items = menus[m]->menu()->actions();
        ASSERT_EQ(items.size(), static_cast<qsizetype>(expected[m].second.size()));
        for (qsizetype i = 0; i < items.size(); ++i) {
            const MenuItem& item = expected[m].second[static_cast<std::size_t>(i)];
            // Compared in both directions: a separator where an entry is expected fails, and so
            // does the opposite. Separators have nothing further to compare.
            EXPECT_EQ(items[i]->isSeparator(), item.caption == nullptr);
            if (!item.caption) continue;
            SCOPED_TRACE(item.caption);
            EXPECT_EQ(items[i]->text(), QString::fromUtf8(item.caption));
            // An empty string gives an empty key sequence, which equals that of an action without
            // a shortcut.
            EXPECT_EQ(items[i]->shortcut(), QKeySequence(QString::fromUtf8(item.shortcut)));
            EXPECT_EQ(items[i]->isChecked(), item.checked);
        }
    }
}

TEST_F(ExplorerWindowTest, NewWindowHasItsDesignLayout) {
    window = Make();
    // The title here is the one before the first show; the end of this test checks that showing
    // the window replaces it.
    EXPECT_EQ(window->windowTitle(), QStringLiteral("Web Browser"));
    // Its place is the desktop tests' matter: the offscreen screen is smaller.
    EXPECT_EQ(window->size(), QSize(800, 600));
    std::vector<QString> captions;
    for (QToolButton* button : {window->BackBtn, window->ForwardBtn, window->StopBtn, window->RefreshBtn,
                                window->PrintBtn, window->CloseBtn})
        captions.push_back(button->text());
    // Compared exactly, including the three spaces on either side of the print caption.
    EXPECT_EQ(captions, (std::vector<QString>{QStringLiteral("Geri"), QStringLiteral("İleri"),
                                              QStringLiteral("Dur"), QStringLiteral("Yenile"),
                                              QStringLiteral("   Yazdır   "), QStringLiteral("Kapat")}));
    EXPECT_EQ(window->BackAction->text(), QStringLiteral("Back"));
    EXPECT_EQ(window->ActionPrint->text(), QStringLiteral("ActionPrint"));
    EXPECT_FALSE(window->ForwardAction->isEnabled());
    EXPECT_FALSE(window->ForwardBtn->isEnabled());
    EXPECT_FALSE(window->URLs->isEditable());
    // Tests the tab bit alone: the box may still take the focus in another way, as the focus check
    // below shows.
    EXPECT_EQ(window->URLs->focusPolicy() & Qt::TabFocus, 0);
    EXPECT_EQ(window->URLs->toolTip(), QStringLiteral("URL"));
    EXPECT_EQ(window->Animate1->width(), 60);
    EXPECT_FALSE(window->Animate1->isRunning());
    // Answers for a hidden window too: it is the child that gets the focus once the window becomes
    // active.
    EXPECT_EQ(window->focusWidget(), window->URLs);

    window->show();
    // The title of the SSK kind, which a window has when no other kind was set before showing it.
    EXPECT_EQ(window->windowTitle(), QStringLiteral("SSK Reçetesi"));
}

// A new window has no load yet: "Dur" shows its image at rest, which is not
// the red one of a running load.
TEST_F(ExplorerWindowTest, TheStopButtonIsRedOnlyInItsBusyImage) {
    window = Make();
    const QIcon& atRest = window->NavigatorImages[2];
    const QIcon& busy = window->NavigatorImages[4];
    EXPECT_EQ(window->StopBtn->icon().cacheKey(), atRest.cacheKey());
    // The images are drawn at the size the button uses, so the pixel counts refer to what the user
    // sees.
    const QSize size = window->StopBtn->iconSize();
    EXPECT_EQ(RedPixels(atRest.pixmap(size).toImage()), 0);
    // More than a tenth of the area: a 20 by 20 image has 400 pixels and needs at least 41 red
    // ones. A stray reddish edge is not enough.
    EXPECT_GT(RedPixels(busy.pixmap(size).toImage()), size.width() * size.height() / 10);
}

// One navigation and the whole state expected after it. The steps build on one another, so their
// order matters.
struct NavigationStep {
    const char* address;
    QStringList history;  ///< after the step
    int historyIndex;
    const char* selected;
    const char* status;  ///< nullptr: unchanged
};

TEST_F(ExplorerWindowTest, OnlyHttpNavigationsEnterTheHistoryCaseIgnored) {
    window = Make();
    // Enters the http and https start addresses, which is why two entries exist before the first
    // navigation. The index is still -1 at that point, although the box already shows the first.
    RunStartStep(window);
    const QString start = QStringLiteral("http://%1/eczane").arg(QLatin1String(kClosedHost));
    const QString secure = QStringLiteral("https://%1/eczane").arg(QLatin1String(kClosedHost));
    const QString list = QStringLiteral("http://127.0.0.1:9/eczane/liste");
    // The https address is ignored, so the index stays -1. The http list page is appended as index
    // 2. The start address is found again at 0 instead of being added. The upper-case list address
    // matches entry 2: the box shows the stored spelling, the status bar the one asked for. The
    // last two have other schemes and change nothing.
    const std::vector<NavigationStep> steps{
        {"https://127.0.0.1:9/eczane/liste", {start, secure}, -1, "http://127.0.0.1:9/eczane", nullptr},
        {"http://127.0.0.1:9/eczane/liste", {start, secure, list}, 2, "http://127.0.0.1:9/eczane/liste",
         "http://127.0.0.1:9/eczane/liste"},
        {"http://127.0.0.1:9/eczane", {start, secure, list}, 0, "http://127.0.0.1:9/eczane",
         "http://127.0.0.1:9/eczane"},
        {"HTTP://127.0.0.1:9/ECZANE/LISTE", {start, secure, list}, 2, "http://127.0.0.1:9/eczane/liste",
         "http://127.0.0.1:9/ECZANE/LISTE"},
        {"about:blank", {start, secure, list}, 2, "http://127.0.0.1:9/eczane/liste", nullptr},
        {"ftp://127.0.0.1:9/", {start, secure, list}, 2, "http://127.0.0.1:9/eczane/liste", nullptr},
    };
    // A text that no navigation would set, so that the first step, which must leave the status
    // alone, can be told from one that clears it.
    window->StatusPanel0->setText(QStringLiteral("önce"));
    QString status = window->StatusPanel0->text();
    for (const NavigationStep& step : steps) {
        SCOPED_TRACE(step.address);
        // QUrl keeps the path's case; the scheme and host it lowers.
        window->WebBrowser1BeforeNavigate2(QUrl(QString::fromUtf8(step.address)));
        if (step.status) status = QUrl(QString::fromUtf8(step.status)).toString();
        EXPECT_EQ(window->HistoryList, step.history);
        EXPECT_EQ(window->HistoryIndex, step.historyIndex);
        EXPECT_EQ(window->URLs->currentText(), QString::fromUtf8(step.selected));
        // The box and the history list run in parallel; an entry missing from either would shift
        // the indexes.
        EXPECT_EQ(window->URLs->count(), step.history.size());
        EXPECT_EQ(window->StatusPanel0->text(), status);
        // Neither -1 nor 0 has anything before it, so going back needs an index of at least 1.
        EXPECT_EQ(window->BackAction->isEnabled(), step.historyIndex > 0);
        // With index -1 and two entries, -1 < 1 holds and forward is possible; at index 2 of three
        // entries, 2 < 2 does not.
        EXPECT_EQ(window->ForwardAction->isEnabled(), step.historyIndex < step.history.size() - 1);
    }
}

TEST_F(ExplorerWindowTest, AddressBoxWithThousandsOfEntriesKeepsFindingThem) {
    window = Make();
    RunStartStep(window);
    constexpr int kAddresses = 3000;
    // The addresses differ in their number alone. After the two start entries, number i lands at
    // index i + 2.
    for (int i = 0; i < kAddresses; ++i)
        window->WebBrowser1BeforeNavigate2(
            QUrl(QStringLiteral("http://127.0.0.1:9/eczane/recete/ilac?no=%1").arg(i)));
    ASSERT_EQ(window->HistoryList.size(), kAddresses + 2);
    // Differs from a stored address by case alone, so it has to be found and not added as entry
    // 3003.
    window->WebBrowser1BeforeNavigate2(QUrl(QStringLiteral("http://127.0.0.1:9/ECZANE/recete/ilac?no=17")));
    // The last navigation of the loop had left the index at 3001; now it must be 19, in the
    // history and in the box alike.
    EXPECT_EQ(window->HistoryIndex, 17 + 2);
    EXPECT_EQ(window->URLs->currentIndex(), 17 + 2);
    EXPECT_EQ(window->URLs->count(), kAddresses + 2);
    EXPECT_TRUE(window->BackAction->isEnabled());
    EXPECT_TRUE(window->ForwardAction->isEnabled());
}

TEST_F(ExplorerWindowTest, ButtonsAndStatusBarItemsShowAndHideTheirBars) {
    window = Make();
    // Needed first: isVisible() is false for the children of a window that is not shown.
    window->show();
    ASSERT_TRUE(window->CoolBar1->isVisible());
    // Switching off and on again must end where it began, before the single switches are looked
    // at.
    for (QAction* toggle : {window->Toolbar3, window->Statusbar2}) {
        toggle->trigger();
        toggle->trigger();
    }
    EXPECT_TRUE(window->ToolBar1->isVisible());
    EXPECT_TRUE(window->statusBar()->isVisible());

    window->Toolbar3->trigger();
    EXPECT_FALSE(window->Toolbar3->isChecked());
    EXPECT_FALSE(window->ToolBar1->isVisible());
    // The indicator and the address box have to vanish together with the tool bar, while the
    // status bar stays.
    EXPECT_FALSE(window->Animate1->isVisible());
    EXPECT_FALSE(window->URLs->isVisible());
    EXPECT_TRUE(window->statusBar()->isVisible());

    window->Statusbar2->trigger();
    EXPECT_FALSE(window->Statusbar2->isChecked());
    EXPECT_FALSE(window->statusBar()->isVisible());

    window->Toolbar3->trigger();
    EXPECT_TRUE(window->ToolBar1->isVisible());
    EXPECT_TRUE(window->Animate1->isVisible());
    EXPECT_TRUE(window->URLs->isVisible());
    // Bringing the tool bar back must not bring back the status bar, which was hidden on its own.
    EXPECT_FALSE(window->statusBar()->isVisible());
}

TEST_F(ExplorerWindowTest, StatusBarShowsPageTextsAsTheyStandNeverAsMarkup) {
    window = Make();
    window->show();
    for (const char* text : {"<b>kalın</b> yazı", "<img src=\"x.png\" width=\"400\">", "<a href=\"x\">bağ</a>"}) {
        SCOPED_TRACE(text);
        window->WebBrowser1StatusTextChange(QString::fromUtf8(text));
        // The yardstick: the same characters in the same font, forced to plain text. A label left
        // to guess would take these strings for rich text and come out at another size.
        QLabel asWritten(QString::fromUtf8(text));
        asWritten.setTextFormat(Qt::PlainText);
        asWritten.setFont(window->StatusPanel0->font());
        // text() returns the string as it was set however it is drawn, so this check alone would
        // not notice markup being interpreted; the size below does.
        EXPECT_EQ(window->StatusPanel0->text(), QString::fromUtf8(text));
        // Drawn as the characters it holds, not as what they would mark up.
        EXPECT_EQ(window->StatusPanel0->sizeHint(), asWritten.sizeHint());
    }
}

TEST_F(ExplorerWindowTest, FindAndViewSourceBeforeAnyPageDoNothing) {
    window = Make();
    window->show();
    // The start step has not been run, so the window holds no page yet when the two commands are
    // given.
    window->Bul1->trigger();
    window->ViewSourceItem->trigger();
    EXPECT_FALSE(window->FindBar1->isVisible());
    // The source view is looked up by object name among the window's children; null means it was
    // never created.
    EXPECT_EQ(window->findChild<QWidget*>(QStringLiteral("SourceView")), nullptr);
}

TEST_F(ExplorerWindowTest, PlacementIsKeptFromOneWindowToTheNext) {
    // A way for a window to end. Each leaves the pointer null, so a new window can be put into it.
    struct Ending {
        const char* name;
        std::function<void(QPointer<TFrmExplorer>&)> end;
    };
    const Ending endings[] = {
        {"closed by the user", Close},
        // As the main window does when the program ends.
        {"deleted while open", [](QPointer<TFrmExplorer>& explorer) { delete explorer.data(); }}};
    // Inside the offscreen screen (800×600), where it stays.
    QRect placed(40, 30, 600, 420);
    for (const auto& [name, end] : endings) {
        SCOPED_TRACE(name);
        window = Make();
        window->show();
        // Moved in each round, first to (50, 40) and then to (60, 50): the second ending cannot
        // pass on the placement that the first one saved.
        placed.translate(10, 10);
        window->setGeometry(placed);
        end(window);

        window = Make();
        // Checked before show(): the placement is restored while the window is being made.
        EXPECT_EQ(window->geometry(), placed);
        // Leaves the pointer null for the next round, and after the last one nothing for TearDown
        // to close.
        delete window.data();
    }
}

TEST_F(ExplorerWindowTest, OneSskWindowAtATimeAndAFreshOneAfterClosing) {
    const auto open = [&] {
        return TFrmExplorer::OpenSsk(db, *generator, [](PrescriptionKind, const std::string&, const std::string&) {}, nullptr);
    };
    EXPECT_EQ(TFrmExplorer::Instance(), nullptr);
    window = open();
    EXPECT_EQ(TFrmExplorer::Instance(), window.data());
    EXPECT_TRUE(window->isVisible());
    // A second opening hands back the window that exists instead of making another.
    EXPECT_EQ(open(), window.data());
    RunStartStep(window);
    window->WebBrowser1BeforeNavigate2(QUrl(QStringLiteral("http://127.0.0.1:9/eczane/liste")));
    // A third entry that the first window alone has. The fresh window's two entries below show
    // that no history is carried over.
    ASSERT_EQ(window->HistoryList.size(), 3);

    Close(window);
    // The reference is cleared by closing, so the next opening makes a new window and not a
    // dangling one.
    EXPECT_EQ(TFrmExplorer::Instance(), nullptr);
    window = open();
    EXPECT_EQ(TFrmExplorer::Instance(), window.data());
    RunStartStep(window);
    EXPECT_EQ(window->HistoryList.size(), 2);
    EXPECT_EQ(window->HistoryIndex, -1);
}

TEST_F(ExplorerWindowTest, WindowOfAnotherKindStartsEmptyAndLeavesTheSskReferenceAlone) {
    // Opened through OpenSsk, which registers it as the instance; the second window comes from the
    // constructor and does not.
    QPointer<TFrmExplorer> ssk =
        TFrmExplorer::OpenSsk(db, *generator, [](PrescriptionKind, const std::string&, const std::string&) {}, nullptr);
    window = Make();
    // Set before show() and the start step, the two places where a window of the SSK kind would
    // get its title and its start addresses.
    window->setPrescriptionKind(1);
    window->show();
    RunStartStep(window);
    EXPECT_EQ(window->URLs->count(), 0);
    EXPECT_TRUE(window->HistoryList.isEmpty());
    EXPECT_NE(window->windowTitle(), QStringLiteral("SSK Reçetesi"));
    Close(window);
    // Closing a window clears the reference just when it is that window's own.
    EXPECT_EQ(TFrmExplorer::Instance(), ssk.data());
    // TearDown closes the fixture's window alone, so this one has to be closed here.
    Close(ssk);
}

TEST(BusyIndicatorTest, TurnsThroughItsFramesWhileRunning) {
    BusyIndicator busy;
    busy.show();
    EXPECT_FALSE(busy.isRunning());
    busy.start();
    // Round the wheel and back to the first frame.
    std::set<int> frames{busy.frame()};
    // Frames are collected at whatever moments the wait looks, so one missed in the first turn is
    // caught in a later one. The wait ends when the full set has been seen and the wheel stands at
    // 0 again.
    EXPECT_TRUE(WaitUntil([&] {
        frames.insert(busy.frame());
        return frames.size() == BusyIndicator::kFrames && busy.frame() == 0;
    }));
    busy.stop();
    EXPECT_FALSE(busy.isRunning());
}

/// Equal but for the rounding of smoothed edges.
bool Alike(const QImage& a, const QImage& b) {
    // Comes first, since the loops read both pictures at the coordinates of a.
    if (a.size() != b.size()) return false;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x) {
            const QColor p = a.pixelColor(x, y), q = b.pixelColor(x, y);
            // A channel may differ by up to 16: 100 and 116 count as equal, 100 and 117 do not.
            // One pixel beyond that makes the pictures different.
            if (std::abs(p.red() - q.red()) > 16 || std::abs(p.green() - q.green()) > 16 ||
                std::abs(p.blue() - q.blue()) > 16 || std::abs(p.alpha() - q.alpha()) > 16)
                return false;
        }
    return true;
}

/// The middle square of `picture` looks the same turned a quarter: a ring
/// does, a wheel of thirteen spokes does not, whatever their shades.
bool SameFromEverySide(const QImage& picture) {
    // A 60 by 40 picture gives a square of side 40, cut 10 pixels from the left edge and 0 from
    // the top. It must be square, or the quarter turn would swap the sides and the sizes would
    // differ.
    const int side = std::min(picture.width(), picture.height());
    const QImage square = picture.copy((picture.width() - side) / 2, (picture.height() - side) / 2, side, side);
    return Alike(square, square.transformed(QTransform().rotate(90)));
}

TEST(BusyIndicatorTest, AtRestShowsAStillPictureThatNoRunningFrameShows) {
    BusyIndicator busy;
    busy.resize(60, 40);
    busy.show();
    // Reading the screen makes sense only once the window has appeared there.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&busy));
    const QImage atRest = busy.grab().toImage();
    QImage blank(atRest.size(), atRest.format());
    // Filled with the corner pixel, taken as the background: a picture equal to this has nothing
    // drawn in it.
    blank.fill(atRest.pixelColor(0, 0));
    EXPECT_FALSE(Alike(atRest, blank)) << "nothing drawn";
    EXPECT_TRUE(SameFromEverySide(atRest));
    // Reads what the screen shows now, whereas grab() paints the widget anew and would hide a
    // missing repaint.
    const auto onScreen = [&] { return busy.screen()->grabWindow(busy.winId()).toImage(); };
    // Establishes that reading the screen gives the same picture as grab(), on which the last two
    // waits depend.
    ASSERT_TRUE(Alike(onScreen(), atRest));

    busy.start();
    for (int frame = 0; frame < BusyIndicator::kFrames; ++frame) {
        SCOPED_TRACE(frame);
        // The event loop does not run between this wait and the grab, so the frame cannot move on
        // before its picture is taken.
        ASSERT_TRUE(WaitUntil([&] { return busy.frame() == frame; }, 5000));
        const QImage running = busy.grab().toImage();
        EXPECT_FALSE(Alike(running, atRest));
        EXPECT_FALSE(SameFromEverySide(running));
    }
    // Stopped while the screen shows the current frame, with no repaint pending.
    ASSERT_TRUE(WaitUntil([&] { return Alike(onScreen(), busy.grab().toImage()); }, 5000));

    busy.stop();
    // The frame is reset at once; the screen follows with the next repaint, hence the wait below.
    EXPECT_EQ(busy.frame(), 0);
    // The screen goes back to the picture at rest instead of keeping the last frame.
    EXPECT_TRUE(WaitUntil([&] { return Alike(onScreen(), atRest); }, 5000));
}

}  // namespace
}  // namespace kavlora::testing
