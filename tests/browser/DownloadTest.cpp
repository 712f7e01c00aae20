// Files that the web application offers are saved where the pharmacist
// chooses; a download or a "Farklı Kaydet" that fails is shown in the
// standard error box.
#include <QAction>
#include <QFile>

#include "BrowserFixture.h"
#include "DownloadSaver.h"
#include "LoopbackServer.h"
#include "TempDatabase.h"

namespace kavlora::testing {
namespace {

const std::string kReport = "%PDF-1.4\n% Kavlora deneme raporu\n%%EOF\n";

class DownloadTest : public BrowserFixture {
protected:
    LoopbackServer reports;
    TempDir files;
    QStringList suggested;

    void SetUp() override {
        BrowserFixture::SetUp();
        reports.server.Get("/rapor.pdf", [](const httplib::Request&, httplib::Response& res) {
            res.set_header("Content-Disposition", "attachment; filename=\"rapor.pdf\"");
            res.set_content(kReport, "application/pdf");
        });
        reports.start();
        OpenExplorer();
    }

    QString File(const char* name) const { return QString::fromStdString((files.path() / name).string()); }

    /// Answers the save dialog with `file` (empty: the user cancels).
    void Choose(const QString& file) {
        explorer->Dialogs.chooseSaveFile = [this, file](QWidget*, const QString& name, const QString&) {
            suggested.append(name);
            return file;
        };
    }

    /// The page offers the report, as a link the pharmacist follows; waits
    /// until its download has ended.
    void FollowReportLink() {
        QSignalSpy ended(explorer->Downloads, &DownloadSaver::downloadEnded);
        ASSERT_TRUE(Evaluate(Page(), QStringLiteral("var a = document.createElement('a'); a.href = '%1';"
                                                    "document.body.appendChild(a); a.click(); true")
                                         .arg(reports.Address("/rapor.pdf")))
                        .toBool());
        ASSERT_TRUE(WaitUntil([&] { return ended.count() == 1; }));
    }

    /// A file where the folder `name` should be: nothing can be written in
    /// it, not even by root (the engine makes missing folders).
    void BlockFolder(const char* name) {
        QFile blocker(File(name));
        ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    }

    static QByteArray Contents(const QString& file) {
        QFile f(file);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
};

TEST_F(DownloadTest, OfferedFileIsSavedWhereTheUserChooses) {
    Choose(File("nisan-raporu.pdf"));
    FollowReportLink();
    ASSERT_EQ(suggested.size(), 1);
    EXPECT_TRUE(suggested[0].endsWith(QStringLiteral("/rapor.pdf"))) << suggested[0].toStdString();
    EXPECT_EQ(Contents(File("nisan-raporu.pdf")), QByteArray::fromStdString(kReport));
}

TEST_F(DownloadTest, CancelledSaveWritesNothing) {
    Choose(QString());
    FollowReportLink();
    EXPECT_EQ(suggested.size(), 1);
    EXPECT_TRUE(std::filesystem::is_empty(files.path()));
}

TEST_F(DownloadTest, DownloadThatFailsIsShownInTheErrorBox) {
    BlockFolder("klasor");
    Choose(File("klasor/rapor.pdf"));
    FollowReportLink();
    ASSERT_EQ(messages.boxes.size(), 1u);
    EXPECT_EQ(messages.boxes[0].caption, Cp("Kavlora Programı"));
    EXPECT_EQ(messages.boxes[0].icon, MessageIcon::Error);
    EXPECT_EQ(messages.boxes[0].text.rfind(
                  Cp("Dosya kaydedilemedi:\r") + File("klasor/rapor.pdf").toStdString(), 0),
              0u)
        << messages.boxes[0].text;
    messages.boxes.clear();
}

TEST_F(DownloadTest, SaveAsThatCannotBeWrittenIsShownInTheErrorBox) {
    BlockFolder("klasor");
    Choose(File("klasor/recete.htm"));
    QSignalSpy ended(explorer->Downloads, &DownloadSaver::downloadEnded);
    explorer->SaveAsItem->trigger();
    ASSERT_TRUE(WaitUntil([&] { return ended.count() == 1; }));
    ASSERT_EQ(messages.boxes.size(), 1u);
    EXPECT_EQ(messages.boxes[0].icon, MessageIcon::Error);
    EXPECT_NE(messages.boxes[0].text.find(File("klasor/recete.htm").toStdString()), std::string::npos);
    messages.boxes.clear();
}

}  // namespace
}  // namespace kavlora::testing
