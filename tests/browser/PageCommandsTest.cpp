// The browser window's page commands on the real web engine: print, print
// preview and page setup onto PDF files, save as, view source and find. The
// dialogs are answered by the test; the rest is the real thing.
#include <QAction>
#include <QFile>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPrinter>
#include <QProcess>
#include <algorithm>
#include <atomic>
#include <utility>

#include "BrowserFixture.h"
#include "DemoData.h"
#include "FindBar.h"
#include "LoopbackServer.h"
#include "PagePrinter.h"
#include "Pages.h"
#include "Pixels.h"
#include "TempDatabase.h"

namespace kavlora::testing {
namespace {

/// The first bytes of a file, empty when there is none.
QByteArray Head(const QString& file) {
    QFile f(file);
    // Four bytes are enough to compare with "%PDF". A file that cannot be opened gives an empty
    // array, so the comparison fails in the ordinary way.
    return f.open(QIODevice::ReadOnly) ? f.read(4) : QByteArray();
}

// A file that is missing or cannot be opened reads as empty text, so a test can poll with this
// while the file is still being written. The bytes are taken as UTF-8.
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
        // FindMarksTheMatchesOnThePage searches for a drug of this same first prescription, so the
        // two must be changed together.
        const QUrl page(
            Address(QString::fromStdString(demo::DrugInfoAddress(demo::SeedPrescriptions()[0].number))));
        ASSERT_TRUE(Completes([&] { explorer->WebBrowser1->load(page); }));
    }
};

/// Answers the window's print dialog by printing into `pdf`.
void PrintInto(TFrmExplorer& window, const QString& pdf) {
    // The hook runs later, when a print command asks for a printer, so it keeps its own copy of
    // the path. Returning true stands for a confirmed dialog, false for a cancelled one.
    window.Dialogs.choosePrinter = [pdf](QPrinter& printer, QWidget*) {
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(pdf);
        return true;
    };
}

TEST_F(PageCommandsTest, PrintPrintsThePageWhereTheUserChose) {
    OpenDrugPage();
    PrintInto(*explorer, File("page.pdf"));
    // The spy must exist before the command is triggered, or it could miss the signal. The
    // signal's first argument tells whether printing succeeded.
    QSignalSpy finished(explorer->Printer1, &PagePrinter::printFinished);
    explorer->Yazdir->trigger();
    // Printing goes on after the command returns, so the file may be checked only once
    // printFinished has come.
    EXPECT_TRUE(explorer->Printer1->printing());
    ASSERT_TRUE(finished.wait(kEngineTimeoutMs));
    EXPECT_TRUE(finished.at(0).at(0).toBool());
    EXPECT_EQ(Head(File("page.pdf")), QByteArray("%PDF"));
    EXPECT_FALSE(explorer->Printer1->printing());
}

/// A way the pharmacist prints the page shown into the PDF file `pdf`.
struct PrintPath {
    const char* name;
    // Takes the window as an argument because the cases are created before any test has opened
    // one.
    std::function<void(TFrmExplorer&, const QString& pdf)> print;
};

// GoogleTest finds this overload by the parameter's type and shows the name in its messages;
// otherwise it would print the struct as raw bytes.
void PrintTo(const PrintPath& path, std::ostream* os) { *os << path.name; }

class PrintPathTest : public PageCommandsTest, public ::testing::WithParamInterface<PrintPath> {
protected:
    /// The printed page as poppler's pdftoppm draws it, one pixel a point.
    static QImage PrintedPage(const QString& pdf) {
        const QString stem = pdf + QStringLiteral("-sayfa");
        QProcess draw;
        // With -singlefile pdftoppm draws one page and adds no page number, so the result is
        // exactly the stem plus ".png".
        const QStringList arguments{QStringLiteral("-r"), QStringLiteral("72"), QStringLiteral("-png"),
                                    QStringLiteral("-singlefile"), pdf, stem};
        draw.start(QStringLiteral("pdftoppm"), arguments);
        // ASSERT cannot be used in a function that returns a value. After a failure here the image
        // is null, and the caller's isNull check stops the test.
        EXPECT_TRUE(draw.waitForFinished(30000)) << "pdftoppm (poppler-utils) did not run";
        EXPECT_EQ(draw.exitCode(), 0) << draw.readAllStandardError().toStdString();
        return QImage(stem + QStringLiteral(".png"));
    }

    /// The columns of `page` from the first to the last that are not white.
    static std::pair<int, int> PrintedColumns(const QImage& page) {
        // A page with nothing on it gives {width, -1}, which would pass both margin checks; the
        // test looks for red pixels first and so rules that out.
        int first = page.width(), last = -1;
        for (int y = 0; y < page.height(); ++y)
            for (int x = 0; x < page.width(); ++x) {
                // Lightness runs from 0 to 255. Near-white pixels are skipped, while pure red and
                // pure blue lie at about 127 and count as printed.
                if (QColor(page.pixel(x, y)).lightness() > 240) continue;
                first = std::min(first, x);
                last = std::max(last, x);
            }
        return {first, last};
    }
};

TEST_P(PrintPathTest, WidePageFitsWithinTheMarginsOfThePaper) {
    LoopbackServer pages;
    // The page of a saved prescription wider than any paper: its right end is red.
    pages.server.Get("/genis", [](const httplib::Request&, httplib::Response& res) {
        // The box is 3000 + 100 = 3100 CSS pixels wide, which at 96 to the inch is 2325 points,
        // against 595 for an A4 sheet. Its red end reaches the paper only if the page is scaled
        // down. The button serves the case that prints from within the page.
        res.set_content(
            "<html><body><button onclick=\"window.print()\">Yazdır</button>"
            "<div style=\"width: 3000px; height: 100px; background: #00f; border-right: 100px solid #f00\">"
            "</div></body></html>",
            "text/html; charset=utf-8");
    });
    pages.start();
    OpenExplorer();
    ASSERT_TRUE(Completes([&] { explorer->WebBrowser1->load(QUrl(pages.Address("/genis"))); }));
    const QString pdf = File("genis.pdf");
    QSignalSpy finished(explorer->Printer1, &PagePrinter::printFinished);
    GetParam().print(*explorer, pdf);
    // Counts the signals instead of calling wait(), which sees only those that come after it
    // starts: a preview has already drawn the page when print returns.
    ASSERT_TRUE(WaitUntil([&] { return finished.count() == 1; }));
    EXPECT_TRUE(finished.at(0).at(0).toBool());

    const QImage page = PrintedPage(pdf);
    ASSERT_FALSE(page.isNull());
    EXPECT_GT(RedPixels(page), 0) << "the page's right end was cut off";
    // Nothing in the 10 mm (28.3 points) at either side but a point of the
    // drawing's smoothing.
    const auto [first, last] = PrintedColumns(page);
    // On a sheet 595 pixels wide, for example, print may begin at column 28 and must end by column
    // 567.
    EXPECT_GE(first, 28);
    EXPECT_LE(last, page.width() - 28);
}

INSTANTIATE_TEST_SUITE_P(
    Paths, PrintPathTest,
    ::testing::Values(PrintPath{"PrintCommand",
                                [](TFrmExplorer& window, const QString& pdf) {
                                    PrintInto(window, pdf);
                                    window.Yazdir->trigger();
                                }},
                      PrintPath{"PagesOwnPrintButton",
                                [](TFrmExplorer& window, const QString& pdf) {
                                    PrintInto(window, pdf);
                                    // The click runs the page's window.print(), and that request
                                    // ends at the same printer hook, which must be in place
                                    // beforehand.
                                    Evaluate(window.WebBrowser1->page(),
                                             QStringLiteral("document.querySelector('button').click()"));
                                }},
                      PrintPath{"Preview",
                                [](TFrmExplorer& window, const QString& pdf) {
                                    // Stands in for the preview dialog: it ignores the printer
                                    // offered and has the page painted onto a PDF printer of its
                                    // own. That printer is gone when the hook returns, so paint
                                    // must have finished by then.
                                    window.Dialogs.preview = [pdf](QPrinter&, QWidget*,
                                                                   const std::function<void(QPrinter*)>& paint) {
                                        QPrinter preview;
                                        preview.setOutputFormat(QPrinter::PdfFormat);
                                        preview.setOutputFileName(pdf);
                                        paint(&preview);
                                    };
                                    window.BaskiOnizleme->trigger();
                                }}),
    [](const auto& test) { return std::string(test.param.name); });

TEST_F(PageCommandsTest, PageSetupHoldsForTheNextPrint) {
    OpenDrugPage();
    // Changes the window's printer in place; the test then reads the orientation back through the
    // printer passed to choosePrinter.
    explorer->Dialogs.setUpPage = [](QPrinter& printer, QWidget*) {
        printer.setPageOrientation(QPageLayout::Landscape);
    };
    std::vector<QPageLayout::Orientation> printedAs;
    explorer->Dialogs.choosePrinter = [&](QPrinter& printer, QWidget*) {
        printedAs.push_back(printer.pageLayout().orientation());
        // Cancels each print once the orientation is noted, so no printing starts and there is
        // nothing to wait for.
        return false;
    };
    // One print comes before the page setup and one after it, through two different commands. The
    // first shows that the printer starts in portrait, the second that landscape was kept.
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
    // Makes sure the hook ran; the file check inside it would otherwise be skipped unnoticed.
    EXPECT_EQ(previews, 1);
}

TEST_F(PageCommandsTest, FailedPrintIsReportedInTheErrorBox) {
    OpenDrugPage();
    // The folder does not exist, so the PDF cannot be written and the print has to report failure.
    PrintInto(*explorer, File("no-such-folder/page.pdf"));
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
    // The hook receives the suggested name and the file filter, keeps both for the checks below,
    // and returns the path as if the user had chosen it.
    explorer->Dialogs.chooseSaveFile = [&](QWidget*, const QString& name, const QString& shown) {
        suggested = name;
        filter = shown;
        return file;
    };
    explorer->SaveAsItem->trigger();
    EXPECT_EQ(suggested, explorer->WebBrowser1->title() + QStringLiteral(".htm"));
    EXPECT_EQ(filter, QStringLiteral("HTML (*.htm *.html)"));
    // The page is written after the command returns, so a file that exists may still be
    // incomplete; the closing tag shows that its end has arrived.
    ASSERT_TRUE(WaitUntil([&] { return ReadAll(file).contains(QStringLiteral("</html>")); }));
    // ReadAll decodes UTF-8, so the Turkish heading matches only if the file was saved in that
    // encoding.
    EXPECT_TRUE(ReadAll(file).contains(QStringLiteral("REÇETE İLAÇ BİLGİLERİ")));
}

TEST_F(PageCommandsTest, ViewSourceShowsThePageOnScreenInAWindowOfTheBrowserWindowSendingNothing) {
    LoopbackServer forms;
    // The engine asks for the site's icon by itself, whenever it likes.
    std::atomic<int> answerRequests = 0;
    forms.server.set_logger([&](const httplib::Request& req, const httplib::Response&) {
        // Runs on the server's side, outside the test's thread, which is why the counter is
        // atomic. Only requests for the answer page count.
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
    // Gives the same address a different answer for GET. If the source were fetched again, the
    // text would show this page and the counter would reach 2.
    forms.server.Get("/cevap", [](const httplib::Request&, httplib::Response& res) {
        res.set_content("<html><body><h2>YENİ BİR İSTEK</h2></body></html>", "text/html; charset=utf-8");
    });
    forms.start();
    OpenExplorer();
    ASSERT_TRUE(Completes([&] { explorer->WebBrowser1->load(QUrl(forms.Address("/form"))); }));
    ASSERT_TRUE(Completes([&] { Click(QStringLiteral("input[type=submit]")); }));

    explorer->ViewSourceItem->trigger();
    // Searching among the window's children shows that the source view belongs to it, even though
    // it is a top-level window of its own.
    auto* source = explorer->findChild<QPlainTextEdit*>(QStringLiteral("SourceView"));
    ASSERT_NE(source, nullptr);
    EXPECT_TRUE(source->isWindow());
    EXPECT_TRUE(source->isVisible());
    // The source text arrives some time after the view has opened, so it is waited for.
    EXPECT_TRUE(WaitUntil([&] {
        return source->toPlainText().contains(QStringLiteral("<h2 class=\"baslik\">REÇETE KAYDEDİLDİ</h2>"));
    })) << source->toPlainText().toStdString();
    EXPECT_EQ(answerRequests, 1);
    // QPointer becomes null when its object is destroyed, which shows that closing the browser
    // window also deletes the source view.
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
    // Setting the text is enough to start the search; no Enter is sent. One hit gives "1/1", and a
    // word that is not on the page gives "0/0".
    explorer->FindBar1->text()->setText(QString::fromStdString(drug.name));
    EXPECT_TRUE(WaitUntil([&] { return explorer->FindBar1->matches() == QStringLiteral("1/1"); }));
    explorer->FindBar1->text()->setText(QStringLiteral("xyzzy"));
    EXPECT_TRUE(WaitUntil([&] { return explorer->FindBar1->matches() == QStringLiteral("0/0"); }));
    explorer->FindBar1->Close();
    EXPECT_FALSE(explorer->FindBar1->isVisible());
}

}  // namespace
}  // namespace kavlora::testing
