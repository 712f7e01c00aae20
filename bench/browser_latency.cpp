// capture-latency: from the moment the browser window's saved page has
// finished loading to the moment its capture notice is given, against the
// work a correct capture must finish before it announces, done directly on
// the same page in the same run: the web engine's toHtml, the page text, and
// page capture's readers and store writes (a PageCapture of its own on the
// same database, which has seen the same drug information page). The
// engine answers toHtml more slowly right after a load than later, so the
// baseline's toHtml is asked of a second view the moment it has loaded the
// same page. The difference is what the window adds: its queue, signals and
// event-loop turns. The saved page comes from the demo web application after its drug
// information page, as a pharmacist would reach it.
#include <QApplication>
#include <QWebEnginePage>
#include <QWebEngineView>
#include <algorithm>
#include <chrono>
#include <clocale>
#include <cstdio>
#include <optional>
#include <vector>

#include "BenchTiming.h"
#include "Database.h"
#include "BrowserPage.h"
#include "DemoSite.h"
#include "FrmExplorer.h"
#include "WaitUntil.h"
#include "Messages.h"
#include "PageCapture.h"
#include "PageText.h"
#include "Pages.h"
#include "SiteNames.h"
#include "TempDatabase.h"

namespace {

using kavlora::bench::Clock;
using kavlora::bench::Median;
using kavlora::bench::Milliseconds;
constexpr int kRounds = 41;
constexpr double kGoal = 1.25;
constexpr int kTimeoutMs = 30000;

int Run() {
    // The browser's memory and the capture journal go into a folder of the run.
    const kavlora::testing::TempDir userFolders;
    qputenv("XDG_DATA_HOME", QByteArray::fromStdString((userFolders.path() / "data").string()));
    qputenv("XDG_CACHE_HOME", QByteArray::fromStdString((userFolders.path() / "cache").string()));
    kavlora::testing::TempDatabase store;
    kavlora::Database database;
    database.open(store.params());
    kavlora::Transaction generatorTransaction(database);
    kavlora::Query generator(database, generatorTransaction);
    int boxes = 0;
    kavlora::SetMessageSink([&boxes](const kavlora::MessageRequest& request) {
        ++boxes;
        std::fprintf(stderr, "box: %s\n", request.text.c_str());
        return request.defaultButton;
    });

    kavlora::demo::DemoSite site;
    site.start(0);
    const QString host = QStringLiteral("127.0.0.1:%1").arg(site.port());
    qputenv("KAVLORA_SSK_HOST", host.toUtf8());

    std::optional<Clock::time_point> noticeAt;
    auto* window = new kavlora::TFrmExplorer(database, generator, [&](kavlora::PrescriptionKind, const std::string&, const std::string&) {
        noticeAt = Clock::now();
    });
    window->setPrescriptionKind(0);
    window->show();
    QWebEngineView* view = window->WebBrowser1;
    int loads = 0;
    Clock::time_point loadedAt;
    QObject::connect(view, &QWebEngineView::loadFinished, [&](bool) {
        loadedAt = Clock::now();
        ++loads;
    });

    // The window opens its start page by itself once the event loop runs.
    if (!kavlora::WaitUntil([&] { return loads > 0; }, kTimeoutMs)) return 1;

    // The second view, where the baseline's toHtml is asked as the window asks it.
    QWebEngineView probe;
    probe.setPage(new QWebEnginePage(kavlora::ProgramProfile(), &probe));
    probe.resize(view->size());
    probe.show();
    int directNotices = 0;
    kavlora::PageCapture direct(database, generator,
                                [&](kavlora::PrescriptionKind, const std::string&, const std::string&) { ++directNotices; });
    std::vector<double> latencies;
    std::vector<double> toHtmlTimes;
    std::vector<double> captureTimes;
    std::vector<double> baselines;
    const std::string first = kavlora::demo::SeedPrescriptions().front().number;
    const QUrl drugPage(QStringLiteral("http://%1%2").arg(host, QString::fromStdString(kavlora::demo::DrugInfoAddress(first))));
    for (int round = 0; round < kRounds; ++round) {
        const int before = loads;
        view->load(drugPage);
        if (!kavlora::WaitUntil([&] { return loads > before && window->Capture.MemoStok.count() > 0; }, kTimeoutMs)) return 1;
        // The drug page comes before the saved page on both sides, outside the timing.
        direct.ProcessCompletedPage(window->Capture.MemoStok.text());

        noticeAt.reset();
        view->page()->runJavaScript(QStringLiteral("document.querySelector('form[action=\"%1\"]').submit()")
                                        .arg(QString::fromUtf8(kavlora::demo::site::kSavePath)));
        if (!kavlora::WaitUntil([&] { return noticeAt.has_value(); }, kTimeoutMs)) return 1;
        latencies.push_back(Milliseconds(*noticeAt - loadedAt));

        std::optional<QString> html;
        view->page()->toHtml([&](const QString& text) { html = text; });
        if (!kavlora::WaitUntil([&] { return html.has_value(); }, kTimeoutMs)) return 1;
        Clock::time_point asked;
        std::optional<Clock::time_point> answeredAt;
        QObject::connect(
            probe.page(), &QWebEnginePage::loadFinished, &probe,
            [&] {
                asked = Clock::now();
                probe.page()->toHtml([&](const QString&) { answeredAt = Clock::now(); });
            },
            Qt::SingleShotConnection);
        probe.setHtml(*html, view->url());
        if (!kavlora::WaitUntil([&] { return answeredAt.has_value(); }, kTimeoutMs)) return 1;
        toHtmlTimes.push_back(Milliseconds(*answeredAt - asked));

        // Page text, readers and the store's writes of the same page.
        const int noticesBefore = directNotices;
        const Clock::time_point captureStart = Clock::now();
        direct.ProcessCompletedPage(kavlora::SerializePageText(html->toStdString()));
        captureTimes.push_back(Milliseconds(Clock::now() - captureStart));
        if (directNotices != noticesBefore + 1) return 1;
        baselines.push_back(toHtmlTimes.back() + captureTimes.back());
    }
    window->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    site.stop();
    if (boxes > 0) return 1;

    const double latency = Median(latencies);
    const double baseline = Median(baselines);
    std::printf("capture-latency/ours median: %.2f ms (%d rounds)\n", latency, kRounds);
    std::printf("capture-latency/baseline median: %.2f ms (toHtml %.2f ms, page text, readers and writes %.2f ms)\n",
                baseline, Median(toHtmlTimes), Median(captureTimes));
    std::printf("capture-latency: %.2f (goal <= %.2f)\n", latency / baseline, kGoal);
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    int status = 1;
    {
        QApplication app(argc, argv);
        // scripts/bench.sh reads the goal lines with a decimal point, which
        // the application object's locale (Turkish: a comma) would change.
        std::setlocale(LC_NUMERIC, "C");
        status = Run();
    }
    kavlora::testing::ShutDownEngineAndRemoveItsFolders();
    if (status != 0) std::fprintf(stderr, "capture-latency: the run failed\n");
    return status;
}
