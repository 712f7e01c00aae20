// capture-latency: from the moment the browser window's saved page has
// finished loading to the moment its capture notice is given (page HTML from
// the web engine, page text, readers, the store's writes), against the web
// engine's toHtml alone on the same page, in the same run. The saved page
// comes from the demo web application after its drug information page, as a
// pharmacist would reach it.
#include <QApplication>
#include <QWebEnginePage>
#include <QWebEngineView>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <optional>
#include <vector>

#include "BenchTiming.h"
#include "Database.h"
#include "DemoSite.h"
#include "FrmExplorer.h"
#include "WaitUntil.h"
#include "LineBuffer.h"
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
constexpr double kGoal = 2.0;
constexpr int kTimeoutMs = 30000;

int Run() {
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
    auto* window = new kavlora::TFrmExplorer(database, generator, [&](kavlora::PrescriptionKind, const std::string&) {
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

    std::vector<double> latencies;
    std::vector<double> toHtmlTimes;
    std::vector<double> readTimes;
    const std::string first = kavlora::demo::SeedPrescriptions().front().number;
    const QUrl drugPage(QStringLiteral("http://%1%2").arg(host, QString::fromStdString(kavlora::demo::DrugInfoAddress(first))));
    for (int round = 0; round < kRounds; ++round) {
        const int before = loads;
        view->load(drugPage);
        if (!kavlora::WaitUntil([&] { return loads > before && window->Capture.MemoStok.count() > 0; }, kTimeoutMs)) return 1;

        noticeAt.reset();
        view->page()->runJavaScript(QStringLiteral("document.querySelector('form[action=\"%1\"]').submit()")
                                        .arg(QString::fromUtf8(kavlora::demo::site::kSavePath)));
        if (!kavlora::WaitUntil([&] { return noticeAt.has_value(); }, kTimeoutMs)) return 1;
        latencies.push_back(Milliseconds(*noticeAt - loadedAt));

        bool answered = false;
        const Clock::time_point asked = Clock::now();
        Clock::time_point answeredAt;
        QString html;
        view->page()->toHtml([&](const QString& text) {
            answeredAt = Clock::now();
            html = text;
            answered = true;
        });
        if (!kavlora::WaitUntil([&] { return answered; }, kTimeoutMs)) return 1;
        toHtmlTimes.push_back(Milliseconds(answeredAt - asked));

        // What the capture does with the page besides the store's writes.
        const Clock::time_point readStart = Clock::now();
        kavlora::LineBuffer page;
        page.setText(kavlora::SerializePageText(html.toStdString()).value());
        kavlora::ReadSavedHeader(page);
        readTimes.push_back(Milliseconds(Clock::now() - readStart));
    }
    window->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    site.stop();
    if (boxes > 0) return 1;

    const double latency = Median(latencies);
    const double toHtml = Median(toHtmlTimes);
    std::printf("capture-latency/ours median: %.2f ms (%d rounds)\n", latency, kRounds);
    std::printf("capture-latency/baseline (toHtml) median: %.2f ms\n", toHtml);
    std::printf("capture-latency/page text and header of the same page median: %.2f ms\n", Median(readTimes));
    std::printf("capture-latency: %.2f (goal <= %.1f)\n", latency / toHtml, kGoal);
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
        status = Run();
    }
    kavlora::ShutdownDatabaseClient();
    if (status != 0) std::fprintf(stderr, "capture-latency: the run failed\n");
    return status;
}
