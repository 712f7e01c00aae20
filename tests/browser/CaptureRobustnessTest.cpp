// Capture goes on whatever a page or its renderer does: a renderer that ends,
// a page whose text never comes because its frame was replaced, the window
// closed while a text is awaited, a page that never finishes, a page of
// megabytes and a page that opens windows without end. No capture after them
// is lost and the program stays usable.
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QTimer>
#include <atomic>
#include <condition_variable>
#include <csignal>
#include <mutex>

#include "BrowserFixture.h"
#include "BusyIndicator.h"
#include "FrmPopup.h"
#include "LoopbackServer.h"
#include "SiteNames.h"

namespace kavlora::testing {
namespace {

using demo::Prescription;
using demo::SeedPrescriptions;

class CaptureRobustnessTest : public BrowserFixture {
protected:
    QUrl DrugPage(const Prescription& p, const QString& host) const {
        return QUrl(
            QStringLiteral("http://%1%2").arg(host, QString::fromStdString(demo::DrugInfoAddress(p.number))));
    }

    /// Keeps the renderer busy for `ms` once the next load is complete: the
    /// script is sent just before the window asks the page for its text,
    /// which then waits.
    void BusyWhenLoaded(int ms) {
        auto once = std::make_shared<QMetaObject::Connection>();
        *once =
            QObject::connect(Page(), &QWebEnginePage::loadProgress, explorer, [this, ms, once](int percent) {
                if (percent < 100) return;
                QObject::disconnect(*once);
                Page()->runJavaScript(
                    QStringLiteral("var end = Date.now() + %1; while (Date.now() < end) {}").arg(ms));
            });
    }
};

TEST_F(CaptureRobustnessTest, RendererEndedDuringALoadLosesNoLaterCapture) {
    struct Moment {
        const char* name;
        bool textAsked;  ///< the load has finished and the window waits for its text
    };
    int stored = 0;
    for (const Moment& moment : {Moment{"load started", false}, Moment{"text asked", true}}) {
        SCOPED_TRACE(moment.name);
        const Prescription p = SeedPrescriptions()[static_cast<std::size_t>(stored)];
        OpenExplorer();
        QSignalSpy ended(Page(), &QWebEnginePage::renderProcessTerminated);
        QSignalSpy finished(Page(), &QWebEnginePage::loadFinished);
        const auto killRenderer = [this] { ::kill(static_cast<pid_t>(Page()->renderProcessPid()), SIGKILL); };
        if (moment.textAsked)
            QObject::connect(Page(), &QWebEnginePage::loadFinished, explorer, killRenderer,
                             Qt::SingleShotConnection);
        else
            QObject::connect(Page(), &QWebEnginePage::loadStarted, explorer, killRenderer,
                             Qt::SingleShotConnection);

        explorer->WebBrowser1->load(DrugPage(p, Host()));
        ASSERT_TRUE(WaitUntil([&] { return ended.count() == 1; }));
        // The window shows a page again, and has handled every load (the start
        // page's before these): the drug page whose text it had asked for,
        // loaded anew; or, when the load had only begun, whatever the engine
        // made of it.
        ASSERT_TRUE(WaitUntil([&] {
            return !Page()->isLoading() && !finished.isEmpty() && finished.last().at(0).toBool() &&
                   handled->count() == 1 + finished.count();
        }));
        if (moment.textAsked) {
            EXPECT_TRUE(WaitUntil([&] { return explorer->Capture.MemoStok.count() > 0; }));
            EXPECT_EQ(Page()->url(), DrugPage(p, Host()));
        }

        SavePrescription(p);
        EXPECT_EQ(Count("RECETE"), ++stored);
        EXPECT_EQ(notices.size(), static_cast<std::size_t>(stored));
        CloseExplorer();
    }
}

TEST_F(CaptureRobustnessTest, PageAnsweredWhileAnEarlierOneWaitsIsHandledAfterIt) {
    OpenExplorer();
    explorer->PageTextDeadline = std::chrono::milliseconds(1500);
    const std::string startPage = explorer->Capture.MemoMain.text();
    const Prescription first = SeedPrescriptions()[0], second = SeedPrescriptions()[1];
    std::vector<std::string> texts;
    QObject::connect(explorer, &TFrmExplorer::completedPageHandled, explorer,
                     [&] { texts.push_back(explorer->Capture.MemoMain.text()); });
    // The first drug page's renderer is busy when asked for its text; the
    // second page, on another site, replaces its frame in a renderer of its
    // own, which answers at once. The first text never comes.
    BusyWhenLoaded(3000);
    const QString otherSite = QStringLiteral("localhost:%1").arg(site.port());
    AlsoApplication(otherSite);
    QObject::connect(
        Page(), &QWebEnginePage::loadFinished, explorer,
        [&] { explorer->WebBrowser1->load(DrugPage(second, otherSite)); }, Qt::SingleShotConnection);

    explorer->WebBrowser1->load(DrugPage(first, Host()));
    ASSERT_TRUE(WaitHandled(3));
    ASSERT_EQ(texts.size(), 2u);
    EXPECT_EQ(texts[0], startPage);  // unreadable: the page before is handled again
    EXPECT_NE(texts[1].find(second.number), std::string::npos);
    // The pharmacist is told, and the journal keeps the page's address.
    EXPECT_TRUE(explorer->StatusPanel0->text().startsWith(QStringLiteral("Sayfa okunamadı: ")))
        << explorer->StatusPanel0->text().toStdString();
    const QDir journal(explorer->Journal.folder());
    const QStringList unread = journal.entryList({QStringLiteral("*-okunamadi.html")}, QDir::Files);
    ASSERT_EQ(unread.size(), 1);
    QFile kept(journal.filePath(unread[0]));
    ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
    EXPECT_TRUE(kept.readAll().contains(QByteArray::fromStdString(demo::DrugInfoAddress(first.number))));

    // The second prescription is saved with the barcodes of its own drug page.
    ASSERT_TRUE(Completes([&] { Click(QStringLiteral("input[type=submit]")); }));
    EXPECT_EQ(Count("RECETE"), 1);
    EXPECT_EQ(Count("RECHAR"), static_cast<std::int64_t>(second.lines.size()));
}

TEST_F(CaptureRobustnessTest, WindowClosedWhileAPageTextIsAwaitedStoresNothingAndTheNextWindowCaptures) {
    OpenExplorer();
    explorer->PageTextDeadline = std::chrono::milliseconds(500);
    const Prescription p = SeedPrescriptions()[0];
    ASSERT_TRUE(Completes([&] { explorer->WebBrowser1->load(DrugPage(p, Host())); }));
    BusyWhenLoaded(2000);
    const int savesBefore = Saves(p);
    // The saved page has finished; its text is awaited when the window closes.
    QObject::connect(
        Page(), &QWebEnginePage::loadFinished, explorer, [&] { explorer->close(); },
        Qt::SingleShotConnection);
    Click(QStringLiteral("input[type=submit]"));
    ASSERT_TRUE(WaitUntil([&] { return explorer.isNull(); }));
    // Past the closed window's deadline for the text.
    bool deadlinePassed = false;
    QTimer::singleShot(std::chrono::milliseconds(1000), [&] { deadlinePassed = true; });
    ASSERT_TRUE(WaitUntil([&] { return deadlinePassed; }));
    EXPECT_EQ(Saves(p), savesBefore + 1);
    EXPECT_EQ(Count("RECETE"), 0);
    EXPECT_TRUE(notices.empty());

    OpenExplorer();
    SavePrescription(SeedPrescriptions()[1]);
    EXPECT_EQ(Count("RECETE"), 1);
    EXPECT_EQ(notices.size(), 1u);
}

TEST_F(CaptureRobustnessTest, PageThatNeverFinishesLeavesTheWindowWorking) {
    LoopbackServer endless;
    std::mutex mutex;
    std::condition_variable released;
    bool release = false;
    endless.server.Get("/sonsuz", [&](const httplib::Request&, httplib::Response& res) {
        res.set_chunked_content_provider("text/html", [&](size_t, httplib::DataSink& sink) {
            const std::string head = "<html><body><p>Yükleniyor";
            sink.write(head.data(), head.size());
            std::unique_lock lock(mutex);
            released.wait(lock, [&] { return release; });
            sink.done();
            return true;
        });
    });
    endless.start();
    const auto releaseServer = [&] {
        {
            std::lock_guard lock(mutex);
            release = true;
        }
        released.notify_all();
    };

    OpenExplorer();
    QSignalSpy started(Page(), &QWebEnginePage::loadStarted);
    explorer->WebBrowser1->load(QUrl(endless.Address("/sonsuz")));
    ASSERT_TRUE(WaitUntil([&] { return started.count() == 1; }));
    EXPECT_TRUE(explorer->Animate1->isRunning());

    const Prescription p = SeedPrescriptions()[2];
    explorer->WebBrowser1->load(DrugPage(p, Host()));
    ASSERT_TRUE(WaitUntil([&] { return explorer->Capture.MemoStok.count() > 0; }));
    ASSERT_TRUE(Completes([&] { Click(QStringLiteral("input[type=submit]")); }));
    EXPECT_EQ(Count("RECETE"), 1);
    EXPECT_FALSE(explorer->Animate1->isRunning());
    releaseServer();
}

TEST_F(CaptureRobustnessTest, PageOfMegabytesIsHandledWithoutStoppingTheProgram) {
    LoopbackServer big;
    std::string line;
    while (line.size() < 1000) line += "İLAÇ ÖRNEĞİ 500 MG 20 TABLET; ";
    std::string page = "<html><head><meta charset=\"utf-8\"></head><body>";
    for (int row = 0; page.size() < 4'000'000; ++row)
        page += "<p>" + std::to_string(row) + " " + line + "</p>\n";
    page += "</body></html>";
    big.server.Get("/buyuk", [&](const httplib::Request&, httplib::Response& res) {
        res.set_content(page, "text/html; charset=utf-8");
    });
    big.start();
    AlsoApplication(QStringLiteral("127.0.0.1:%1").arg(big.port()));

    // How long the program handles such a page is the benchmark's to measure.
    OpenExplorer();
    ASSERT_TRUE(Completes([&] { explorer->WebBrowser1->load(QUrl(big.Address("/buyuk"))); }));
    EXPECT_GT(explorer->Capture.MemoMain.text().size(), 3'000'000u);

    SavePrescription(SeedPrescriptions()[3]);
    EXPECT_EQ(Count("RECETE"), 1);
    EXPECT_EQ(Count("RECHAR"), static_cast<std::int64_t>(SeedPrescriptions()[3].lines.size()));
}

TEST_F(CaptureRobustnessTest, PageOpeningWindowsWithoutEndGetsNoMoreThanTheLimit) {
    OpenExplorer();
    // window.open gives a window even when the program opens none.
    ASSERT_TRUE(Evaluate(Page(), QStringLiteral("window.tries = 0; setInterval(function () {"
                                                "  tries++; window.open('%1?%2=60000'); }, 5); true")
                                     .arg(QLatin1String(demo::site::kNoticePopupPath),
                                          QLatin1String(demo::site::kDelayField)))
                    .toBool());
    ASSERT_TRUE(WaitUntil(
        [&] { return Evaluate(Page(), QStringLiteral("tries")).toInt() >= TFrmPopup::kMostOpen + 50; }));
    EXPECT_EQ(explorer->findChildren<TFrmPopup*>().size(), TFrmPopup::kMostOpen);
    EXPECT_TRUE(
        explorer->StatusPanel0->text().startsWith(QStringLiteral("Sayfanın istediği pencere açılmadı")))
        << explorer->StatusPanel0->text().toStdString();

    SavePrescription(SeedPrescriptions()[0]);
    EXPECT_EQ(Count("RECETE"), 1);
    CloseExplorer();
    const QWidgetList widgets = QApplication::allWidgets();
    EXPECT_TRUE(std::none_of(widgets.begin(), widgets.end(),
                             [](QWidget* widget) { return qobject_cast<TFrmPopup*>(widget) != nullptr; }));
}

}  // namespace
}  // namespace kavlora::testing
