// The browser window on the real web engine against the demo web
// application: what the pharmacist does in the pages ends up in the store,
// announced by a notice, one completed load at a time.
#include <QAction>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QToolButton>

#include "BrowserFixture.h"
#include "BusyIndicator.h"
#include "Conversions.h"
#include "DemoData.h"
#include "LoopbackServer.h"
#include "Pages.h"
#include "QtText.h"
#include "SiteNames.h"
#include "TextCodec.h"

namespace kavlora::testing {
namespace {

using demo::Prescription;
using demo::SeedPrescriptions;

// Tests here start from a window that OpenExplorer has opened and act on the page it shows; the
// store, the notices and the journal folder are then compared with the seed prescription that was
// used.
class ExplorerCaptureTest : public BrowserFixture {
protected:
    /// Follows the start page's link to a prescription's drug information page.
    void OpenDrugPage(const Prescription& p) {
        // The link is matched by its exact href, so a page holding that link must be on show. A
        // failing ASSERT leaves just this helper, not the test that called it; the test then goes
        // on and fails at its next step.
        ASSERT_TRUE(Completes([&] {
            Click(QStringLiteral("a[href=\"%1\"]")
                      .arg(QString::fromStdString(demo::DrugInfoAddress(p.number))));
        }));
    }
};

TEST_F(ExplorerCaptureTest, DrugPageThenSavedPageStoresThePrescriptionAndAnnouncesIt) {
    const Prescription p = SeedPrescriptions()[0];
    OpenExplorer();
    OpenDrugPage(p);
    ASSERT_TRUE(Completes([&] { Click(QStringLiteral("input[type=submit]")); }));

    // The reference r points into the query that rows holds, so rows has to stay in scope for as
    // long as r is read.
    auto rows = Select("SELECT KAYNO, HASTAADSOYAD, ISLEMNO, SIL FROM RECETE");
    Query& r = *rows.query;
    ASSERT_FALSE(r.eof());
    EXPECT_EQ(r.asText("HASTAADSOYAD"), Cp("ŞÜKRÜ ÖZTÜRK"));
    EXPECT_EQ(r.asText("ISLEMNO"), "123456");
    EXPECT_EQ(r.asText("SIL"), "H");
    // Read before next() moves off the row: this number is the key under which the drug lines
    // refer to their prescription.
    const std::int64_t kayno = r.asInteger("KAYNO");
    // Stepping on to the end proves that a single row was stored, not just that the first one is
    // right.
    r.next();
    EXPECT_TRUE(r.eof());
    // The count has no column name, so it is read by position. The temporary result lives until
    // the end of the whole expression, which is long enough for the read.
    EXPECT_EQ(Select("SELECT COUNT(*) FROM RECHAR WHERE RECID = " + std::to_string(kayno))
                  .query->asInteger(std::size_t{0}),
              static_cast<std::int64_t>(p.lines.size()));

    // An ASSERT, because notices[0] below may not be touched when the vector is empty.
    ASSERT_EQ(notices.size(), 1u);
    // The text is put together in UTF-8 and converted as one piece to Windows-1254, with a bare
    // "\r" between lines. The transaction is shown from its twelfth character on; substr would
    // throw if it were shorter than eleven.
    EXPECT_EQ(notices[0],
              Utf8ToCp1254("Reçete Kaydedildi\r\rHasta Adı : " + p.patientName + "\rReç.Tarihi: " + p.date +
                           "\rİşlem No  : " + p.transaction.substr(11)));
}

// A site reached by a link from the application shows pages with the
// application's markers: shown as any browser shows them, never stored, and
// the status bar says why.
TEST_F(ExplorerCaptureTest, PagesOfAnotherSiteAreShownButNeverStored) {
    const Prescription p = SeedPrescriptions()[0];
    LoopbackServer other;
    // One page for each step the window could store or read from: drug information, saved, list
    // and deletion. If the origin were not checked, these would be taken for the application's
    // own.
    for (const auto& [path, page] : {std::pair{"/ilac", demo::DrugInfoPage(p)},
                                     std::pair{"/kaydedildi", demo::SavedPage(p, demo::SaveKind::First)},
                                     std::pair{"/liste", demo::ListPage(SeedPrescriptions(), demo::ButtonForm::SameLine)},
                                     std::pair{"/silindi", demo::DeletionPage({}, demo::ButtonForm::SameLine)}}) {
        // The page is captured by copy because the handler answers requests long after this loop's
        // variables are gone.
        other.server.Get(path, [page](const httplib::Request&, httplib::Response& response) {
            response.set_content(demo::EncodedBytes(page), demo::ContentType(page));
        });
    }
    other.start("127.0.0.2");
    OpenExplorer();
    for (const char* path : {"/ilac", "/kaydedildi", "/liste", "/silindi"}) {
        ASSERT_TRUE(Completes([&] { explorer->WebBrowser1->load(QUrl(other.Address(path))); })) << path;
        // The message names scheme, host and port of the refused site without the path, so the
        // same text is expected for the four addresses.
        EXPECT_EQ(explorer->StatusPanel0->text(),
                  QStringLiteral("Sayfa kaydedilmedi: SSK uygulamasından gelmiyor (http://127.0.0.2:%1)").arg(other.port()))
            << path;
    }
    // Checked after the four pages together: a saved page that follows its drug page would be the
    // likeliest to be stored.
    EXPECT_EQ(Count("RECETE"), 0);
    EXPECT_TRUE(notices.empty());
    const QDir journal(explorer->Journal.folder());
    EXPECT_TRUE(journal.entryList(QDir::Files).isEmpty()) << "a page of the other site was kept";

    // The application's own pages are stored as ever, and kept with their address.
    ASSERT_TRUE(Completes([&] { explorer->WebBrowser1->load(QUrl(Address(QStringLiteral("/eczane")))); }));
    // The link is found because /eczane was loaded again just before; the other site's last page
    // does not lead there.
    OpenDrugPage(p);
    ASSERT_TRUE(Completes([&] { Click(QStringLiteral("input[type=submit]")); }));
    EXPECT_EQ(Count("RECETE"), 1);
    const QStringList kept = journal.entryList(QDir::Files);
    // The start, drug and saved pages have completed by now, yet a single file is expected in the
    // folder.
    ASSERT_EQ(kept.size(), 1);
    QFile page(journal.filePath(kept[0]));
    ASSERT_TRUE(page.open(QIODevice::ReadOnly));
    // Just the beginning of the comment is compared, up to the "/" after the host, so the path of
    // the kept page does not matter here.
    EXPECT_TRUE(page.readAll().contains("<!-- kavlora-adres: " + Address(QStringLiteral("/")).toUtf8()));
}

TEST_F(ExplorerCaptureTest, SavedPageCompletingAgainStoresNothing) {
    OpenExplorer();
    OpenDrugPage(SeedPrescriptions()[1]);
    ASSERT_TRUE(Completes([&] { Click(QStringLiteral("input[type=submit]")); }));
    ASSERT_EQ(Count("RECETE"), 1);

    // The pharmacist agrees to send the form again: the application saves
    // once more, the window stores nothing more.
    const int saves = Saves(SeedPrescriptions()[1]);
    // Answers Yes to the question whether the form may be sent again, and keeps that box apart
    // from the fixture's own messages.
    MessageRecorder sendAgain(MessageResult::Yes, false);
    // The page on show is the answer to a submitted form, so refreshing it repeats the submission.
    ASSERT_TRUE(Completes([&] { explorer->RefreshAction->trigger(); }));
    EXPECT_EQ(sendAgain.boxes.size(), 1u);
    // Proves that the second save really reached the application. Without this, the unchanged row
    // count below would also pass if the refresh had done nothing.
    EXPECT_EQ(Saves(SeedPrescriptions()[1]), saves + 1);
    EXPECT_EQ(Count("RECETE"), 1);
    EXPECT_EQ(notices.size(), 1u);
}

TEST_F(ExplorerCaptureTest, DeleteButtonsOfTheListAndThenOfTheDeletionPageStoreEachDeletion) {
    // Deliberately not in seed order: the rows and notices must follow the order of the deletions.
    // The names array runs parallel to this one by index.
    const Prescription deleted[] = {SeedPrescriptions()[2], SeedPrescriptions()[0]};
    const char* const names[] = {"İSMAİL ÇAĞRI GÜNEŞ", "ŞÜKRÜ ÖZTÜRK"};
    OpenExplorer();
    ASSERT_TRUE(Completes(
        [&] { Click(QStringLiteral("a[href=\"%1\"]").arg(QLatin1String(demo::site::kListPath))); }));
    // The first button is on the list page, the second on the deletion page it leads to.
    for (const Prescription& p : deleted) {
        // A button's name is the prefix followed by the prescription number. Both are filled in by
        // one arg() call, so a percent sign in the first could not be taken for a placeholder.
        ASSERT_TRUE(Completes([&] {
            Click(QStringLiteral("input[name=\"%1%2\"]")
                      .arg(QLatin1String(demo::site::kDeleteButtonPrefix), QString::fromStdString(p.number)));
        }));
    }

    auto rows = Select("SELECT * FROM RECETE ORDER BY KAYNO");
    Query& r = *rows.query;
    // The row moves on together with i, so after the loop r stands behind the second row and the
    // eof check there rules out a third.
    for (std::size_t i = 0; i < std::size(deleted); ++i, r.next()) {
        const Prescription& p = deleted[i];
        SCOPED_TRACE(p.number);
        ASSERT_FALSE(r.eof());
        EXPECT_EQ(r.asText("ISLEMNO"), p.number);
        EXPECT_EQ(r.asText("HASTAADSOYAD"), Cp(names[i]));
        // A deletion is stored as a row marked "E", where a saved prescription has "H".
        EXPECT_EQ(r.asText("SIL"), "E");
        ASSERT_LT(i, notices.size());
        EXPECT_EQ(notices[i], Utf8ToCp1254("Reçete Silindi\r\rHasta Adı : " + p.patientName +
                                           "\rReç.Tarihi: " + p.date + "\rİşlem No  : " + p.number));
    }
    EXPECT_TRUE(r.eof());
    EXPECT_EQ(notices.size(), std::size(deleted));
}

TEST_F(ExplorerCaptureTest, SavedPageLoadedWhileTheDrugPageWaitsForItsTextIsHandledAfterIt) {
    const Prescription p = SeedPrescriptions()[0];
    OpenExplorer();
    // The save starts the moment the drug page has finished, before its text can have come back.
    QObject::connect(
        Page(), &QWebEnginePage::loadFinished, explorer,
        [this] {
            // The connection is for a single shot: the saved page's own finish must not run this
            // click again.
            Page()->runJavaScript(QStringLiteral("document.querySelector('input[type=submit]').click()"));
        },
        Qt::SingleShotConnection);
    std::vector<std::string> handledPages;
    QObject::connect(explorer, &TFrmExplorer::completedPageHandled, explorer, [&] {
        // Read inside the signal, while the memo still holds the text of the page just handled;
        // after both completions the first text would be gone.
        const std::string& text = explorer->Capture.MemoMain.text();
        const auto shows = [&](const std::string& marker) { return text.find(marker) != std::string::npos; };
        // The seed prescriptions were saved before: this save shows the changes marker.
        handledPages.push_back(shows(Cp("REÇETE İLAÇ BİLGİLERİ"))                   ? "drug page"
                               : shows(Cp("REÇETE DEĞİŞİKLİKLERİ \r\nKAYDEDİLDİ.")) ? "saved page"
                                                                                    : "other");
    });
    // One load call, two completions: the drug page itself and the saved page that the click leads
    // to.
    ASSERT_TRUE(Completes(
        [&] {
            explorer->WebBrowser1->load(
                QUrl(Address(QString::fromStdString(demo::DrugInfoAddress(p.number)))));
        },
        2));
    EXPECT_EQ(handledPages, (std::vector<std::string>{"drug page", "saved page"}));
    EXPECT_EQ(Count("RECETE"), 1);
    EXPECT_EQ(notices.size(), 1u);
}

TEST_F(ExplorerCaptureTest, PageWithoutBodyKeepsThePreviousPageTextAndStoresNothing) {
    OpenExplorer();
    // A copy, since the memo's text is compared with it after another page has completed.
    const std::string startPage = explorer->Capture.MemoMain.text();
    // Guards the comparison below, which would prove nothing if both texts were empty.
    ASSERT_FALSE(startPage.empty());
    const QString frameset =
        QStringLiteral(
            "<html><frameset cols=\"50%,50%\"><frame src=\"%1\"><frame src=\"%2\">"
            "</frameset></html>")
            .arg(QLatin1String(demo::site::kListPath), QLatin1String(demo::site::kEntryPath));
    // The second argument is the base address: the frames' relative sources resolve against it to
    // the application's list and entry pages.
    ASSERT_TRUE(
        Completes([&] { explorer->WebBrowser1->setHtml(frameset, QUrl(Address(QStringLiteral("/")))); }));
    EXPECT_EQ(explorer->Capture.MemoMain.text(), startPage);
    EXPECT_EQ(Count("RECETE"), 0);
    EXPECT_TRUE(notices.empty());
}

TEST_F(ExplorerCaptureTest, BusyIndicationFollowsLoadStartAndFinish) {
    OpenExplorer();
    // Looked at from handlers connected after the window's own.
    std::vector<bool> runningAtStart, runningAtFinish;
    // Qt calls the slots of a signal in the order they were connected, so the window has already
    // changed its button and indicator when these look.
    QObject::connect(Page(), &QWebEnginePage::loadStarted, explorer, [&] {
        runningAtStart.push_back(explorer->Animate1->isRunning());
        // Equal cache keys mean the very same icon, so no pixels need comparing.
        EXPECT_EQ(explorer->StopBtn->icon().cacheKey(), explorer->NavigatorImages[4].cacheKey());
    });
    QObject::connect(Page(), &QWebEnginePage::loadFinished, explorer, [&] {
        runningAtFinish.push_back(explorer->Animate1->isRunning());
        EXPECT_EQ(explorer->StopBtn->icon().cacheKey(), explorer->NavigatorImages[2].cacheKey());
    });
    ASSERT_TRUE(Completes([&] { explorer->RefreshAction->trigger(); }));
    // The vectors also count: one refresh gives exactly one start and one finish.
    EXPECT_EQ(runningAtStart, std::vector<bool>{true});
    EXPECT_EQ(runningAtFinish, std::vector<bool>{false});
}

TEST_F(ExplorerCaptureTest, UnreachableHostCompletesAndTheWindowKeepsWorking) {
    demo::DemoSite closed;
    // Port 0 lets the system pick a free port. It is read while the site runs; once stopped,
    // nothing listens there and a connection is refused.
    closed.start(0);
    const int closedPort = closed.port();
    closed.stop();
    // The application's first host, where the window starts, does not answer;
    // its second one does.
    qputenv("KAVLORA_SSK_HOST", QStringLiteral("127.0.0.1:%1, %2").arg(closedPort).arg(Host()).toUtf8());

    OpenExplorer(false);
    // Attached before WaitHandled lets the failing load come to its end; a later spy would miss
    // the signal.
    QSignalSpy finished(Page(), &QWebEnginePage::loadFinished);
    ASSERT_TRUE(WaitHandled(1));
    ASSERT_EQ(finished.count(), 1);
    // First emission, first argument: the flag that tells whether the load succeeded. The failed
    // load has still counted as a handled page.
    EXPECT_FALSE(finished.at(0).at(0).toBool());
    EXPECT_FALSE(explorer->Animate1->isRunning());
    EXPECT_EQ(Count("RECETE"), 0);

    // The pharmacist goes on to the host that answers: the same window captures.
    const Prescription p = SeedPrescriptions()[3];
    const QUrl drugPage(Address(QString::fromStdString(demo::DrugInfoAddress(p.number))));
    // Loaded by address, because the start page with its links never appeared.
    ASSERT_TRUE(Completes([&] { explorer->WebBrowser1->load(drugPage); }));
    ASSERT_TRUE(Completes([&] { Click(QStringLiteral("input[type=submit]")); }));
    EXPECT_EQ(Count("RECETE"), 1);
    EXPECT_EQ(notices.size(), 1u);
}

}  // namespace
}  // namespace kavlora::testing
