// What the browser window keeps of its captures: the capture journal (pages
// stored from, pages a capture failed on) that kavlora-replay reads as they
// are, and the last capture in the status bar.
#include <QAction>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QProcess>
#include <QRegularExpression>
#include <QSettings>
#include <fstream>
#include <sys/stat.h>

#include "BrowserFixture.h"
#include "Conversions.h"
#include "Edition.h"
#include "LineBuffer.h"
#include "SiteNames.h"
#include "TextCodec.h"

namespace kavlora::testing {
namespace {

using demo::Prescription;
using demo::SeedPrescriptions;

// Drives the browser window through the demo site's pages and checks what each capture leaves
// behind: files in the journal folder, the last capture in the status bar, rows in the database,
// notices and message boxes. A test opens the window, saves or deletes a prescription, then reads
// the folder through JournalFiles. The result of a capture is told by the ending of the file name.
// Journal asks the window for its folder, so it needs an open one.
class CaptureRecordTest : public BrowserFixture {
protected:
    QDir Journal() const { return QDir(explorer->Journal.folder()); }
    // Sorted by name, which the tests take for the order of capture when they index the list.
    QStringList JournalFiles() const { return Journal().entryList(QDir::Files, QDir::Name); }

    /// The page's HTML as the engine gives it now.
    std::string PageHtml() {
        // toHtml answers later, through the callback. The holder is shared so that an answer
        // arriving after the wait has given up still finds it alive, and the optional tells an
        // empty page from no answer yet.
        auto html = std::make_shared<std::optional<QString>>();
        Page()->toHtml([html](const QString& text) { *html = text; });
        EXPECT_TRUE(WaitUntil([&] { return html->has_value(); }));
        return html->value_or(QString()).toStdString();
    }

    /// The page text kavlora-replay reads from a file, in UTF-8.
    static std::string ReplayedPageText(const QString& file) {
        QProcess replay;
        replay.start(QStringLiteral(KAVLORA_REPLAY), {QStringLiteral("--page-text"), file});
        // EXPECT rather than ASSERT, since ASSERT returns without a value and does not compile in
        // a function that returns a string.
        EXPECT_TRUE(replay.waitForFinished(30000));
        EXPECT_EQ(replay.exitCode(), 0);
        return replay.readAllStandardOutput().toStdString();
    }

    /// Every insert into RECETE fails from now on.
    void RefuseSaves() {
        // The trigger's body names the exception, so the exception has to come first.
        for (const char* ddl : {"CREATE EXCEPTION KAPALI 'Deneme: kayit kapali'",
                                "CREATE TRIGGER RECETE_KAPALI FOR RECETE BEFORE INSERT POSITION 99 AS "
                                "BEGIN EXCEPTION KAPALI; END"}) {
            // One transaction for each statement, so that the exception is committed by the time
            // the trigger is created.
            Transaction transaction(db);
            transaction.start();
            Query query(db, transaction);
            query.setSql(ddl);
            query.execSql();
            transaction.commit();
        }
    }

    // Goes by way of the list because the delete buttons are there; the current page must link to
    // it. A button's name is a fixed prefix followed by the prescription number, which is how the
    // right one is found.
    void DeleteFromTheList(const Prescription& p) {
        ASSERT_TRUE(Completes(
            [&] { Click(QStringLiteral("a[href=\"%1\"]").arg(QLatin1String(demo::site::kListPath))); }));
        ASSERT_TRUE(Completes([&] {
            Click(QStringLiteral("input[name=\"%1%2\"]")
                      .arg(QLatin1String(demo::site::kDeleteButtonPrefix), QString::fromStdString(p.number)));
        }));
    }
};

/// "HH:mm " followed by `rest`, at a time between `before` and now.
void ExpectLastCapture(const QString& shown, const QTime& before, const QString& rest) {
    const QRegularExpressionMatch time =
        QRegularExpression(QStringLiteral("^(\\d\\d):(\\d\\d) ")).match(shown);
    ASSERT_TRUE(time.hasMatch()) << shown.toStdString();
    const QTime at(time.captured(1).toInt(), time.captured(2).toInt());
    // The shown time has no seconds, so those of `before` are dropped too. Otherwise a capture at
    // 14:32:50, shown as 14:32, would seem earlier than a start at 14:32:40.
    EXPECT_GE(at, QTime(before.hour(), before.minute()));
    EXPECT_LE(at, QTime::currentTime());
    // "14:32 " takes six characters, so the rest begins at index 6.
    EXPECT_EQ(shown.mid(6), rest);
}

TEST_F(CaptureRecordTest, SavedChangedAndDeletionPagesAreJournaledAsTheEngineGaveThemAndShownInTheStatusBar) {
    const QTime before = QTime::currentTime();
    const Prescription saved = SeedPrescriptions()[0], deleted = SeedPrescriptions()[2];
    const QString savedLine = QStringLiteral("Reçete Kaydedildi — %1, %2 ilaç")
                                  .arg(QString::fromStdString(saved.patientName))
                                  .arg(saved.lines.size());
    OpenExplorer();
    SavePrescription(saved);
    // Text and HTML are taken now, while the window still shows the first saved page; they are
    // compared with the first journal file at the end.
    const std::string savedText = explorer->Capture.MemoMain.text();
    const std::string savedHtml = PageHtml();
    ExpectLastCapture(explorer->StatusPanel1->text(), before, savedLine);
    SavePrescription(saved);  // the web application's page of saved changes
    // A changed prescription reads the same as a new one here; the journal's file names are what
    // tells them apart.
    ExpectLastCapture(explorer->StatusPanel1->text(), before, savedLine);

    DeleteFromTheList(deleted);
    ExpectLastCapture(explorer->StatusPanel1->text(), before,
                      QStringLiteral("Reçete Silindi — ") + QString::fromStdString(deleted.patientName));

    // The start, drug and list pages are not kept.
    const QStringList files = JournalFiles();
    // ASSERT, because the indexes below would run past the end of a shorter list.
    ASSERT_EQ(files.size(), 3);
    EXPECT_TRUE(files[0].endsWith(QStringLiteral("-kaydedildi.html"))) << files[0].toStdString();
    EXPECT_TRUE(files[1].endsWith(QStringLiteral("-degisiklik-kaydedildi.html"))) << files[1].toStdString();
    EXPECT_TRUE(files[2].endsWith(QStringLiteral("-silindi.html"))) << files[2].toStdString();
    QFile first(Journal().filePath(files[0]));
    ASSERT_TRUE(first.open(QIODevice::ReadOnly));
    const QByteArray kept = first.readAll();
    // The marker is five bytes long, so this is the first byte after the address comment. Without
    // a marker it would be -1 + 5 = 4, still inside the header, and the comparison of the page
    // would fail.
    const qsizetype commentEnd = kept.indexOf(" -->\n") + 5;
    EXPECT_TRUE(kept.startsWith("\xEF\xBB\xBF<!-- kavlora-adres: " + Address(QStringLiteral("/")).toUtf8()))
        << kept.left(200).toStdString();
    EXPECT_EQ(kept.mid(commentEnd), QByteArray::fromStdString(savedHtml));
    // Support sees the page as the readers saw it.
    LineBuffer replayed;
    // The tool writes UTF-8 while the window's text is in code page 1254, so the output is
    // converted before the two are compared.
    replayed.setText(Utf8ToCp1254(ReplayedPageText(first.fileName())));
    EXPECT_EQ(replayed.text(), savedText);
    // The mask picks the read and write bits of group and others, and none of them may be set. The
    // owner's own bits do not matter here.
    EXPECT_EQ(
        first.permissions() & (QFile::ReadGroup | QFile::ReadOther | QFile::WriteGroup | QFile::WriteOther),
        QFile::Permissions());
}

// A saved page that stored nothing, because no drug page came before it, is
// kept apart for support.
TEST_F(CaptureRecordTest, SavedPageWithFindingsIsJournaledAsAWarning) {
    const Prescription p = SeedPrescriptions()[1];
    OpenExplorer();
    ASSERT_TRUE(Completes([&] {
        // Builds a form in the start page and posts the number straight to the save address, so
        // the saved page arrives with no drug page before it. The closing `true` gives the script
        // a plain value to return.
        Evaluate(Page(), QStringLiteral("var f = document.createElement('form'); f.method = 'post'; f.action = '%1';"
                                        "var n = document.createElement('input'); n.name = '%2'; n.value = '%3';"
                                        "f.appendChild(n); document.body.appendChild(f); f.submit(); true")
                             .arg(QLatin1String(demo::site::kSavePath), QLatin1String(demo::site::kNumberField),
                                  QString::fromStdString(p.number)));
    }));
    EXPECT_EQ(Count("RECETE"), 0);
    // Storing nothing is not silent: the pharmacist still gets one notice, with a heading of its
    // own.
    ASSERT_EQ(notices.size(), 1u);
    EXPECT_NE(notices[0].find(Cp("Reçete Aktarılmadı")), std::string::npos) << notices[0];
    const QStringList files = JournalFiles();
    ASSERT_EQ(files.size(), 1);
    EXPECT_TRUE(files[0].endsWith(QStringLiteral("-kaydedildi-uyari.html"))) << files[0].toStdString();
}

TEST_F(CaptureRecordTest, PageOfACaptureThatFailedIsJournaled) {
    // Refusing the insert in the database lets the pages load as usual, so the capture fails only
    // when it stores.
    RefuseSaves();
    OpenExplorer();
    SavePrescription(SeedPrescriptions()[1]);
    ASSERT_EQ(messages.boxes.size(), 1u);
    EXPECT_NE(messages.boxes[0].text.find(Cp("Reçete Kaydedilemedi")), std::string::npos);
    messages.boxes.clear();
    EXPECT_EQ(Count("RECETE"), 0);
    // The drug page it was saved with comes first, for support to replay both.
    const QStringList files = JournalFiles();
    ASSERT_EQ(files.size(), 2) << files.join(QLatin1Char(' ')).toStdString();
    // Even if both names began alike the drug page would sort first, because '-' comes before '.'
    // in "-hata-ilac.html" and "-hata.html".
    EXPECT_TRUE(files[0].endsWith(QStringLiteral("-hata-ilac.html"))) << files[0].toStdString();
    EXPECT_TRUE(files[1].endsWith(QStringLiteral("-hata.html"))) << files[1].toStdString();
    // No earlier capture filled the line in this window, and a failed one must not.
    EXPECT_TRUE(explorer->StatusPanel1->text().isEmpty());
}

TEST_F(CaptureRecordTest, PageWithoutTextAfterASavedPageIsNotJournaled) {
    OpenExplorer();
    SavePrescription(SeedPrescriptions()[0]);
    // A frameset has no text of its own: capture handles the saved page's text again.
    const QString frameset =
        QStringLiteral("<html><frameset cols=\"50%,50%\"><frame src=\"%1\"><frame src=\"%2\"></frameset></html>")
            .arg(QLatin1String(demo::site::kListPath), QLatin1String(demo::site::kEntryPath));
    // The base address lets the relative frame paths resolve to the demo site.
    ASSERT_TRUE(
        Completes([&] { explorer->WebBrowser1->setHtml(frameset, QUrl(Address(QStringLiteral("/")))); }));
    const QStringList files = JournalFiles();
    // Still the one file from the save: handling the same text again must add neither a page here
    // nor a row in RECETE below.
    ASSERT_EQ(files.size(), 1) << files.join(QLatin1Char(' ')).toStdString();
    EXPECT_TRUE(files[0].endsWith(QStringLiteral("-kaydedildi.html"))) << files[0].toStdString();
    EXPECT_EQ(Count("RECETE"), 1);
}

// The pharmacist never finds the demo's prescriptions in the program's
// journal, nor the program's settings changed by the demo.
TEST_F(CaptureRecordTest, TheDemoKeepsItsJournalAndWindowPlaceApartFromTheProgram) {
    const QDir data(qEnvironmentVariable("XDG_DATA_HOME"));
    const QDir programJournal(data.filePath(QStringLiteral("Kavlora/kayit-gunlugu")));
    // A snapshot to compare with at the end, so pages already in the folder do not disturb the
    // test.
    const QStringList programPages = programJournal.entryList(QDir::Files);
    const auto placement = [](const QString& settings) {
        return QSettings(QSettings::UserScope, settings, settings).value(QStringLiteral("FrmExplorer/Placement"));
    };
    const QVariant programPlacement = placement(QStringLiteral("Kavlora"));
    // The destructor restores the program's name on every way out, also when an ASSERT returns
    // early. Without it later tests in this process would run under the demo's name.
    struct ProgramAgain {
        ~ProgramAgain() { NameApplication(Edition::Program); }
    } programAgain;
    // Comes before OpenExplorer, so that the window is created under the demo's name.
    NameApplication(Edition::Demo);

    OpenExplorer();
    SavePrescription(SeedPrescriptions()[0]);
    EXPECT_EQ(QDir::cleanPath(explorer->Journal.folder()),
              data.filePath(QStringLiteral("Kavlora Deneme/kayit-gunlugu")));
    ASSERT_EQ(JournalFiles().size(), 1);
    EXPECT_TRUE(JournalFiles()[0].endsWith(QStringLiteral("-kaydedildi.html")));
    // Closed before the settings are compared, so that what the window writes while closing is
    // included.
    CloseExplorer();

    EXPECT_EQ(programJournal.entryList(QDir::Files), programPages);
    EXPECT_EQ(placement(QStringLiteral("Kavlora")), programPlacement);
    // Shows that a placement was written at all; without this, the unchanged program value above
    // would prove little.
    EXPECT_FALSE(placement(QStringLiteral("Kavlora Deneme")).isNull());
}

TEST_F(CaptureRecordTest, JournalThatCannotBeWrittenIsReportedOnceAndCaptureGoesOn) {
    OpenExplorer();
    // A file where the journal's folder should be.
    ASSERT_TRUE(QDir().mkpath(QFileInfo(explorer->Journal.folder()).path()));
    // A folder cannot be made where a file has the name, and unlike withdrawn permissions this
    // holds for a privileged user too. The temporary stream closes at the end of the statement, so
    // the file is complete before the first save.
    std::ofstream(explorer->Journal.folder().toStdString()) << "dosya";

    SavePrescription(SeedPrescriptions()[0]);
    SavePrescription(SeedPrescriptions()[1]);
    EXPECT_EQ(Count("RECETE"), 2);
    EXPECT_EQ(notices.size(), 2u);
    // Two captures could not be journaled, yet there is one box: the second failure must stay
    // quiet.
    ASSERT_EQ(messages.boxes.size(), 1u);
    EXPECT_EQ(messages.boxes[0].icon, MessageIcon::Error);
    EXPECT_NE(Cp1254ToUtf8(messages.boxes[0].text).find(explorer->Journal.folder().toStdString()),
              std::string::npos)
        << messages.boxes[0].text;
    messages.boxes.clear();
}

TEST_F(CaptureRecordTest, MenuItemEmptiesTheJournalOnceThePharmacistAgrees) {
    OpenExplorer();
    SavePrescription(SeedPrescriptions()[0]);
    ASSERT_EQ(JournalFiles().size(), 1);
    {
        // Lives only in this block, so the answer No is gone before the recorder that answers Yes
        // is made.
        MessageRecorder no(MessageResult::No, false);
        explorer->KayitGunluguTemizle->trigger();
        ASSERT_EQ(no.boxes.size(), 1u);
        EXPECT_EQ(no.boxes[0].icon, MessageIcon::Question);
        // With No as the default, pressing Enter by habit deletes nothing.
        EXPECT_EQ(no.boxes[0].defaultButton, MessageResult::No);
        // rfind from position 0 can match only at the very start, so the text must begin with the
        // question, whatever follows it.
        EXPECT_EQ(Cp1254ToUtf8(no.boxes[0].text).rfind("Kayıt günlüğündeki bütün sayfalar silinsin mi?", 0), 0u);
    }
    EXPECT_EQ(JournalFiles().size(), 1);
    MessageRecorder yes(MessageResult::Yes, false);
    explorer->KayitGunluguTemizle->trigger();
    EXPECT_TRUE(JournalFiles().isEmpty());
    EXPECT_EQ(explorer->StatusPanel0->text(), QStringLiteral("Kayıt günlüğü temizlendi."));
}

TEST_F(CaptureRecordTest, MenuItemOpensTheJournalsFolder) {
    OpenExplorer();
    QList<QUrl> opened;
    // Takes the desktop's place: it notes the address and reports success, so no file manager
    // opens during the test.
    explorer->OpenFolder = [&](const QUrl& url) {
        opened.append(url);
        return true;
    };
    explorer->KayitGunlugu->trigger();
    ASSERT_EQ(opened, QList<QUrl>{QUrl::fromLocalFile(explorer->Journal.folder())});
    // The word struct is needed because stat is also the name of the function called next.
    struct stat info {};
    ASSERT_EQ(stat(QFile::encodeName(explorer->Journal.folder()).constData(), &info), 0);
    // The mask 07777 removes the file type and leaves the permission bits; 0700 gives access to
    // the owner alone. Nothing was saved in this test, so the folder has to exist without a
    // journaled page.
    EXPECT_EQ(info.st_mode & 07777, 0700u);

    // The desktop has no handler for folders.
    explorer->OpenFolder = [](const QUrl&) { return false; };
    // When OpenFolder returns false the pharmacist must see an error box, or the menu item would
    // seem to do nothing.
    explorer->KayitGunlugu->trigger();
    ASSERT_EQ(messages.boxes.size(), 1u);
    EXPECT_EQ(messages.boxes[0].icon, MessageIcon::Error);
    messages.boxes.clear();
}

}  // namespace
}  // namespace kavlora::testing
