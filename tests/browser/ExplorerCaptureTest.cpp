// The browser window on the real web engine against the demo web
// application: what the pharmacist does in the pages ends up in the store,
// announced by a notice, one completed load at a time.
#include <QAction>
#include <QComboBox>
#include <QToolButton>

#include "BrowserFixture.h"
#include "BusyIndicator.h"
#include "Conversions.h"
#include "DemoData.h"
#include "Pages.h"
#include "QtText.h"
#include "SiteNames.h"
#include "TextCodec.h"

namespace kavlora::testing {
namespace {

using demo::Prescription;
using demo::SeedPrescriptions;

class ExplorerCaptureTest : public BrowserFixture {
protected:
    /// Follows the start page's link to a prescription's drug information page.
    void OpenDrugPage(const Prescription& p) {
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

    auto rows = Select("SELECT KAYNO, HASTAADSOYAD, ISLEMNO, SIL FROM RECETE");
    Query& r = *rows.query;
    ASSERT_FALSE(r.eof());
    EXPECT_EQ(r.asText("HASTAADSOYAD"), Cp("ŞÜKRÜ ÖZTÜRK"));
    EXPECT_EQ(r.asText("ISLEMNO"), "123456");
    EXPECT_EQ(r.asText("SIL"), "H");
    const std::int64_t kayno = r.asInteger("KAYNO");
    r.next();
    EXPECT_TRUE(r.eof());
    EXPECT_EQ(Select("SELECT COUNT(*) FROM RECHAR WHERE RECID = " + std::to_string(kayno))
                  .query->asInteger(std::size_t{0}),
              static_cast<std::int64_t>(p.lines.size()));

    ASSERT_EQ(notices.size(), 1u);
    EXPECT_EQ(notices[0],
              Utf8ToCp1254("Reçete Kaydedildi\r\rHasta Adı : " + p.patientName + "\rReç.Tarihi: " + p.date +
                           "\rİşlem No  : " + p.transaction.substr(11)));
}

TEST_F(ExplorerCaptureTest, SavedPageCompletingAgainStoresNothing) {
    OpenExplorer();
    OpenDrugPage(SeedPrescriptions()[1]);
    ASSERT_TRUE(Completes([&] { Click(QStringLiteral("input[type=submit]")); }));
    ASSERT_EQ(Count("RECETE"), 1);

    // The pharmacist agrees to send the form again: the application saves
    // once more, the window stores nothing more.
    const int saves = Saves(SeedPrescriptions()[1]);
    MessageRecorder sendAgain(MessageResult::Yes, false);
    ASSERT_TRUE(Completes([&] { explorer->RefreshAction->trigger(); }));
    EXPECT_EQ(sendAgain.boxes.size(), 1u);
    EXPECT_EQ(Saves(SeedPrescriptions()[1]), saves + 1);
    EXPECT_EQ(Count("RECETE"), 1);
    EXPECT_EQ(notices.size(), 1u);
}

TEST_F(ExplorerCaptureTest, DeleteButtonsOfTheListAndThenOfTheDeletionPageStoreEachDeletion) {
    const Prescription deleted[] = {SeedPrescriptions()[2], SeedPrescriptions()[0]};
    const char* const names[] = {"İSMAİL ÇAĞRI GÜNEŞ", "ŞÜKRÜ ÖZTÜRK"};
    OpenExplorer();
    ASSERT_TRUE(Completes(
        [&] { Click(QStringLiteral("a[href=\"%1\"]").arg(QLatin1String(demo::site::kListPath))); }));
    // The first button is on the list page, the second on the deletion page it leads to.
    for (const Prescription& p : deleted) {
        ASSERT_TRUE(Completes([&] {
            Click(QStringLiteral("input[name=\"%1%2\"]")
                      .arg(QLatin1String(demo::site::kDeleteButtonPrefix), QString::fromStdString(p.number)));
        }));
    }

    auto rows = Select("SELECT * FROM RECETE ORDER BY KAYNO");
    Query& r = *rows.query;
    for (std::size_t i = 0; i < std::size(deleted); ++i, r.next()) {
        const Prescription& p = deleted[i];
        SCOPED_TRACE(p.number);
        ASSERT_FALSE(r.eof());
        EXPECT_EQ(r.asText("ISLEMNO"), p.number);
        EXPECT_EQ(r.asText("HASTAADSOYAD"), Cp(names[i]));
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
            Page()->runJavaScript(QStringLiteral("document.querySelector('input[type=submit]').click()"));
        },
        Qt::SingleShotConnection);
    std::vector<std::string> handledPages;
    QObject::connect(explorer, &TFrmExplorer::completedPageHandled, explorer, [&] {
        const std::string& text = explorer->Capture.MemoMain.text();
        const auto shows = [&](const std::string& marker) { return text.find(marker) != std::string::npos; };
        // The seed prescriptions were saved before: this save shows the changes marker.
        handledPages.push_back(shows(Cp("REÇETE İLAÇ BİLGİLERİ"))                   ? "drug page"
                               : shows(Cp("REÇETE DEĞİŞİKLİKLERİ \r\nKAYDEDİLDİ.")) ? "saved page"
                                                                                    : "other");
    });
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
    const std::string startPage = explorer->Capture.MemoMain.text();
    ASSERT_FALSE(startPage.empty());
    const QString frameset =
        QStringLiteral(
            "<html><frameset cols=\"50%,50%\"><frame src=\"%1\"><frame src=\"%2\">"
            "</frameset></html>")
            .arg(QLatin1String(demo::site::kListPath), QLatin1String(demo::site::kEntryPath));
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
    QObject::connect(Page(), &QWebEnginePage::loadStarted, explorer, [&] {
        runningAtStart.push_back(explorer->Animate1->isRunning());
        EXPECT_EQ(explorer->StopBtn->icon().cacheKey(), explorer->NavigatorImages[4].cacheKey());
    });
    QObject::connect(Page(), &QWebEnginePage::loadFinished, explorer, [&] {
        runningAtFinish.push_back(explorer->Animate1->isRunning());
        EXPECT_EQ(explorer->StopBtn->icon().cacheKey(), explorer->NavigatorImages[2].cacheKey());
    });
    ASSERT_TRUE(Completes([&] { explorer->RefreshAction->trigger(); }));
    EXPECT_EQ(runningAtStart, std::vector<bool>{true});
    EXPECT_EQ(runningAtFinish, std::vector<bool>{false});
}

TEST_F(ExplorerCaptureTest, UnreachableHostCompletesAndTheWindowKeepsWorking) {
    demo::DemoSite closed;
    closed.start(0);
    const int closedPort = closed.port();
    closed.stop();
    qputenv("KAVLORA_SSK_HOST", QStringLiteral("127.0.0.1:%1").arg(closedPort).toUtf8());

    OpenExplorer(false);
    QSignalSpy finished(Page(), &QWebEnginePage::loadFinished);
    ASSERT_TRUE(WaitHandled(1));
    ASSERT_EQ(finished.count(), 1);
    EXPECT_FALSE(finished.at(0).at(0).toBool());
    EXPECT_FALSE(explorer->Animate1->isRunning());
    EXPECT_EQ(Count("RECETE"), 0);

    // The web application comes up: the same window goes on and captures.
    const Prescription p = SeedPrescriptions()[3];
    const QUrl drugPage(Address(QString::fromStdString(demo::DrugInfoAddress(p.number))));
    ASSERT_TRUE(Completes([&] { explorer->WebBrowser1->load(drugPage); }));
    ASSERT_TRUE(Completes([&] { Click(QStringLiteral("input[type=submit]")); }));
    EXPECT_EQ(Count("RECETE"), 1);
    EXPECT_EQ(notices.size(), 1u);
}

}  // namespace
}  // namespace kavlora::testing
