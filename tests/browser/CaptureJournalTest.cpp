// The capture journal on a real file system: what it writes, who may read
// it, how many pages it keeps, and that kavlora-replay reads its pages.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QProcess>
#include <sys/stat.h>

#include <QRegularExpression>
#include <algorithm>
#include <fstream>
#include <functional>
#include <numeric>

#include "CaptureJournal.h"
#include "PageText.h"
#include "SmallDisk.h"
#include "TempDatabase.h"
#include "TextCodec.h"

namespace kavlora::testing {
namespace {

const QDateTime kWhen(QDate(2026, 12, 15), QTime(14, 32, 5, 123));
const QUrl kAddress(QStringLiteral("https://eczaci:parola@recete.example.org/eczane/kaydet--son?no=1"));
/// The comment before each page: its address without the sign-in, "--" written out.
const QByteArray kAddressComment("<!-- kavlora-adres: https://recete.example.org/eczane/kaydet%2D%2Dson?no=1 -->\n");

/// A page as the engine's toHtml gives it: UTF-8 text that still declares
/// the character set the server sent it in.
const std::string kPage =
    "<html><head><meta http-equiv=\"Content-Type\" content=\"text/html; charset=windows-1254\"></head>"
    "<body><table><tr><td class=\"printData\">AYŞE IŞIK</td></tr></table>"
    "<h2>REÇETE DEĞİŞİKLİKLERİ KAYDEDİLDİ.</h2></body></html>";

unsigned Mode(const QString& path) {
    struct stat info {};
    EXPECT_EQ(stat(QFile::encodeName(path).constData(), &info), 0) << path.toStdString();
    return info.st_mode & 07777;
}

QByteArray Contents(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

class CaptureJournalTest : public ::testing::Test {
protected:
    TempDir dir;
    QString folder = QString::fromStdString((dir.path() / "veri" / "kayit-gunlugu").string());
    CaptureJournal journal{folder, CaptureJournal::kDefaultDays};

    QStringList Files() const { return QDir(folder).entryList(QDir::Files, QDir::Name); }
};

TEST_F(CaptureJournalTest, PageIsKeptAsTheEngineGaveItForTheOwnerOnly) {
    journal.Keep(kPage, QStringLiteral("kaydedildi"), kWhen, kAddress);
    ASSERT_EQ(Files(), QStringList{QStringLiteral("000001-20261215-143205-123-kaydedildi.html")});
    const QString file = QDir(folder).filePath(Files().first());
    EXPECT_EQ(Contents(file), QByteArray("\xEF\xBB\xBF") + kAddressComment + QByteArray::fromStdString(kPage));
    EXPECT_EQ(Mode(file), 0600u);
    EXPECT_EQ(Mode(folder), 0700u);
}

TEST_F(CaptureJournalTest, FolderMadeBeforeIsClosedToOthers) {
    ASSERT_TRUE(QDir().mkpath(folder));
    ASSERT_EQ(chmod(QFile::encodeName(folder).constData(), 0755), 0);
    journal.Keep(kPage, QStringLiteral("silindi"), kWhen, kAddress);
    EXPECT_EQ(Mode(folder), 0700u);
}

TEST_F(CaptureJournalTest, PagesOfTheSameMillisecondAreAllKept) {
    for (const char* kind : {"kaydedildi", "kaydedildi", "hata"})
        journal.Keep(kPage, QLatin1String(kind), kWhen, kAddress);
    EXPECT_EQ(Files(), (QStringList{QStringLiteral("000001-20261215-143205-123-kaydedildi.html"),
                                    QStringLiteral("000002-20261215-143205-123-kaydedildi.html"),
                                    QStringLiteral("000003-20261215-143205-123-hata.html")}));
}

/// The clock's time when the journal writes its page number `page`.
struct Clock {
    const char* name;
    std::function<QDateTime(int page)> time;
};

void PrintTo(const Clock& clock, std::ostream* os) { *os << clock.name; }

class JournalPruningTest : public CaptureJournalTest, public ::testing::WithParamInterface<Clock> {
protected:
    /// The page written as number `page`.
    static std::string Numbered(int page) { return kPage + "<!-- " + std::to_string(page) + " -->"; }

    /// The numbers of the pages in the journal, in order.
    std::vector<int> KeptPages() const {
        std::vector<int> kept;
        const QRegularExpression number(QStringLiteral("<!-- (\\d+) -->$"));
        for (const QString& name : Files()) {
            const QRegularExpressionMatch match =
                number.match(QString::fromUtf8(Contents(QDir(folder).filePath(name))));
            if (match.hasMatch()) kept.push_back(match.captured(1).toInt());
        }
        std::sort(kept.begin(), kept.end());
        return kept;
    }
};

TEST_P(JournalPruningTest, OnlyTheNewestPagesWrittenAreKept) {
    ASSERT_TRUE(QDir().mkpath(folder));
    QFile note(QDir(folder).filePath(QStringLiteral("notlar.txt")));
    ASSERT_TRUE(note.open(QIODevice::WriteOnly));
    note.close();
    constexpr int kExtra = 3;
    for (int page = 0; page < CaptureJournal::kPages + kExtra; ++page)
        journal.Keep(Numbered(page), QStringLiteral("kaydedildi"), GetParam().time(page), kAddress);
    std::vector<int> newest(CaptureJournal::kPages);
    std::iota(newest.begin(), newest.end(), kExtra);
    EXPECT_EQ(KeptPages(), newest);
    EXPECT_EQ(Files().size(), CaptureJournal::kPages + 1);
    EXPECT_TRUE(Files().contains(QStringLiteral("notlar.txt")));
}

INSTANTIATE_TEST_SUITE_P(
    Clocks, JournalPruningTest,
    ::testing::Values(Clock{"RunningOn", [](int page) { return kWhen.addSecs(page); }},
                      // A clock a month ahead, set right after the first kPages pages.
                      Clock{"SetBack",
                            [](int page) {
                                return page < CaptureJournal::kPages ? kWhen.addDays(30).addSecs(page)
                                                                     : kWhen.addSecs(page);
                            }}),
    [](const auto& test) { return std::string(test.param.name); });

// Health data is kept no longer than support may need it: a quiet pharmacy
// never reaches the count.
TEST_F(CaptureJournalTest, PagesOlderThanTheJournalsDaysGoAndClearRemovesThemAll) {
    journal.Keep(kPage, QStringLiteral("kaydedildi"), kWhen, kAddress);
    journal.Keep(kPage, QStringLiteral("silindi"), kWhen.addDays(29), kAddress);
    EXPECT_EQ(Files().size(), 2);
    journal.Keep(kPage, QStringLiteral("kaydedildi"), kWhen.addDays(31), kAddress);
    EXPECT_EQ(Files(), (QStringList{QStringLiteral("000002-20270113-143205-123-silindi.html"),
                                    QStringLiteral("000003-20270115-143205-123-kaydedildi.html")}));

    const CaptureJournal week(folder, 7);
    week.Keep(kPage, QStringLiteral("silindi"), kWhen.addDays(37), kAddress);
    EXPECT_EQ(Files(), (QStringList{QStringLiteral("000003-20270115-143205-123-kaydedildi.html"),
                                    QStringLiteral("000004-20270121-143205-123-silindi.html")}));

    QFile note(QDir(folder).filePath(QStringLiteral("notlar.txt")));
    ASSERT_TRUE(note.open(QIODevice::WriteOnly));
    note.close();
    journal.Clear();
    EXPECT_EQ(Files(), QStringList{QStringLiteral("notlar.txt")});
}

TEST_F(CaptureJournalTest, PagesOfTheJournalBeforeItCountedAreTheOldest) {
    ASSERT_TRUE(QDir().mkpath(folder));
    const QString uncounted = QStringLiteral("20991231-235959-999-kaydedildi.html");
    QFile page(QDir(folder).filePath(uncounted));
    ASSERT_TRUE(page.open(QIODevice::WriteOnly));
    page.close();
    for (int i = 0; i < CaptureJournal::kPages; ++i) journal.Keep(kPage, QStringLiteral("silindi"), kWhen, kAddress);
    EXPECT_EQ(Files().size(), CaptureJournal::kPages);
    EXPECT_FALSE(Files().contains(uncounted));
}

TEST_F(CaptureJournalTest, FolderThatCannotBeMadeIsAFailureWithItsName) {
    // A file where the folder's parent should be: not even root can write there.
    std::ofstream(dir.path() / "veri") << "dosya";
    try {
        journal.Keep(kPage, QStringLiteral("kaydedildi"), kWhen, kAddress);
        FAIL() << "no failure";
    } catch (const std::runtime_error& error) {
        EXPECT_NE(Cp1254ToUtf8(error.what()).find(folder.toStdString()), std::string::npos) << error.what();
    }
}

TEST_F(CaptureJournalTest, ReplayReadsAPageOfTheJournalAsItIs) {
    journal.Keep(kPage, QStringLiteral("kaydedildi"), kWhen, kAddress);
    QProcess replay;
    replay.start(QStringLiteral(KAVLORA_REPLAY),
                 {QStringLiteral("--page-text"), QDir(folder).filePath(Files().first())});
    ASSERT_TRUE(replay.waitForFinished(30000));
    EXPECT_EQ(replay.exitCode(), 0) << replay.readAllStandardError().toStdString();
    EXPECT_EQ(replay.readAllStandardOutput().toStdString(), Cp1254ToUtf8(SerializePageText(kPage).value()));
}

/// A disk that stops taking the journal's pages, and the cause the user is told.
struct DiskFailure {
    const char* name;
    std::function<void(SmallDisk& disk, const std::string& folder)> fail;
    const char* cause;
};

void PrintTo(const DiskFailure& failure, std::ostream* os) { *os << failure.name; }

class JournalDiskFailureTest : public ::testing::TestWithParam<DiskFailure> {};

TEST_P(JournalDiskFailureTest, FailureNamesItsCause) {
    SmallDisk disk(8);
    if (!disk.unavailable().empty()) GTEST_SKIP() << disk.unavailable();
    const std::string folder = (disk.path() / "kayit-gunlugu").string();
    CaptureJournal journal(QString::fromStdString(folder), CaptureJournal::kDefaultDays);
    journal.Keep(kPage, QStringLiteral("kaydedildi"), kWhen, kAddress);
    GetParam().fail(disk, folder);
    try {
        journal.Keep(kPage, QStringLiteral("kaydedildi"), kWhen.addSecs(1), kAddress);
        FAIL() << "no failure";
    } catch (const std::runtime_error& error) {
        const std::string text = Cp1254ToUtf8(error.what());
        EXPECT_NE(text.find(folder), std::string::npos) << text;
        EXPECT_NE(text.find(GetParam().cause), std::string::npos) << text;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Causes, JournalDiskFailureTest,
    ::testing::Values(DiskFailure{"DiskFull", [](SmallDisk& disk, const std::string&) { disk.fill(); },
                                  "Diskte yer kalmadı."},
                      DiskFailure{"ReadOnlyDisk",
                                  [](SmallDisk& disk, const std::string&) { disk.makeReadOnly(); },
                                  "Disk salt okunur"},
                      // Not even root may change a folder marked immutable.
                      DiskFailure{"FolderClosedToTheUser",
                                  [](SmallDisk&, const std::string& folder) {
                                      ASSERT_EQ(std::system(("chattr +i '" + folder + "'").c_str()), 0);
                                  },
                                  "Bu klasöre yazma izniniz yok."}),
    [](const auto& test) { return std::string(test.param.name); });

}  // namespace
}  // namespace kavlora::testing
