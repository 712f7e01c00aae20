#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <map>
#include <random>
#include <set>
#include <thread>

#include "Database.h"
#include "Pages.h"
#include "TempDatabase.h"

using namespace kavlora;
using kavlora::testing::TempDatabase;
using kavlora::testing::TempDir;

namespace {

struct ReplayRun {
    int status = -1;
    std::string out;
    std::string err;
};

std::string ReadAll(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

/// Runs kavlora-replay with the arguments (each quoted) in `folder`, finding
/// its lock folder itself as a pharmacist's would (not this process's).
ReplayRun Replay(const std::filesystem::path& folder, const std::vector<std::string>& args) {
    std::string command = "cd '" + folder.string() + "' && env -u FIREBIRD_LOCK ISC_PASSWORD= '" KAVLORA_REPLAY "'";
    for (const auto& arg : args) command += " '" + arg + "'";
    command += " >out.txt 2>err.txt";
    ReplayRun run;
    const int status = std::system(command.c_str());
    run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    run.out = ReadAll(folder / "out.txt");
    run.err = ReadAll(folder / "err.txt");
    return run;
}

class ReplayTest : public ::testing::Test {
protected:
    TempDir pages;
    TempDatabase store;
    void SetUp() override { ASSERT_GT(demo::WritePageFiles(pages.path().string()), 0); }
};

TEST_F(ReplayTest, SavedAndDeletedPrescriptionsAreStoredAndAnnounced) {
    const ReplayRun run = Replay(pages.path(), {store.name(), "drug-info-1.html", "saved-1.html",
                                          "saved-1.html", "list.html", "deletion.html"});
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.err, "");
    EXPECT_EQ(run.out,
              "Reçete Kaydedildi\n\nHasta Adı : Şükrü Öztürk\nReç.Tarihi: 17.03.2008\n"
              "İşlem No  : 123456\n"
              "Reçete Silindi\n\nHasta Adı : Şükrü Öztürk\nReç.Tarihi: 17.03.2008\n"
              "İşlem No  : 1000121\n");
    Database db;
    db.open(store.params());
    Transaction transaction(db);
    transaction.start();
    Query query(db, transaction);
    query.setSql("SELECT COUNT(*), SUM(CASE WHEN SIL = 'E' THEN 1 ELSE 0 END) FROM RECETE");
    query.open();
    EXPECT_EQ(query.asInteger(std::size_t{0}), 2);
    EXPECT_EQ(query.asInteger(std::size_t{1}), 1);
}

TEST_F(ReplayTest, OtherKindsCaptureNothing) {
    const ReplayRun run = Replay(pages.path(), {"--kind", "1", store.name(), "drug-info-1.html", "saved-1.html"});
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.out, "");
}

TEST_F(ReplayTest, MessageBoxesGoToStandardErrorAndSetTheStatus) {
    {
        Database db;
        db.open(store.params());
        Transaction ddl(db);
        ddl.start();
        Query query(db, ddl);
        query.setSql("ALTER TABLE RECETE ADD CONSTRAINT NO_SAVES CHECK (SIL = 'E')");
        query.execSql();
        ddl.commit();
    }
    const ReplayRun run = Replay(pages.path(), {store.name(), "drug-info-2.html", "saved-2.html", "missing.html"});
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.out, "");
    EXPECT_NE(run.err.find("Reçete Kaydedilemedi\nLütfen Destek Aldığınız Zentrivo Bayisine Danışın\n"),
              std::string::npos)
        << run.err;
    EXPECT_NE(run.err.find("NO_SAVES"), std::string::npos);
    EXPECT_NE(run.err.find("missing.html"), std::string::npos);
}

TEST_F(ReplayTest, WrongArgumentsAndMissingDatabaseGiveTwo) {
    EXPECT_EQ(Replay(pages.path(), {}).status, 2);
    EXPECT_EQ(Replay(pages.path(), {store.name()}).status, 2);
    EXPECT_EQ(Replay(pages.path(), {"--kind", "x", store.name(), "list.html"}).status, 2);
    const ReplayRun missing = Replay(pages.path(), {(pages.path() / "none.fdb").string(), "list.html"});
    EXPECT_EQ(missing.status, 2);
    EXPECT_EQ(missing.err.rfind("Database Bağlantısı Sağlanamadı\n", 0), 0u) << missing.err;
}

TEST_F(ReplayTest, PageTextIsWrittenBackInUtf8WithItsLineBreaks) {
    // saved-1.html is served in windows-1254: its letters come back as UTF-8.
    const ReplayRun run = Replay(pages.path(), {"--page-text", "saved-1.html"});
    EXPECT_EQ(run.status, 0);
    EXPECT_NE(run.out.find("<TD class=printData>Şükrü Öztürk</TD>\r\n"), std::string::npos);
    EXPECT_NE(run.out.find("RECETE KAYDEDILDI."), std::string::npos);
    EXPECT_EQ(run.out.find('\n'), run.out.find("\r\n") + 1);
}

// A database opened through a link once got a lock folder beside the link
// while the pharmacy's software used the real folder's: two lock tables
// over one file, each engine writing it blind (rows lost, pages broken).
TEST_F(ReplayTest, ADatabaseNamedThroughALinkSharesTheRealFoldersLockWithTheOtherProgram) {
    namespace fs = std::filesystem;
    const fs::path real = pages.path() / "zenvora" / "ECZANE_AKTARIM.FDB";
    fs::create_directories(real.parent_path());
    ASSERT_EQ(std::system(("'" KAVLORA_CREATEDB "' '" + real.string() + "' >/dev/null").c_str()), 0);
    const fs::path desktop = pages.path() / "Masaüstü";
    fs::create_directories(desktop);
    fs::create_symlink(real, desktop / "ECZANE.FDB");

    // The pharmacy's software: the real path and the README's variables.
    const std::string variables = kavlora::testing::FirebirdToolVariables(real.string());
    const fs::path isqlOutput = pages.path() / "isql.txt";
    FILE* other = popen((variables + "isql-fb -q -user SYSDBA '" + real.string() + "' >'" + isqlOutput.string() +
                         "' 2>&1")
                            .c_str(),
                        "w");
    ASSERT_NE(other, nullptr);
    std::fputs("INSERT INTO RECETE (KAYNO, KURUM, AKTAR, SIL) VALUES (900000, 1, 'H', 'H');\nCOMMIT;\n"
               "SELECT 'HOLDING' FROM RDB$DATABASE;\n",
               other);
    std::fflush(other);
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (ReadAll(isqlOutput).find("HOLDING") == std::string::npos && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    ASSERT_NE(ReadAll(isqlOutput).find("HOLDING"), std::string::npos) << ReadAll(isqlOutput);

    std::vector<std::string> args{(desktop / "ECZANE.FDB").string()};
    for (const char* number : {"1", "2", "3", "4"}) {
        args.push_back(std::string("drug-info-") + number + ".html");
        args.push_back(std::string("saved-") + number + ".html");
    }
    const ReplayRun run = Replay(pages.path(), args);
    std::fputs("QUIT;\n", other);
    EXPECT_EQ(pclose(other), 0) << ReadAll(isqlOutput);
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_FALSE(fs::exists(desktop / ".firebird-lock"));

    // Every capture beside the other program's row, no line without its prescription.
    EXPECT_EQ(kavlora::testing::FirstRow({real.string(), "SYSDBA", ""},
                                         "SELECT (SELECT COUNT(*) FROM RECETE), (SELECT COUNT(*) FROM RECHAR H "
                                         "WHERE NOT EXISTS (SELECT 1 FROM RECETE R WHERE R.KAYNO = H.RECID)) "
                                         "FROM RDB$DATABASE"),
              (std::vector<std::string>{"5", "0"}));

    const fs::path check = pages.path() / "gfix.txt";
    EXPECT_EQ(std::system((variables + "gfix -v -full -user SYSDBA '" + real.string() + "' >'" + check.string() +
                           "' 2>&1")
                              .c_str()),
              0);
    EXPECT_EQ(ReadAll(check), "");
}

/// Starts kavlora-replay in `folder` without waiting for it.
pid_t StartReplay(const std::filesystem::path& folder, const std::vector<std::string>& args) {
    const pid_t pid = fork();
    if (pid == 0) {
        if (chdir(folder.c_str()) != 0) _exit(127);
        const int null = open("/dev/null", O_WRONLY);
        dup2(null, STDOUT_FILENO);
        dup2(null, STDERR_FILENO);
        setenv("ISC_PASSWORD", "", 1);
        std::vector<char*> argv{const_cast<char*>(KAVLORA_REPLAY)};
        for (const auto& arg : args) argv.push_back(const_cast<char*>(arg.c_str()));
        argv.push_back(nullptr);
        execv(KAVLORA_REPLAY, argv.data());
        _exit(127);
    }
    return pid;
}

TEST_F(ReplayTest, KilledInTheMiddleOfCapturesLeavesOnlyWholePrescriptions) {
    std::vector<std::string> stream{store.name()};
    for (int i = 0; i < 200; ++i) {
        for (const char* page : {"drug-info-1.html", "saved-1.html", "drug-info-2.html", "saved-2.html"})
            stream.push_back(page);
    }
    std::mt19937 random(20261215);
    std::uniform_int_distribution<int> delay(20, 400);
    int killedWhileRunning = 0;
    for (int kill = 0; kill < 12; ++kill) {
        const pid_t replay = StartReplay(pages.path(), stream);
        ASSERT_GT(replay, 0);
        std::this_thread::sleep_for(std::chrono::milliseconds(delay(random)));
        ::kill(replay, SIGKILL);
        int status = 0;
        waitpid(replay, &status, 0);
        if (WIFSIGNALED(status)) ++killedWhileRunning;

        // Every prescription has all the lines of its page, and no line is
        // without its prescription.
        Database db;
        db.open(store.params());
        Transaction transaction(db);
        transaction.start();
        Query check(db, transaction);
        check.setSql("SELECT R.ISLEMNO, COUNT(H.RECID) FROM RECETE R LEFT JOIN RECHAR H ON H.RECID = R.KAYNO "
                     "GROUP BY R.KAYNO, R.ISLEMNO");
        std::map<std::string, std::set<std::int64_t>> linesPerPrescription;
        for (check.open(); !check.eof(); check.next())
            linesPerPrescription[check.asText(std::size_t{0})].insert(check.asInteger(std::size_t{1}));
        for (const auto& [number, counts] : linesPerPrescription) {
            EXPECT_EQ(counts.size(), 1u) << number << " stored with different numbers of lines";
            EXPECT_GT(*counts.begin(), 0) << number << " stored without lines";
        }
        check.setSql("SELECT COUNT(*) FROM RECHAR H WHERE NOT EXISTS (SELECT 1 FROM RECETE R WHERE R.KAYNO = H.RECID)");
        check.open();
        EXPECT_EQ(check.asInteger(std::size_t{0}), 0);
    }
    EXPECT_GE(killedWhileRunning, 10);  // the kills fell in the middle of the stream
}

}  // namespace
