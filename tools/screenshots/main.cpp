// kavlora-screenshots DIR: draws the main window, the browser window on the
// demo web application (drug page, then the saved page), the capture notice
// and the list of stored prescriptions into PNG files in DIR, offscreen, on a
// fresh database of its own.
#include <QApplication>
#include <QDir>
#include <QEventLoop>
#include <QPixmap>
#include <QTimer>
#include <QWebEnginePage>
#include <QWebEngineView>
#include <cstdio>
#include <filesystem>

#include "Application.h"
#include "Database.h"
#include "DemoSite.h"
#include "FrmExplorer.h"
#include "WaitUntil.h"
#include "FrmMenu.h"
#include "FrmRecInfo.h"
#include "FrmRecListSSK.h"
#include "Messages.h"
#include "Pages.h"
#include "RecordNotice.h"
#include "Schema.h"
#include "SiteNames.h"

namespace {

// Longest wait for each browser step in Draw, 30 seconds; a step that is not done by then ends the
// run with status 1.
constexpr int kTimeoutMs = 30000;

/// Lets the engine paint what it has loaded before the window is drawn.
void Settle(int ms = 500) {
    // A nested event loop keeps paint and network events flowing during the pause; a plain sleep
    // would block them and the picture would show the old state.
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
}

bool Save(QWidget* widget, const QDir& folder, const char* name) {
    const QString path = folder.filePath(QString::fromLatin1(name));
    // The image format follows from the .png ending of the name.
    if (!widget->grab().save(path)) {
        std::fprintf(stderr, "kavlora-screenshots: cannot write %s\n", qPrintable(path));
        return false;
    }
    std::printf("%s\n", qPrintable(path));
    return true;
}

int Draw(const QDir& folder) {
    // The process id in the folder name keeps two runs at the same time from sharing a database.
    const std::filesystem::path databaseFolder =
        std::filesystem::temp_directory_path() / ("kavlora-screenshots-" + std::to_string(QCoreApplication::applicationPid()));
    std::filesystem::create_directories(databaseFolder);
    const std::string database = (databaseFolder / "ECZANE_AKTARIM.FDB").string();
    kavlora::CreateStoreDatabase({database, "SYSDBA", ""});

    kavlora::demo::DemoSite site;
    // Port 0 lets the system pick a free port, so the host can only be put together after start.
    site.start(0);
    const QString host = QStringLiteral("127.0.0.1:%1").arg(site.port());
    qputenv("KAVLORA_SSK_HOST", host.toUtf8());
    kavlora::SetRecordNoticePeriod(std::chrono::minutes(1));  // still showing when drawn

    bool ok = true;
    {
        kavlora::TFrmMenu menu({"", "", database}, {});
        menu.show();
        Settle(200);
        // A failed save makes ok false for good, but the remaining pictures are still drawn.
        ok &= Save(&menu, folder, "main-window.png");

        menu.SSKRecetesiGirClick();
        kavlora::TFrmExplorer* browser = kavlora::TFrmExplorer::Instance();
        if (!browser) return 1;
        browser->resize(1000, 700);
        QWebEngineView* view = browser->WebBrowser1;
        int loads = 0;
        // The start page brings loads to 1 and the drug page to 2, which is why the second wait
        // asks for more than 1.
        QObject::connect(view, &QWebEngineView::loadFinished, [&](bool) { ++loads; });
        if (!kavlora::WaitUntil([&] { return loads > 0; }, kTimeoutMs)) return 1;

        const std::string number = kavlora::demo::SeedPrescriptions().front().number;
        view->load(QUrl(QStringLiteral("http://%1%2").arg(host, QString::fromStdString(kavlora::demo::DrugInfoAddress(number)))));
        // A finished load is not enough: the capture must also hold stock lines before the form is
        // submitted, or the save would have no drugs to go with it.
        if (!kavlora::WaitUntil([&] { return loads > 1 && browser->Capture.MemoStok.count() > 0; }, kTimeoutMs)) return 1;
        Settle();
        ok &= Save(browser, folder, "browser-drug-page.png");

        // The script runs asynchronously, so the wait below looks for its effect, the notice
        // window, and not for a return value.
        view->page()->runJavaScript(QStringLiteral("document.querySelector('form[action=\"%1\"]').submit()")
                                        .arg(QString::fromUtf8(kavlora::demo::site::kSavePath)));
        // The pointer is tested first because there may be no notice window yet; the later wait on
        // HoldsFindings relies on this one having found it.
        if (!kavlora::WaitUntil([] { return kavlora::RecordNoticeWindow() && kavlora::RecordNoticeWindow()->isVisible(); }, kTimeoutMs)) return 1;
        Settle();
        ok &= Save(browser, folder, "browser-saved-page.png");
        ok &= Save(kavlora::RecordNoticeWindow(), folder, "capture-notice.png");

        // The same prescription saved again without its drug page first: stored nothing, told so.
        const std::string other = kavlora::demo::SeedPrescriptions()[1].number;
        // This number is the second seeded prescription's, whose drug page this run never opens,
        // so the script builds a form with just the number field and posts it to the save path.
        view->page()->runJavaScript(
            QStringLiteral("var f = document.createElement('form'); f.method = 'post'; f.action = '%1';"
                           "var n = document.createElement('input'); n.name = '%2'; n.value = '%3';"
                           "f.appendChild(n); document.body.appendChild(f); f.submit();")
                .arg(QString::fromUtf8(kavlora::demo::site::kSavePath),
                     QString::fromUtf8(kavlora::demo::site::kNumberField), QString::fromStdString(other)));
        if (!kavlora::WaitUntil([] { return kavlora::RecordNoticeWindow()->HoldsFindings(); }, kTimeoutMs)) return 1;
        Settle();
        ok &= Save(kavlora::RecordNoticeWindow(), folder, "capture-notice-findings.png");
        browser->close();

        menu.BitBtn1Click();
        kavlora::TFrmRecListSSK* list = kavlora::TFrmRecListSSK::Instance();
        if (!list) return 1;
        Settle(200);
        ok &= Save(list, folder, "prescription-list.png");
        list->close();
    }
    // The notice is a widget outside the menu's block, and widgets must be gone before main
    // destroys the QApplication.
    kavlora::DestroyRecordNotice();
    site.stop();
    std::error_code ignored;
    // With an error code passed in, a folder that cannot be deleted neither throws nor changes the
    // result.
    std::filesystem::remove_all(databaseFolder, ignored);
    return ok ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: kavlora-screenshots DIR\n");
        return 2;
    }
    // A platform already chosen by the caller is kept.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
    // Qt WebEngine needs shared OpenGL contexts, and the attribute only works if set before the
    // QApplication is constructed.
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    // Starts as failure, so a Draw that is left by an exception does not count as success.
    int status = 1;
    {
        QApplication app(argc, argv);
        kavlora::SetUpApplication(app);
        // Answers each message with its default button, since nobody is there to click and an open
        // box would stall the run.
        kavlora::SetMessageSink([](const kavlora::MessageRequest& request) {
            std::fprintf(stderr, "box: %s\n", request.text.c_str());
            return request.defaultButton;
        });
        QDir folder(QString::fromLocal8Bit(argv[1]));
        // Creates DIR itself, with missing parents, as saving a picture does not create folders.
        folder.mkpath(QStringLiteral("."));
        kavlora::Guarded([&] { status = Draw(folder); });
    }
    // Comes after the block, when the application object and the windows made in Draw's inner
    // block are gone.
    kavlora::ShutdownDatabaseClient();
    return status;
}
