// The browser window's page commands on the real web engine: print, print
// preview and page setup onto PDF files, save as, view source and find. The
// dialogs are answered by the test; the rest is the real thing.
#include <QAction>
#include <QFile>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPrinter>
#include <atomic>

#include "BrowserFixture.h"
#include "DemoData.h"
#include "FindBar.h"
#include "LoopbackServer.h"
#include "PagePrinter.h"
#include "Pages.h"
#include "TempDatabase.h"

namespace kavlora::testing {
namespace {

/// The first bytes of a file, empty when there is none.
QByteArray Head(const QString& file) {
    QFile f(file);
    return f.open(QIODevice::ReadOnly) ? f.read(4) : QByteArray();
}

QString ReadAll(const QString& file) {
    QFile f(file);
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
}

class PageCommandsTest : public BrowserFixture {
protected:
    TempDir files;
    QString File(const char* name) const { return QString::fromStdString((files.path() / name).string()); }

    /// Opens the window on a prescription's drug information page.
    void OpenDrugPage() {
        OpenExplorer();
        const QUrl page(
            Address(QString::fromStdString(demo::DrugInfoAddress(demo::SeedPrescriptions()[0].number))));
        ASSERT_TRUE(Completes([&] { explorer->WebBrowser1->load(page); }));
    }

    /// Answers the print dialog by printing into `pdf`.
    void PrintInto(const QString& pdf) {
        explorer->Dialogs.choosePrinter = [pdf](QPrinter& printer, QWidget*) {
            printer.setOutputFormat(QPrinter::PdfFormat);
            printer.setOutputFileName(pdf);
            return true;
        };
    }
};

TEST_F(PageCommandsTest, PrintPrintsThePageWhereTheUserChose) {
    OpenDrugPage();
    PrintInto(File("page.pdf"));
    QSignalSpy finished(explorer->Printer1, &PagePrinter::printFinished);
    explorer->Yazdir->trigger();
    EXPECT_TRUE(explorer->Printer1->printing());
    ASSERT_TRUE(finished.wait(kEngineTimeoutMs));
    EXPECT_TRUE(finished.at(0).at(0).toBool());
    EXPECT_EQ(Head(File("page.pdf")), QByteArray("%PDF"));
    EXPECT_FALSE(explorer->Printer1->printing());
}

TEST_F(PageCommandsTest, PageSetupHoldsForTheNextPrint) {
    OpenDrugPage();
    explorer->Dialogs.setUpPage = [](QPrinter& printer, QWidget*) {
        printer.setPageOrientation(QPageLayout::Landscape);
    };
    std::vector<QPageLayout::Orientation> printedAs;
    explorer->Dialogs.choosePrinter = [&](QPrinter& printer, QWidget*) {
        printedAs.push_back(printer.pageLayout().orientation());
        return false;
    };
    explorer->YazdirClick();
    explorer->SayfaYapisi->trigger();
    explorer->ActionPrint->trigger();
    EXPECT_EQ(printedAs, (std::vector{QPageLayout::Portrait, QPageLayout::Landscape}));
    EXPECT_FALSE(explorer->Printer1->printing());
}

TEST_F(PageCommandsTest, PrintPreviewDrawsThePageBeforeItShows) {
    OpenDrugPage();
    const QString pdf = File("preview.pdf");
    int previews = 0;
    explorer->Dialogs.preview = [&](QPrinter&, QWidget*, const std::function<void(QPrinter*)>& paint) {
        ++previews;
        QPrinter preview;
        preview.setOutputFormat(QPrinter::PdfFormat);
        preview.setOutputFileName(pdf);
        paint(&preview);
        // Drawn by the time paint returns.
        EXPECT_EQ(Head(pdf), QByteArray("%PDF"));
    };
    explorer->BaskiOnizleme->trigger();
    EXPECT_EQ(previews, 1);
}

TEST_F(PageCommandsTest, FailedPrintIsReportedInTheErrorBox) {
    OpenDrugPage();
    PrintInto(File("no-such-folder/page.pdf"));
    QSignalSpy finished(explorer->Printer1, &PagePrinter::printFinished);
    explorer->Yazdir->trigger();
    ASSERT_TRUE(finished.wait(kEngineTimeoutMs));
    EXPECT_FALSE(finished.at(0).at(0).toBool());
    ASSERT_EQ(messages.boxes.size(), 1u);
    EXPECT_EQ(messages.boxes[0].caption, Cp("Kavlora Programı"));
    EXPECT_EQ(messages.boxes[0].text, Cp("Sayfa yazdırılamadı."));
    EXPECT_EQ(messages.boxes[0].icon, MessageIcon::Error);
    messages.boxes.clear();
}

TEST_F(PageCommandsTest, SaveAsWritesThePageToTheChosenFile) {
    OpenDrugPage();
    const QString file = File("recete.htm");
    QString suggested, filter;
    explorer->Dialogs.chooseSaveFile = [&](QWidget*, const QString& name, const QString& shown) {
        suggested = name;
        filter = shown;
        return file;
    };
    explorer->SaveAsItem->trigger();
    EXPECT_EQ(suggested, explorer->WebBrowser1->title() + QStringLiteral(".htm"));
    EXPECT_EQ(filter, QStringLiteral("HTML (*.htm *.html)"));
    ASSERT_TRUE(WaitUntil([&] { return ReadAll(file).contains(QStringLiteral("</html>")); }));
    EXPECT_TRUE(ReadAll(file).contains(QStringLiteral("REÇETE İLAÇ BİLGİLERİ")));
}

TEST_F(PageCommandsTest, ViewSourceShowsThePageOnScreenInAWindowOfTheBrowserWindowSendingNothing) {
    LoopbackServer forms;
    // The engine asks for the site's icon by itself, whenever it likes.
    std::atomic<int> answerRequests = 0;
    forms.server.set_logger([&](const httplib::Request& req, const httplib::Response&) {
        if (req.path == "/cevap") ++answerRequests;
    });
    forms.server.Get("/form", [](const httplib::Request&, httplib::Response& res) {
        res.set_content("<html><body><form method=\"post\" action=\"/cevap\"><input name=\"no\" value=\"1\">"
                        "<input type=\"submit\"></form></body></html>",
                        "text/html; charset=utf-8");
    });
    forms.server.Post("/cevap", [](const httplib::Request&, httplib::Response& res) {
        res.set_content("<html><body><h2 class=\"baslik\">REÇETE KAYDEDİLDİ</h2></body></html>",
                        "text/html; charset=utf-8");
    });
    forms.server.Get("/cevap", [](const httplib::Request&, httplib::Response& res) {
        res.set_content("<html><body><h2>YENİ BİR İSTEK</h2></body></html>", "text/html; charset=utf-8");
    });
    forms.start();
    OpenExplorer();
    ASSERT_TRUE(Completes([&] { explorer->WebBrowser1->load(QUrl(forms.Address("/form"))); }));
    ASSERT_TRUE(Completes([&] { Click(QStringLiteral("input[type=submit]")); }));

    explorer->ViewSourceItem->trigger();
    auto* source = explorer->findChild<QPlainTextEdit*>(QStringLiteral("SourceView"));
    ASSERT_NE(source, nullptr);
    EXPECT_TRUE(source->isWindow());
    EXPECT_TRUE(source->isVisible());
    EXPECT_TRUE(WaitUntil([&] {
        return source->toPlainText().contains(QStringLiteral("<h2 class=\"baslik\">REÇETE KAYDEDİLDİ</h2>"));
    })) << source->toPlainText().toStdString();
    EXPECT_EQ(answerRequests, 1);
    QPointer<QPlainTextEdit> gone(source);
    CloseExplorer();
    EXPECT_TRUE(gone.isNull());
}

TEST_F(PageCommandsTest, FindMarksTheMatchesOnThePage) {
    OpenDrugPage();
    explorer->Bul1->trigger();
    ASSERT_TRUE(explorer->FindBar1->isVisible());
    // A drug's name stands once on its prescription's page.
    const demo::Drug drug = demo::SeedPrescriptions()[0].lines[0].drug;
    explorer->FindBar1->text()->setText(QString::fromStdString(drug.name));
    EXPECT_TRUE(WaitUntil([&] { return explorer->FindBar1->matches() == QStringLiteral("1/1"); }));
    explorer->FindBar1->text()->setText(QStringLiteral("xyzzy"));
    EXPECT_TRUE(WaitUntil([&] { return explorer->FindBar1->matches() == QStringLiteral("0/0"); }));
    explorer->FindBar1->Close();
    EXPECT_FALSE(explorer->FindBar1->isVisible());
}

}  // namespace
}  // namespace kavlora::testing
