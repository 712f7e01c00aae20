// Backups as the pharmacy's dealer and the daily timer make them: as an
// ordinary user, while captures go on, verified before they take their name,
// kept for 7 days and 4 weeks, and restored into a new database only.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <thread>

#include "BackupSet.h"
#include "DemoData.h"
#include "FirebirdServer.h"
#include "Schema.h"
#include "Pages.h"
#include "SmallDisk.h"
#include "TempDatabase.h"
#include "ToolRun.h"

using namespace kavlora;
using namespace kavlora::testing;

namespace {

// The daily rule keeps 14 to 20 December, and of the two backups on the 20th only the later, from
// 22:30. The weekly rule adds the newest of each earlier week: 13 December, 6 December and 25
// November, which makes four weeks with the current one. Everything else that is a backup has to
// be in the list to remove.
TEST(BackupSet, KeepsTheNewestOfTheLastSevenDaysAndFourWeeks) {
    std::vector<std::string> names;
    for (int day = 1; day <= 20; ++day) names.push_back(BackupName({2026, 12, day, 3, 0, 0}));
    names.push_back(BackupName({2026, 12, 20, 22, 30, 0}));  // a second one that day, made by hand
    for (int day : {10, 20, 25}) names.push_back(BackupName({2026, 11, day, 3, 0, 0}));
    // Not a backup's name, so it must not turn up among the names to remove, however old it may
    // be.
    names.push_back("ECZANE-notlar.txt");

    std::vector<std::string> removed = BackupsToRemove(names);
    std::sort(removed.begin(), removed.end());
    std::vector<std::string> expected;
    expected.push_back(BackupName({2026, 11, 10, 3, 0, 0}));
    expected.push_back(BackupName({2026, 11, 20, 3, 0, 0}));  // a fifth week
    for (int day = 1; day <= 5; ++day) expected.push_back(BackupName({2026, 12, day, 3, 0, 0}));
    // 6 and 13 December are the Sundays that end their weeks.
    for (int day = 7; day <= 12; ++day) expected.push_back(BackupName({2026, 12, day, 3, 0, 0}));
    expected.push_back(BackupName({2026, 12, 20, 3, 0, 0}));
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(removed, expected);
}

TEST(BackupSet, ReadsOnlyTimesThatExist) {
    EXPECT_TRUE(ParseBackupTime("20261218-143205").has_value());
    // A month 13, an hour 24, a date one digit short and a character too many: the shape of the
    // text alone is not enough, and nothing may follow the seconds.
    for (const char* wrong : {"20261318-143205", "20261218-243205", "2026121-143205", "20261218-143205x", ""})
        EXPECT_FALSE(ParseBackupTime(wrong).has_value()) << wrong;
}

// Each test starts with a new store database, made by the tool itself as the ordinary user, page
// files to capture and an empty backup folder. The folder names hold a space, so a path that loses
// its quotes on the way to a tool shows up here.
class BackupToolTest : public ::testing::Test {
protected:
    TempDir home;
    // FIREBIRD_LOCK still points in here when this member is destroyed, so its TempDir leaves the
    // folder for ShutDownEngineAndRemoveItsFolders() to remove.
    TempDir ownLocks;
    fs::path database;
    fs::path folder;

    void SetUp() override {
        // This process reads the databases only while no tool has them open,
        // through a lock folder of its own, so that the tools' stays theirs.
        setenv("FIREBIRD_LOCK", (ownLocks.path() / "kilit").c_str(), 1);
        database = home.path() / "Eczane Verisi" / "ECZANE_AKTARIM.FDB";
        folder = home.path() / "Yedekler";
        fs::create_directories(database.parent_path());
        fs::create_directories(folder);
        ASSERT_GT(demo::WritePageFiles(home.path().string()), 0);
        // Comes after the folders and page files are written and before the first AsUser(), which
        // has to create the database among them.
        GiveToUser(home.path());
        ASSERT_EQ(AsUser(home.path(), KAVLORA_CREATEDB, {database.string()}).status, 0);
    }

    // A successful call stores one more prescription from the same two pages, so the counts of
    // RECETE and RECHAR can be worked out from the number of calls.
    ToolRun Capture() {
        return AsUser(home.path(), KAVLORA_REPLAY, {database.string(), "drug-info-1.html", "saved-1.html"});
    }

    static std::string Count(const fs::path& file, const char* table) {
        return FirstRow({file.string(), "SYSDBA", ""}, std::string("SELECT COUNT(*) FROM ") + table)[0];
    }
};

TEST_F(BackupToolTest, AVerifiedBackupWhileCapturesGoOnRestoresEverythingCommittedBeforeAndTakesACapture) {
    for (int i = 0; i < 3; ++i) ASSERT_EQ(Capture().status, 0);
    // Backups of earlier days, some beyond what is kept.
    for (int day : {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11})
        std::ofstream(folder / BackupName({2026, 12, day, 3, 0, 0})) << "eski";
    // The old backups were just written by the test's own user, while the tool that must delete
    // some of them runs as the ordinary one.
    GiveToUser(folder);

    std::atomic<bool> backingUp{true};
    std::atomic<int> capturedMeanwhile{0};
    std::thread pharmacist([&] {
        while (backingUp) {
            // The flag is looked at only between captures, so the last one may end after the
            // backup did and still be counted.
            if (Capture().status == 0) ++capturedMeanwhile;
        }
    });
    const ToolRun backup =
        AsUser(home.path(), KAVLORA_BACKUP, {"--time", "20261218-030000", database.string(), folder.string()});
    // Cleared and joined before the first ASSERT on the backup: a failed ASSERT returns from the
    // test, and destroying a thread not yet joined would end the whole program.
    backingUp = false;
    pharmacist.join();
    ASSERT_EQ(backup.status, 0) << backup.out;
    const fs::path made = folder / "ECZANE-20261218-030000.fbk";
    // The path of the backup has to be the last line printed. The size is compared first because
    // the subtraction is unsigned and would wrap around on a shorter output.
    EXPECT_TRUE(backup.out.size() > made.string().size() &&
                backup.out.compare(backup.out.size() - made.string().size() - 1, std::string::npos,
                                   made.string() + "\n") == 0)
        << backup.out;

    std::vector<std::string> left;
    for (const auto& entry : fs::directory_iterator(folder)) left.push_back(entry.path().filename().string());
    std::sort(left.begin(), left.end());
    std::vector<std::string> kept;
    // The seven days are days that have a backup, not days of the calendar: the 18th and the 6th
    // to the 11th make seven, although nothing exists for the 12th to the 17th. The 1st to the 5th
    // go, as the 6th is the newest of their week.
    for (int day : {6, 7, 8, 9, 10, 11}) kept.push_back(BackupName({2026, 12, day, 3, 0, 0}));
    kept.push_back(made.filename().string());
    EXPECT_EQ(left, kept) << "nothing half made, and 7 days kept, the week before's last among them";

    const fs::path restored = home.path() / "Eczane Verisi" / "GERI_YUKLENEN.FDB";
    const ToolRun restore = AsUser(home.path(), KAVLORA_RESTORE, {made.string(), restored.string()});
    ASSERT_EQ(restore.status, 0) << restore.out;
    const int before = 3;
    const int held = std::stoi(Count(restored, "RECETE"));
    // The three captures before the backup must be in it; those made meanwhile may or may not be,
    // so their number is only an upper limit.
    EXPECT_GE(held, before);
    EXPECT_LE(held, before + capturedMeanwhile);
    // The captures all store the same page, so the lines must be an exact multiple of the
    // prescriptions. A backup that caught a prescription without some of its lines would fail
    // here.
    EXPECT_EQ(Count(restored, "RECHAR"), std::to_string(held * demo::SeedPrescriptions()[0].lines.size()));
    // The restored file has to work as a store, not just be readable: one more capture must
    // succeed and add exactly one prescription.
    const ToolRun next = AsUser(home.path(), KAVLORA_REPLAY, {restored.string(), "drug-info-1.html", "saved-1.html"});
    EXPECT_EQ(next.status, 0) << next.out;
    EXPECT_EQ(Count(restored, "RECETE"), std::to_string(held + 1));

    // A restore never writes over a database.
    const ToolRun again = AsUser(home.path(), KAVLORA_RESTORE, {made.string(), restored.string()});
    EXPECT_EQ(again.status, 1);
    EXPECT_NE(again.out.find("bu adda bir dosya zaten var, ona dokunulmadı"), std::string::npos) << again.out;
    // The count still includes the capture made after the first restore; a file restored anew
    // would be back at held.
    EXPECT_EQ(Count(restored, "RECETE"), std::to_string(held + 1));
}

TEST_F(BackupToolTest, AFullOrMissingTargetIsToldAndLeavesNothing) {
    const ToolRun missing = AsUser(home.path(), KAVLORA_BACKUP, {database.string(), (home.path() / "YOK").string()});
    EXPECT_EQ(missing.status, 1);
    EXPECT_NE(missing.out.find("Yedek klasörü yok ya da bir klasör değil"), std::string::npos) << missing.out;

    // The missing folder is tested first because it needs no mount; from here on the test is
    // skipped where a disk cannot be mounted.
    SmallDisk disk(20);
    if (!disk.unavailable().empty()) GTEST_SKIP() << disk.unavailable();
    GiveToUser(disk.path().parent_path());  // its folder too, to reach it
    disk.fill();
    const ToolRun full = AsUser(home.path(), KAVLORA_BACKUP, {database.string(), disk.path().string()});
    EXPECT_EQ(full.status, 1);
    EXPECT_NE(full.out.find("Yedek klasörünün diskinde yer yok"), std::string::npos) << full.out;
    std::vector<std::string> left;
    for (const auto& entry : fs::directory_iterator(disk.path())) left.push_back(entry.path().filename().string());
    // The folder cannot be expected to be empty, as the file written by fill() is still there.
    // Searching for ECZANE anywhere in the name also catches a half-made backup under a longer
    // name.
    EXPECT_TRUE(std::none_of(left.begin(), left.end(), [](const std::string& name) {
        return name.find("ECZANE") != std::string::npos;
    }));
}

TEST_F(BackupToolTest, RootIsRefusedOnADatabaseOfThisComputer) {
    if (!RunningAsRoot()) GTEST_SKIP() << "runs as root only";
    // Started directly and not through AsUser(), since the tool has to run as root here, and
    // without the lock folder that SetUp() put in the environment.
    const std::string command = "env -u FIREBIRD_LOCK '" KAVLORA_BACKUP "' '" + database.string() + "' '" +
                                folder.string() + "' >'" + (home.path() / "root.txt").string() + "' 2>&1";
    const int status = std::system(command.c_str());
    // std::system() returns a wait status: WIFEXITED tells a refusal with exit code 1 from a tool
    // ended by a signal.
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 1) << status;
    std::ifstream out(home.path() / "root.txt");
    const std::string text((std::istreambuf_iterator<char>(out)), std::istreambuf_iterator<char>());
    EXPECT_NE(text.find("root olarak yedek alınmaz"), std::string::npos) << text;
    EXPECT_TRUE(fs::is_empty(folder));
}

// A database on a server, backed up on the server's computer: the server
// writes the backup and restores it for the check; the tool names it.
TEST(ServerBackup, IsWrittenVerifiedAndRestoredThroughTheServer) {
    TempDir files;
    // Declared after files, so it is destroyed first: the server stops before the folder with its
    // databases is removed.
    FirebirdServer server;
    const std::string remote = server.address() + ":" + (files.path() / "ECZANE_AKTARIM.FDB").string();
    const ConnectionParams params{remote, server.user(), server.password()};
    CreateStoreDatabase(params);
    {
        // The block ends this attachment before the backup starts. The one row committed here is
        // what the restored database is checked for at the end.
        Database db;
        db.open(params);
        Transaction transaction(db);
        transaction.start();
        Query insert(db, transaction);
        insert.setSql("INSERT INTO RECETE (KAYNO, KURUM, AKTAR, SIL) VALUES (1, 1, 'H', 'H')");
        insert.execSql();
        transaction.commit();
    }
    const fs::path folder = files.path() / "Yedekler";
    fs::create_directory(folder);
    // Firebird's own variables for the user name and password, so neither command below has to
    // name them.
    const std::string credentials =
        "env ISC_USER='" + server.user() + "' ISC_PASSWORD='" + server.password() + "' ";
    const fs::path output = files.path() / "out.txt";
    const int backup = std::system((credentials + "'" KAVLORA_BACKUP "' --time 20261218-030000 '" + remote + "' '" +
                                    folder.string() + "' >'" + output.string() + "' 2>&1")
                                       .c_str());
    std::ifstream out(output);
    const std::string text((std::istreambuf_iterator<char>(out)), std::istreambuf_iterator<char>());
    ASSERT_TRUE(WIFEXITED(backup) && WEXITSTATUS(backup) == 0) << text;
    std::vector<std::string> left;
    for (const auto& entry : fs::directory_iterator(folder)) left.push_back(entry.path().filename().string());
    // The comparison covers the whole folder, so a database left over from the tool's check would
    // fail it as well as a backup under another name.
    EXPECT_EQ(left, std::vector<std::string>{"ECZANE-20261218-030000.fbk"});

    const std::string restored = server.address() + ":" + (files.path() / "GERI.FDB").string();
    const int restore = std::system((credentials + "'" KAVLORA_RESTORE "' '" +
                                     (folder / "ECZANE-20261218-030000.fbk").string() + "' '" + restored +
                                     "' >/dev/null 2>&1")
                                        .c_str());
    ASSERT_TRUE(WIFEXITED(restore) && WEXITSTATUS(restore) == 0);
    // Read through the server with the test's user, as the restored database is the server's too;
    // the 1 is the row inserted above.
    EXPECT_EQ(FirstRow({restored, server.user(), server.password()}, "SELECT COUNT(*) FROM RECETE")[0], "1");
}

}  // namespace
