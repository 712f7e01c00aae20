// The tools as a pharmacist runs them: an ordinary account (the tests drop to
// "nobody" when they run as root), the Turkish locale, a database folder
// named with Turkish letters, and Firebird's own lock folder already made by
// another user, as the Firebird server package leaves it.
#include <gtest/gtest.h>

#include <grp.h>
#include <pwd.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <thread>

#include "Database.h"
#include "Errors.h"
#include "LocalEngine.h"
#include "LocaleCases.h"
#include "Pages.h"
#include "TempDatabase.h"
#include "ToolRun.h"

using namespace kavlora;
using kavlora::testing::LocaleCase;
using kavlora::testing::TempDir;
using kavlora::testing::AsUser;
using kavlora::testing::GiveToUser;
using kavlora::testing::RunningAsRoot;
using kavlora::testing::ToolRun;

namespace {

namespace fs = std::filesystem;

/// Firebird's default lock folder, made by another user before us: the
/// engine must not need it.
void FirebirdLockFolderOfAnotherUser() {
    if (!RunningAsRoot() || fs::exists("/tmp/firebird")) return;
    ASSERT_EQ(mkdir("/tmp/firebird", 0770), 0);
    if (const group* firebird = getgrnam("firebird")) {
        ASSERT_EQ(chown("/tmp/firebird", static_cast<uid_t>(-1), firebird->gr_gid), 0);
    }
}

/// Waits (at most 30 s) until the lock folder holds a file of the firebird
/// account: root's engine has attached.
bool WaitUntilFileOwnedByFirebird(const fs::path& lockFolder) {
    const passwd* firebird = getpwnam("firebird");
    if (!firebird) return false;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (std::chrono::steady_clock::now() < deadline) {
        std::error_code error;
        for (const auto& entry : fs::directory_iterator(lockFolder, error)) {
            struct stat info {};
            if (stat(entry.path().c_str(), &info) == 0 && info.st_uid == firebird->pw_uid &&
                entry.path().filename().string().rfind("fb_lock_", 0) == 0)
                return true;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return false;
}

class UserFolderTest : public ::testing::Test {
protected:
    TempDir home;
    fs::path folder;
    std::string database;

    void SetUp() override {
        FirebirdLockFolderOfAnotherUser();
        folder = home.path() / "Masaüstü" / "Eczane Verisi";
        fs::create_directories(folder);
        database = (folder / "ECZANE.FDB").string();
        ASSERT_GT(demo::WritePageFiles(home.path().string()), 0);
        GiveToUser(home.path());
    }
};

class UserFolderLocaleTest : public UserFolderTest, public ::testing::WithParamInterface<LocaleCase> {};

// Under the Turkish locale Firebird's own configuration once failed to parse
// ("illegal line <security.db = ...>"), so no database opened at all.
TEST_P(UserFolderLocaleTest, CreateAndReplayWorkForAnOrdinaryUserInATurkishFolder) {
    ASSERT_TRUE(kavlora::testing::TurkishLocalesInstalled()) << "scripts/install-deps.sh makes tr_TR.UTF-8";
    const ToolRun created = AsUser(home.path(), KAVLORA_CREATEDB, {database}, GetParam());
    ASSERT_EQ(created.status, 0) << created.out;
    EXPECT_EQ(created.out, "Veritabanı oluşturuldu: " + database + "\n");

    const ToolRun replayed =
        AsUser(home.path(), KAVLORA_REPLAY, {database, "drug-info-1.html", "saved-1.html"}, GetParam());
    EXPECT_EQ(replayed.status, 0) << replayed.out;
    EXPECT_NE(replayed.out.find("Reçete Kaydedildi\n\nHasta Adı : Şükrü Öztürk"), std::string::npos) << replayed.out;

    // A missing file in the same folder is named with its letters intact.
    const ToolRun missing =
        AsUser(home.path(), KAVLORA_REPLAY, {(folder / "YOK.FDB").string(), "list.html"}, GetParam());
    EXPECT_EQ(missing.status, 2);
    EXPECT_NE(missing.out.find("Masaüstü/Eczane Verisi/YOK.FDB"), std::string::npos) << missing.out;
}

INSTANTIATE_TEST_SUITE_P(Locales, UserFolderLocaleTest, ::testing::ValuesIn(kavlora::testing::kLocaleCases),
                         [](const auto& each) { return std::string(each.param.name); });

TEST_F(UserFolderTest, ReadOnlyFileOrFolderIsToldAndLeftAsItWas) {
    ASSERT_EQ(AsUser(home.path(), KAVLORA_CREATEDB, {database}).status, 0);
    const auto size = fs::file_size(database);
    const auto changed = fs::last_write_time(database);

    fs::permissions(database, fs::perms::owner_read | fs::perms::group_read);
    const ToolRun readOnlyFile = AsUser(home.path(), KAVLORA_REPLAY, {database, "drug-info-1.html", "saved-1.html"});
    EXPECT_EQ(readOnlyFile.status, 2);
    EXPECT_NE(readOnlyFile.out.find("Database Bağlantısı Sağlanamadı"), std::string::npos) << readOnlyFile.out;
    EXPECT_NE(readOnlyFile.out.find("read-write"), std::string::npos) << readOnlyFile.out;
    EXPECT_NE(readOnlyFile.out.find("Veritabanı dosyası salt okunur: '" + database + "'. Yazılabilir yapın: chmod u+w"),
              std::string::npos)
        << readOnlyFile.out;
    EXPECT_EQ(readOnlyFile.out.find("Firewall"), std::string::npos) << readOnlyFile.out;

    if (RunningAsRoot()) {  // a file of another account, which the user may not write
        ASSERT_EQ(chown(database.c_str(), 0, 0), 0);
        fs::permissions(database, fs::perms::owner_read | fs::perms::owner_write);
        const ToolRun othersFile = AsUser(home.path(), KAVLORA_REPLAY, {database, "drug-info-1.html", "saved-1.html"});
        EXPECT_EQ(othersFile.status, 2);
        EXPECT_NE(othersFile.out.find("Veritabanı dosyasını bu kullanıcı okuyup yazamıyor: '" + database +
                                      "' (root:root). Yönetici dosyayı veritabanı kullanıcılarının grubuna versin"),
                  std::string::npos)
            << othersFile.out;
        GiveToUser(home.path());
    }

    fs::permissions(database, fs::perms::owner_read | fs::perms::owner_write);
    fs::remove_all(folder / ".firebird-lock");
    fs::permissions(folder, fs::perms::owner_read | fs::perms::owner_exec);
    const ToolRun readOnlyFolder = AsUser(home.path(), KAVLORA_REPLAY, {database, "drug-info-1.html", "saved-1.html"});
    fs::permissions(folder, fs::perms::owner_all);
    EXPECT_EQ(readOnlyFolder.status, 2);
    EXPECT_NE(readOnlyFolder.out.find("Veritabanı kilit klasörü kullanılamıyor"), std::string::npos)
        << readOnlyFolder.out;
    // The system's Turkish text, once shown as "EriÅŸim engellendi".
    EXPECT_NE(readOnlyFolder.out.find("Erişim engellendi"), std::string::npos) << readOnlyFolder.out;
    EXPECT_EQ(fs::file_size(database), size);
    EXPECT_EQ(fs::last_write_time(database), changed);
}

// Root's engine gives its lock files to the firebird account, and users
// were told to join that group, whose members may open the server's
// security database.
TEST_F(UserFolderTest, TheAdministratorIsRefusedOnASharedDatabaseAndUsersGoOnWithoutJoiningFirebird) {
    if (!RunningAsRoot()) GTEST_SKIP() << "needs a second account";
    ASSERT_EQ(AsUser(home.path(), KAVLORA_CREATEDB, {database}).status, 0);
    try {
        Database db;
        db.open({database, "SYSDBA", ""});
        FAIL() << "root opened a database of the group nogroup";
    } catch (const DatabaseError& error) {
        EXPECT_NE(std::string(error.what()).find("sudo -u"), std::string::npos) << error.what();
    }

    // Another program run by root (the engine's own tool) leaves its lock
    // files: while it holds the database they are named with what to do...
    const std::string lockFolder = LockFolderFor(database);
    FILE* root = popen((kavlora::testing::FirebirdToolVariables(database) + "isql-fb -q -user SYSDBA '" + database +
                        "' >/dev/null 2>&1")
                           .c_str(),
                       "w");
    ASSERT_NE(root, nullptr);
    std::fputs("SELECT 1 FROM RDB$DATABASE;\n", root);
    std::fflush(root);
    ASSERT_TRUE(WaitUntilFileOwnedByFirebird(lockFolder));
    const ToolRun blocked = AsUser(home.path(), KAVLORA_REPLAY, {database, "drug-info-1.html", "saved-1.html"});
    EXPECT_EQ(blocked.status, 2);
    EXPECT_NE(blocked.out.find("sudo rm -r '" + lockFolder + "'"), std::string::npos) << blocked.out;
    EXPECT_EQ(blocked.out.find("adduser"), std::string::npos) << blocked.out;
    std::fputs("QUIT;\n", root);
    EXPECT_EQ(pclose(root), 0);

    // ...and once nobody has the database open, the user's tool clears them.
    const ToolRun replayed = AsUser(home.path(), KAVLORA_REPLAY, {database, "drug-info-1.html", "saved-1.html"});
    EXPECT_EQ(replayed.status, 0) << replayed.out;
    for (const auto& entry : fs::directory_iterator(folder))
        EXPECT_EQ(entry.path().filename().string().find(".firebird-lock.eski"), std::string::npos)
            << "left aside though it could go";
    const ToolRun again = AsUser(home.path(), KAVLORA_REPLAY, {database, "drug-info-2.html", "saved-2.html"});
    EXPECT_EQ(again.status, 0) << again.out;
}

// A folder open to all but of root's group: the first user's lock folder
// took that user's group silently, and the next was told to join root or it.
TEST_F(UserFolderTest, AFolderWithoutASharedGroupAsksForOneNeverForRootOrAPrivateGroup) {
    if (!RunningAsRoot()) GTEST_SKIP() << "needs two accounts";
    ASSERT_EQ(chown(folder.c_str(), 0, 0), 0);
    fs::permissions(folder, fs::perms::all);
    fs::permissions(home.path(), fs::perms::all);
    fs::permissions(home.path() / "Masaüstü", fs::perms::all);
    // The first user is told as the lock folder is made (here by making the
    // database), once, and works on.
    const ToolRun created = AsUser(home.path(), KAVLORA_CREATEDB, {database});
    ASSERT_EQ(created.status, 0) << created.out;
    EXPECT_NE(created.out.find("sudo chgrp kavlora '" + folder.string() + "'"), std::string::npos) << created.out;
    const ToolRun first = AsUser(home.path(), KAVLORA_REPLAY, {database, "drug-info-1.html", "saved-1.html"});
    EXPECT_EQ(first.status, 0) << first.out;
    EXPECT_NE(first.out.find("Reçete Kaydedildi"), std::string::npos) << first.out;

    const ToolRun second =
        AsUser(home.path(), KAVLORA_REPLAY, {database, "drug-info-2.html", "saved-2.html"},
               kavlora::testing::kLocaleCases[0], "daemon");
    EXPECT_EQ(second.status, 2);
    EXPECT_NE(second.out.find("sudo chgrp kavlora '" + folder.string() + "'"), std::string::npos) << second.out;
    EXPECT_EQ(second.out.find("adduser"), std::string::npos) << second.out;
}

// A folder others may write, of the user's own group: the lock folder
// could not be shared, and nobody was told.
TEST_F(UserFolderTest, AGroupWritableFolderOfTheUsersOwnGroupIsToldOnceWithoutNamingThatGroup) {
    if (!RunningAsRoot()) GTEST_SKIP() << "needs a second account";
    const passwd* daemon = getpwnam("daemon");
    ASSERT_NE(daemon, nullptr);
    ASSERT_EQ(chown(folder.c_str(), daemon->pw_uid, daemon->pw_gid), 0);
    fs::permissions(folder, fs::perms::owner_all | fs::perms::group_all | fs::perms::others_read |
                                fs::perms::others_exec);
    fs::permissions(home.path(), fs::perms::all);
    fs::permissions(home.path() / "Masaüstü", fs::perms::all);
    const ToolRun created = AsUser(home.path(), KAVLORA_CREATEDB, {database}, kavlora::testing::kLocaleCases[0], "daemon");
    ASSERT_EQ(created.status, 0) << created.out;
    EXPECT_NE(created.out.find("sudo chgrp kavlora '" + folder.string() + "'"), std::string::npos) << created.out;
    EXPECT_EQ(created.out.find("daemon"), std::string::npos) << created.out;
    const ToolRun replayed = AsUser(home.path(), KAVLORA_REPLAY, {database, "drug-info-1.html", "saved-1.html"},
                                    kavlora::testing::kLocaleCases[0], "daemon");
    EXPECT_EQ(replayed.status, 0) << replayed.out;
    EXPECT_EQ(replayed.out.find("Uyarı"), std::string::npos) << replayed.out;
}

// A second user of the database's group renamed the lock folder while the
// first had the database open, and made a new one. In a sticky folder of a
// shared group neither user removes or renames the other's files, and both
// work; a lock folder root's program left its files in is cleared by a user
// who does not own it.
TEST_F(UserFolderTest, TwoUsersShareAStickyFolderWhereNeitherRemovesTheOthersFiles) {
    if (!RunningAsRoot()) GTEST_SKIP() << "needs two accounts";
    const group* shared = getgrnam("users");
    ASSERT_NE(shared, nullptr) << "the group users, which Debian makes";
    ASSERT_EQ(chown(folder.c_str(), 0, shared->gr_gid), 0);
    ASSERT_EQ(chmod(folder.c_str(), 03770), 0);
    fs::permissions(home.path(), fs::perms::all);
    fs::permissions(home.path() / "Masaüstü", fs::perms::all);
    const auto& locale = kavlora::testing::kLocaleCases[0];
    auto as = [&](const std::string& user, const std::string& tool, const std::vector<std::string>& args) {
        return AsUser(home.path(), tool, args, locale, user, "users");
    };
    const std::string lockFolder = LockFolderFor(database);

    const ToolRun created = as("nobody", KAVLORA_CREATEDB, {database});
    ASSERT_EQ(created.status, 0) << created.out;
    EXPECT_EQ(created.out.find("Uyarı"), std::string::npos) << created.out;
    for (const auto& [user, page] : {std::pair{"daemon", "1"}, std::pair{"nobody", "2"}, std::pair{"daemon", "3"}}) {
        const ToolRun replayed = as(user, KAVLORA_REPLAY, {database, std::string("drug-info-") + page + ".html",
                                                          std::string("saved-") + page + ".html"});
        EXPECT_EQ(replayed.status, 0) << user << ": " << replayed.out;
    }
    EXPECT_NE(as("daemon", "/usr/bin/mv", {lockFolder, lockFolder + ".yeni"}).status, 0);
    EXPECT_NE(as("daemon", "/usr/bin/rm", {database}).status, 0);
    EXPECT_TRUE(fs::is_directory(lockFolder));
    EXPECT_TRUE(fs::exists(database));

    // Root's program leaves lock files of the firebird account.
    ASSERT_EQ(std::system((kavlora::testing::FirebirdToolVariables(database) + "isql-fb -q -user SYSDBA '" + database +
                           "' >/dev/null 2>&1 <<'SQL'\nSELECT 1 FROM RDB$DATABASE;\nQUIT;\nSQL")
                              .c_str()),
              0);
    const passwd* firebird = getpwnam("firebird");
    ASSERT_NE(firebird, nullptr);
    bool left = false;
    for (const auto& entry : fs::directory_iterator(lockFolder)) {
        struct stat info {};
        left = left || (stat(entry.path().c_str(), &info) == 0 && info.st_uid == firebird->pw_uid);
    }
    ASSERT_TRUE(left) << "root's program left no lock file of the firebird account";
    const ToolRun cleared = as("daemon", KAVLORA_REPLAY, {database, "drug-info-4.html", "saved-4.html"});
    EXPECT_EQ(cleared.status, 0) << cleared.out;
    EXPECT_NE(cleared.out.find("Reçete Kaydedildi"), std::string::npos) << cleared.out;
}

// A lock folder brought from another computer, of an account this one does
// not have, got the advice to join a group, which could not help.
TEST_F(UserFolderTest, LockFilesOfAnAccountThisComputerLacksAreClearedOrLeftToTheAdministrator) {
    if (!RunningAsRoot()) GTEST_SKIP() << "needs to give files to another account";
    constexpr uid_t kStranger = 4242;
    ASSERT_EQ(getpwuid(kStranger), nullptr) << "uid 4242 is an account here";
    ASSERT_EQ(AsUser(home.path(), KAVLORA_CREATEDB, {database}).status, 0);
    const fs::path lockFolder = LockFolderFor(database);
    // A table of the other computer's engine in a lock folder the user may
    // use: cleared, as nobody has the database open.
    const fs::path table = lockFolder / "fb_lock_stranger";
    std::ofstream(table) << "x";
    ASSERT_EQ(chown(table.c_str(), kStranger, kStranger), 0);
    ASSERT_EQ(chmod(table.c_str(), 0600), 0);
    const ToolRun cleared = AsUser(home.path(), KAVLORA_REPLAY, {database, "drug-info-1.html", "saved-1.html"});
    EXPECT_EQ(cleared.status, 0) << cleared.out;
    EXPECT_FALSE(fs::exists(table));

    // The lock folder itself the other account's: left to the administrator.
    ASSERT_EQ(chown(lockFolder.c_str(), kStranger, kStranger), 0);
    ASSERT_EQ(chmod(lockFolder.c_str(), 0700), 0);
    const ToolRun refused = AsUser(home.path(), KAVLORA_REPLAY, {database, "drug-info-2.html", "saved-2.html"});
    EXPECT_EQ(refused.status, 2);
    EXPECT_NE(refused.out.find("bu bilgisayarda olmayan bir hesap (4242)"), std::string::npos) << refused.out;
    EXPECT_NE(refused.out.find("sudo rm -r '" + lockFolder.string() + "'"), std::string::npos) << refused.out;
    EXPECT_EQ(refused.out.find("adduser"), std::string::npos) << refused.out;
}

}  // namespace
