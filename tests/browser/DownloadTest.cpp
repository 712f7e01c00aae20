// Files that the web application offers are saved where the pharmacist
// chooses; a download or a "Farklı Kaydet" that fails is shown in the
// standard error box.
#include <QAction>
#include <QFile>
#include <functional>
#include <optional>

#include "BrowserFixture.h"
#include "DownloadSaver.h"
#include "LoopbackServer.h"
#include "SmallDisk.h"
#include "TempDatabase.h"

namespace kavlora::testing {
namespace {

const std::string kReport = "%PDF-1.4\n% Kavlora deneme raporu\n%%EOF\n";

class DownloadTest : public BrowserFixture {
public:
    LoopbackServer reports;
    TempDir files;
    /// A disk of the test's own, for folders on a disk that takes nothing.
    std::optional<SmallDisk> disk;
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

/// A folder that the download cannot be written into, made by `make` (which
/// gives the folder, or nothing when the machine cannot make it), and the
/// cause the user is told.
struct UnwritableFolder {
    const char* name;
    std::function<std::optional<QString>(DownloadTest&)> make;
    const char* cause;
};

void PrintTo(const UnwritableFolder& folder, std::ostream* os) { *os << folder.name; }

class UnwritableFolderTest : public DownloadTest, public ::testing::WithParamInterface<UnwritableFolder> {};

TEST_P(UnwritableFolderTest, DownloadThatFailsIsShownInTheErrorBox) {
    const std::optional<QString> folder = GetParam().make(*this);
    if (!folder) GTEST_SKIP() << disk->unavailable();
    const QString file = *folder + QStringLiteral("/rapor.pdf");
    Choose(file);
    FollowReportLink();
    ASSERT_EQ(messages.boxes.size(), 1u);
    EXPECT_EQ(messages.boxes[0].caption, Cp("Kavlora Programı"));
    EXPECT_EQ(messages.boxes[0].icon, MessageIcon::Error);
    EXPECT_EQ(messages.boxes[0].text,
              Cp("Dosya kaydedilemedi:\r") + file.toStdString() + "\r" + Cp(GetParam().cause));
    messages.boxes.clear();
}

INSTANTIATE_TEST_SUITE_P(
    Folders, UnwritableFolderTest,
    ::testing::Values(UnwritableFolder{"BlockedByAFile",
                                       [](DownloadTest& test) -> std::optional<QString> {
                                           test.BlockFolder("klasor");
                                           return test.File("klasor");
                                       },
                                       "Dosya yazılamadı."},
                      UnwritableFolder{"OnAReadOnlyDisk",
                                       [](DownloadTest& test) -> std::optional<QString> {
                                           test.disk.emplace(8);
                                           if (!test.disk->unavailable().empty()) return std::nullopt;
                                           test.disk->makeReadOnly();
                                           return QString::fromStdString(test.disk->path().string());
                                       },
                                       "Bu klasöre yazılamıyor: yazma izniniz yok ya da disk salt okunur."}),
    [](const auto& test) { return std::string(test.param.name); });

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
