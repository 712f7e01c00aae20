// Captures while the database is away: a dealer's maintenance (gfix -shut)
// between the drug page and the save keeps the capture with its pages and
// tells the pharmacist; once the database is back, the kept captures are
// stored in the order they came, exactly once.
#include <QDir>
#include <QFile>
#include <QLabel>
#include <cstdlib>
#include <filesystem>
#include <sys/stat.h>

#include "BrowserFixture.h"
#include "Conversions.h"
#include "SiteNames.h"
#include "TextCodec.h"

namespace kavlora::testing {
namespace {

namespace fs = std::filesystem;
using demo::Prescription;
using demo::SeedPrescriptions;

class WaitingCaptureTest : public BrowserFixture {
protected:
    void SetUp() override {
        BrowserFixture::SetUp();
        waiting->RetryPeriod = std::chrono::milliseconds(100);
    }

    void TearDown() override {
        if (shut_) Online();
        BrowserFixture::TearDown();
    }

    /// The dealer's maintenance: every attachment is thrown out, new ones refused.
    void Shut() {
        ASSERT_EQ(std::system((Gfix() + "-shut full -force 0 '" + store.name() + "'").c_str()), 0);
        shut_ = true;
    }
    void Online() {
        ASSERT_EQ(std::system((Gfix() + "-online '" + store.name() + "'").c_str()), 0);
        shut_ = false;
    }

    /// Opens the drug page, then the dealer shuts the database down, then the
    /// pharmacist saves.
    void SaveWhileShut(const Prescription& p) {
        ASSERT_TRUE(Completes([&] {
            explorer->WebBrowser1->load(QUrl(Address(QString::fromStdString(demo::DrugInfoAddress(p.number)))));
        }));
        Shut();
        ASSERT_TRUE(Completes([&] { Click(QStringLiteral("input[type=submit]")); }));
    }

    QDir Kept() const { return QDir(QString::fromStdString((keptFolder.path() / "bekleyen").string())); }
    QStringList KeptCaptures() const { return Kept().entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name); }
    QStringList JournalFiles() const {
        return QDir(explorer->Journal.folder()).entryList(QDir::Files, QDir::Name);
    }

    std::string WaitingNotice(const char* what, const Prescription& p, const std::string& number) {
        return Utf8ToCp1254(what + ("\r\rHasta Adı : " + p.patientName) + "\rİşlem No  : " + number +
                            "\rVeritabanı açılınca kaydedilecek.");
    }

    void DeleteOnShownPage(const Prescription& p) {
        ASSERT_TRUE(Completes([&] {
            Click(QStringLiteral("input[name=\"%1%2\"]")
                      .arg(QLatin1String(demo::site::kDeleteButtonPrefix), QString::fromStdString(p.number)));
        }));
    }

    /// ISLEMNO and SIL of every prescription row, in the order stored.
    std::vector<std::string> StoredInOrder() {
        std::vector<std::string> rows;
        auto select = Select("SELECT ISLEMNO, SIL FROM RECETE ORDER BY KAYNO");
        for (Query& r = *select.query; !r.eof(); r.next()) rows.push_back(r.asText("ISLEMNO") + r.asText("SIL"));
        return rows;
    }

private:
    std::string Gfix() const { return FirebirdToolVariables(store.name()) + "gfix -user SYSDBA "; }
    bool shut_ = false;
};

TEST_F(WaitingCaptureTest, SavesWhileTheDatabaseIsShutAreKeptToldAndStoredInOrderOnceItIsBack) {
    const Prescription first = SeedPrescriptions()[0], second = SeedPrescriptions()[1];
    OpenExplorer();
    SaveWhileShut(first);
    SavePrescription(second);  // waits behind the first

    EXPECT_TRUE(messages.boxes.empty());
    ASSERT_EQ(notices.size(), 2u);
    EXPECT_EQ(notices[0], WaitingNotice("Reçete bekletiliyor", first, first.transaction.substr(11)));
    EXPECT_EQ(notices[1], WaitingNotice("Reçete bekletiliyor", second, second.transaction.substr(11)));
    EXPECT_TRUE(explorer->StatusPanelWaiting->isVisible());
    EXPECT_EQ(explorer->StatusPanelWaiting->text(), QStringLiteral("Bekleyen reçete: 2"));
    EXPECT_TRUE(explorer->StatusPanel1->text().endsWith(QStringLiteral("Reçete bekletiliyor — ") +
                                                        QString::fromStdString(second.patientName)))
        << explorer->StatusPanel1->text().toStdString();
    ASSERT_EQ(KeptCaptures().size(), 2);
    // Patients' data: only the user may open the folder.
    struct stat folder {};
    ASSERT_EQ(stat(QFile::encodeName(Kept().path()).constData(), &folder), 0);
    EXPECT_EQ(folder.st_mode & 0777, 0700u);
    EXPECT_EQ(QDir(Kept().filePath(KeptCaptures()[0])).entryList(QDir::Files, QDir::Name),
              (QStringList{QStringLiteral("1-ilac.html"), QStringLiteral("2-kaydedildi.html")}));
    // Support finds the pages of a capture that waits in the journal too.
    const QStringList journal = JournalFiles();
    ASSERT_EQ(journal.size(), 4) << journal.join(QLatin1Char(' ')).toStdString();
    EXPECT_TRUE(journal[0].endsWith(QStringLiteral("-bekletildi-ilac.html")));
    EXPECT_TRUE(journal[1].endsWith(QStringLiteral("-bekletildi.html")));

    Online();
    ASSERT_TRUE(WaitUntil([&] { return waiting->count() == 0; }));
    EXPECT_EQ(StoredInOrder(), (std::vector<std::string>{first.transaction.substr(11) + "H",
                                                          second.transaction.substr(11) + "H"}));
    EXPECT_EQ(Count("RECHAR"), static_cast<std::int64_t>(first.lines.size() + second.lines.size()));
    ASSERT_EQ(notices.size(), 4u);
    EXPECT_EQ(notices[2].rfind(Utf8ToCp1254("Reçete Kaydedildi\r\rHasta Adı : " + first.patientName), 0), 0u);
    EXPECT_EQ(notices[3].rfind(Utf8ToCp1254("Reçete Kaydedildi\r\rHasta Adı : " + second.patientName), 0), 0u);
    EXPECT_FALSE(explorer->StatusPanelWaiting->isVisible());
    EXPECT_TRUE(KeptCaptures().isEmpty());

    // Tried again, nothing is stored twice; a new save is stored at once.
    EXPECT_TRUE(waiting->StoreWaiting());
    SavePrescription(SeedPrescriptions()[2]);
    EXPECT_EQ(StoredInOrder().size(), 3u);
    EXPECT_EQ(notices.size(), 5u);
}

// A deletion made from the list while the database is shut, and the next one
// made from the deletion page it led to: each is found in the list it was
// made from, when stored later.
TEST_F(WaitingCaptureTest, DeletionsWhileTheDatabaseIsShutAreStoredOnceItIsBack) {
    const Prescription deleted[] = {SeedPrescriptions()[2], SeedPrescriptions()[0]};
    OpenExplorer();
    ASSERT_TRUE(Completes(
        [&] { Click(QStringLiteral("a[href=\"%1\"]").arg(QLatin1String(demo::site::kListPath))); }));
    Shut();
    for (const Prescription& p : deleted) DeleteOnShownPage(p);
    ASSERT_EQ(notices.size(), 2u);
    EXPECT_EQ(notices[1], WaitingNotice("Silinen reçete bekletiliyor", deleted[1], deleted[1].number));
    ASSERT_EQ(KeptCaptures().size(), 2);

    Online();
    ASSERT_TRUE(WaitUntil([&] { return waiting->count() == 0; }));
    EXPECT_EQ(StoredInOrder(), (std::vector<std::string>{deleted[0].number + "E", deleted[1].number + "E"}));
    ASSERT_EQ(notices.size(), 4u);
    EXPECT_EQ(notices[3], Utf8ToCp1254("Reçete Silindi\r\rHasta Adı : " + deleted[1].patientName +
                                       "\rReç.Tarihi: " + deleted[1].date + "\rİşlem No  : " + deleted[1].number));
}

// The program stopped after storing a kept capture and before forgetting it,
// or the pharmacist saved the prescription again herself: it is not stored twice.
TEST_F(WaitingCaptureTest, AKeptCaptureTheDatabaseAlreadyHoldsIsNotStoredAgain) {
    const Prescription p = SeedPrescriptions()[0];
    OpenExplorer();
    SaveWhileShut(p);
    ASSERT_EQ(KeptCaptures().size(), 1);
    const fs::path kept = keptFolder.path() / "bekleyen" / KeptCaptures()[0].toStdString();
    const fs::path copy = keptFolder.path() / "kopya";
    fs::copy(kept, copy);

    Online();
    ASSERT_TRUE(WaitUntil([&] { return waiting->count() == 0; }));
    ASSERT_EQ(Count("RECETE"), 1);
    CloseExplorer();
    waiting.reset();

    // The next start finds it kept still.
    fs::rename(copy, kept);
    waiting = MakeWaiting();
    EXPECT_TRUE(waiting->StoreWaiting());
    EXPECT_EQ(Count("RECETE"), 1);
    EXPECT_EQ(Count("RECHAR"), static_cast<std::int64_t>(p.lines.size()));
    ASSERT_EQ(notices.size(), 3u);
    EXPECT_EQ(notices[2], Utf8ToCp1254("Reçete Zaten Kaydedilmişti\r\rHasta Adı : " + p.patientName +
                                       "\rReç.Tarihi: " + p.date + "\rİşlem No  : " + p.transaction.substr(11)));
    EXPECT_TRUE(KeptCaptures().isEmpty());
}

// A kept capture the database refuses by its own rules (a trigger) will not
// pass by waiting: the pharmacist is told what to do, and support finds its
// pages in the journal.
TEST_F(WaitingCaptureTest, AKeptCaptureRefusedByTheDatabaseIsToldAndItsPagesGoToTheJournal) {
    waiting->RetryPeriod = std::chrono::hours(1);
    const Prescription p = SeedPrescriptions()[0];
    OpenExplorer();
    SaveWhileShut(p);
    Online();
    Execute("CREATE EXCEPTION KAPALI 'Deneme: kayit kapali'");
    Execute("CREATE TRIGGER RECETE_KAPALI FOR RECETE BEFORE INSERT POSITION 99 AS BEGIN EXCEPTION KAPALI; END");

    EXPECT_TRUE(waiting->StoreWaiting());
    ASSERT_EQ(messages.boxes.size(), 1u);
    const std::string box = messages.boxes[0].text;
    messages.boxes.clear();
    EXPECT_EQ(box.rfind(Utf8ToCp1254("Reçete Kaydedilemedi\rHasta Adı : " + p.patientName + "\rİşlem No  : " +
                                     p.transaction.substr(11) +
                                     "\rHiçbir bilgisi kaydedilmedi.\rYapılacak: bayiniz sorunu giderdikten sonra "
                                     "reçetenin değişikliklerini yeniden kaydedin.\r"),
                        0),
              0u)
        << box;
    EXPECT_NE(box.find("Deneme: kayit kapali"), std::string::npos) << box;
    EXPECT_EQ(Count("RECETE"), 0);
    EXPECT_TRUE(KeptCaptures().isEmpty());
    const QStringList journal = JournalFiles();
    ASSERT_GE(journal.size(), 2);
    EXPECT_TRUE(journal[journal.size() - 2].endsWith(QStringLiteral("-hata-ilac.html")));
    EXPECT_TRUE(journal.back().endsWith(QStringLiteral("-hata-kaydedildi.html")));
}

// With nowhere to keep it either, the capture is told as failed, as before.
TEST_F(WaitingCaptureTest, ACaptureThatCannotBeKeptIsToldAsNotStored) {
    QFile blocker(Kept().path());
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));  // a file where the folder should be
    blocker.close();
    const Prescription p = SeedPrescriptions()[0];
    OpenExplorer();
    SaveWhileShut(p);
    ASSERT_EQ(messages.boxes.size(), 1u);
    const std::string box = messages.boxes[0].text;
    messages.boxes.clear();
    EXPECT_EQ(box.rfind(Utf8ToCp1254("Reçete Kaydedilemedi\rHasta Adı : " + p.patientName), 0), 0u) << box;
    EXPECT_NE(box.find(Utf8ToCp1254("Hiçbir bilgisi kaydedilmedi.\rVeritabanı bakım için kapatılmış.\r"
                                    "Bekletilecek reçete diske yazılamadı")),
              std::string::npos)
        << box;
    EXPECT_TRUE(notices.empty());
    EXPECT_EQ(waiting->count(), 0);
    EXPECT_TRUE(JournalFiles().back().endsWith(QStringLiteral("-hata.html")));
}

}  // namespace
}  // namespace kavlora::testing
