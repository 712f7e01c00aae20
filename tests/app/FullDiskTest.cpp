// A full disk under a shared database: the program idle on it, the
// pharmacy's software attaching beside it, and the capture tool refused
// until there is room again.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>

#include <QProcess>
#include <cstdlib>
#include <filesystem>

#include "Pages.h"
#include "ProgramProcess.h"
#include "SmallDisk.h"

namespace kavlora {
namespace {

namespace fs = std::filesystem;

/// kavlora-replay run in `pages` as a pharmacist would run it, with its
/// own lock folder; gives its exit code, standard output and error.
struct ReplayRun {
    int status = -1;
    std::string out;
    std::string err;
};

ReplayRun Replay(const fs::path& pages, const QStringList& args) {
    QProcess replay;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.remove(QStringLiteral("FIREBIRD_LOCK"));
    environment.insert(QStringLiteral("ISC_PASSWORD"), QString());
    replay.setProcessEnvironment(environment);
    replay.setWorkingDirectory(QString::fromStdString(pages.string()));
    replay.start(QStringLiteral(KAVLORA_REPLAY), args);
    ReplayRun run;
    if (!replay.waitForFinished(kLimitMs)) return run;
    if (replay.exitStatus() == QProcess::NormalExit) run.status = replay.exitCode();
    run.out = replay.readAllStandardOutput().toStdString();
    run.err = replay.readAllStandardError().toStdString();
    return run;
}

// The engine's tables in the lock folder were sparse files: on a full disk
// whichever process first touched one of their pages was killed (SIGBUS),
// the idle program among them when another program attached.
TEST_F(ProgramProcessTest, OnAFullDiskNoProcessIsKilledAndCapturesResumeOnceThereIsRoom) {
    testing::SmallDisk disk(80);
    if (!disk.unavailable().empty()) GTEST_SKIP() << disk.unavailable();
    const fs::path folder = disk.path() / "Eczane Verisi";
    fs::create_directory(folder);
    const std::string database = (folder / "ECZANE_AKTARIM.FDB").string();
    ASSERT_EQ(std::system(("'" KAVLORA_CREATEDB "' '" + database + "' >/dev/null").c_str()), 0);
    ASSERT_GT(demo::WritePageFiles(settings.path().string()), 0);

    StartTakingSignal(SIGTERM, database);
    disk.fill();

    // The pharmacy's software, with the README's variables, reads the
    // monitoring tables and stores a row of its own.
    const fs::path isqlOutput = settings.path() / "isql.txt";
    const int isql = std::system((testing::FirebirdToolVariables(database) + "timeout 60 isql-fb -q -user SYSDBA '" + database +
                                  "' >'" + isqlOutput.string() +
                                  "' 2>&1 <<'END'\n"
                                  "SELECT 'ATTACHED', COUNT(*) FROM MON$ATTACHMENTS;\n"
                                  "INSERT INTO RECETE (KAYNO, KURUM, AKTAR, SIL) VALUES (900000, 1, 'H', 'H');\n"
                                  "COMMIT;\nEND\n")
                                     .c_str());
    EXPECT_TRUE(WIFEXITED(isql) && WEXITSTATUS(isql) == 0) << "status " << isql;

    const QString databaseName = QString::fromStdString(database);
    const ReplayRun refused = Replay(settings.path(), {databaseName, "drug-info-1.html", "saved-1.html"});
    EXPECT_EQ(refused.status, 2) << refused.err;
    EXPECT_NE(refused.err.find("Disk dolu: " + disk.path().string() + " diskinde"), std::string::npos)
        << refused.err;
    EXPECT_EQ(refused.out, "");
    EXPECT_EQ(program.state(), QProcess::Running) << program.readAllStandardError().toStdString();

    disk.makeRoom();
    const ReplayRun stored = Replay(settings.path(), {databaseName, "drug-info-1.html", "saved-1.html"});
    EXPECT_EQ(stored.status, 0) << stored.err;
    EXPECT_EQ(stored.out.rfind("Reçete Kaydedildi\n", 0), 0u) << stored.out;

    ASSERT_EQ(kill(static_cast<pid_t>(program.processId()), SIGTERM), 0);
    ASSERT_TRUE(program.waitForFinished(kLimitMs));
    EXPECT_EQ(program.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(program.exitCode(), 0) << program.readAllStandardError().toStdString();
    EXPECT_EQ(testing::FirstRow({database, "SYSDBA", ""}, "SELECT COUNT(*) FROM RECETE"),
              std::vector<std::string>{"2"});
}

}  // namespace
}  // namespace kavlora
