// SIGTERM and SIGINT end the program as closing its main window does: the
// real executable as a child process, and in this process the list window
// asking a question in a real modal box when the signal comes.
#include <gtest/gtest.h>

#include <signal.h>
#include <unistd.h>

#include <QApplication>
#include <QFile>
#include <QProcess>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <filesystem>
#include <ostream>

#include "DAOGrid.h"
#include "FrmRecListSSK.h"
#include "LocaleCases.h"
#include "MainWindowFixture.h"
#include "MessageBoxSink.h"
#include "ProgramProcess.h"
#include "TerminationSignals.h"
#include "WaitUntil.h"

namespace kavlora {
namespace {

using testing::LocaleCase;
using testing::TempDatabase;
using testing::TempDir;

/// Whether every transaction started before this check has ended: the
/// oldest one still active is the check's own. A program that dies with a
/// transaction running leaves that one active.
bool EveryEarlierTransactionEnded(const TempDatabase& store) {
    Database db;
    db.open(store.params());
    Transaction transaction(db);
    transaction.start();
    Query query(db, transaction);
    query.setSql("SELECT MON$OLDEST_ACTIVE, CURRENT_TRANSACTION FROM MON$DATABASE");
    query.open();
    return query.asInteger(std::size_t{0}) == query.asInteger(std::size_t{1});
}

struct SignalCase {
    const char* name;
    int signal;
};

void PrintTo(const SignalCase& c, std::ostream* os) { *os << c.name; }

class ProgramSignalTest : public ProgramProcessTest, public ::testing::WithParamInterface<SignalCase> {};

TEST_P(ProgramSignalTest, EndsWithCodeZeroHavingEndedItsTransactions) {
    ASSERT_TRUE(EveryEarlierTransactionEnded(store));
    StartTakingSignal(GetParam().signal);
    ASSERT_EQ(kill(static_cast<pid_t>(program.processId()), GetParam().signal), 0);
    ASSERT_TRUE(program.waitForFinished(kLimitMs)) << "still running after the signal";
    EXPECT_EQ(program.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(program.exitCode(), 0) << program.readAllStandardError().toStdString();
    EXPECT_TRUE(EveryEarlierTransactionEnded(store));
}

// The connection box once held the signals back: only kill -9 ended it.
TEST_P(ProgramSignalTest, WhileTheConnectionBoxIsOpenEndsWithCodeZero) {
    StartTakingSignal(GetParam().signal, (settings.path() / "YOK.FDB").string());
    ASSERT_EQ(kill(static_cast<pid_t>(program.processId()), GetParam().signal), 0);
    ASSERT_TRUE(program.waitForFinished(kLimitMs)) << "still running after the signal";
    EXPECT_EQ(program.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(program.exitCode(), 0) << program.readAllStandardError().toStdString();
}

INSTANTIATE_TEST_SUITE_P(Signals, ProgramSignalTest,
                         ::testing::Values(SignalCase{"Term", SIGTERM}, SignalCase{"Int", SIGINT},
                                           SignalCase{"Hup", SIGHUP}),
                         [](const auto& each) { return std::string(each.param.name); });

// The main window held a transaction from its start to its end: a killed
// program left it running, and garbage collection stopped there until a
// sweep. The check above tells a transaction left running apart, as the
// test's own shows first.
TEST_F(ProgramProcessTest, AProgramKilledWhileIdleLeavesNoTransactionRunning) {
    {
        Database db;
        db.open(store.params());
        Transaction held(db);
        held.start();
        EXPECT_FALSE(EveryEarlierTransactionEnded(store)) << "the check misses a transaction left running";
        held.commit();
    }
    ASSERT_TRUE(EveryEarlierTransactionEnded(store));
    StartTakingSignal(SIGTERM);
    // Its first look at the database's version over, the running program
    // holds none.
    ASSERT_TRUE(WaitUntil([&] { return EveryEarlierTransactionEnded(store); }, kLimitMs))
        << "the idle program holds a transaction";
    program.kill();
    ASSERT_TRUE(program.waitForFinished(kLimitMs));
    EXPECT_EQ(program.exitStatus(), QProcess::CrashExit);
    EXPECT_TRUE(EveryEarlierTransactionEnded(store));
}

// A pharmacist's own account, a database folder named with Turkish letters,
// and Firebird's default lock folder already made by another user (as the
// server package leaves it).
TEST_F(ProgramProcessTest, StartsForAnOrdinaryUserOnADatabaseInATurkishFolder) {
    const std::filesystem::path folder = settings.path() / "Masaüstü" / "Eczane Verisi";
    std::filesystem::create_directories(folder);
    const std::string database = (folder / "ECZANE_AKTARIM.FDB").string();
    std::filesystem::copy_file(store.name(), database);
    QStringList asUser;
    if (geteuid() == 0) {
        if (!std::filesystem::exists("/tmp/firebird")) {
            std::filesystem::create_directory("/tmp/firebird");
            std::filesystem::permissions("/tmp/firebird", std::filesystem::perms::owner_all |
                                                               std::filesystem::perms::group_all);
        }
        ASSERT_EQ(std::system(("chown -R nobody:nogroup '" + settings.path().string() + "'").c_str()), 0);
        asUser = {QStringLiteral("--reuid=nobody"), QStringLiteral("--regid=nogroup"), QStringLiteral("--clear-groups")};
    }
    StartTakingSignal(SIGTERM, database, asUser);
    ASSERT_EQ(kill(static_cast<pid_t>(program.processId()), SIGTERM), 0);
    ASSERT_TRUE(program.waitForFinished(kLimitMs));
    EXPECT_EQ(program.exitCode(), 0) << program.readAllStandardError().toStdString();
}

class ProgramLocaleTest : public ProgramProcessTest, public ::testing::WithParamInterface<LocaleCase> {};

// Under the Turkish locale Firebird's own configuration once failed to parse
// ("illegal line <security.db = ...>") and the program stopped at its
// connection message.
TEST_P(ProgramLocaleTest, OpensItsDatabaseAndEndsOnTheSignal) {
    ASSERT_TRUE(testing::TurkishLocalesInstalled()) << "scripts/install-deps.sh makes tr_TR.UTF-8";
    locale = &GetParam();
    StartTakingSignal(SIGTERM);
    ASSERT_EQ(kill(static_cast<pid_t>(program.processId()), SIGTERM), 0);
    ASSERT_TRUE(program.waitForFinished(kLimitMs));
    EXPECT_EQ(program.exitCode(), 0) << program.readAllStandardError().toStdString();
}

INSTANTIATE_TEST_SUITE_P(Locales, ProgramLocaleTest, ::testing::ValuesIn(testing::kLocaleCases),
                         [](const auto& each) { return std::string(each.param.name); });

using SignalInProgramTest = testing::MainWindowFixture;

TEST_F(SignalInProgramTest, ADeleteQuestionUpWhenTheSignalComesCountsAsNoAndTheProgramEnds) {
    Execute({"INSERT INTO RECETE (KAYNO, KURUM, AKTAR, SIL, HASTAADSOYAD) VALUES (1, 1, 'H', 'H', 'HASTA')"});
    const auto menu = OpenMenu();
    const TerminationSignals endOnSignal(*menu);
    menu->show();
    menu->BitBtn1->click();
    TFrmRecListSSK* list = TFrmRecListSSK::Instance();
    ASSERT_NE(list, nullptr);
    ASSERT_EQ(list->QREC.recNo(), 1);

    const MessageSink recorder = SetMessageSink(ShowQtMessageBox);  // real modal boxes
    QTimer::singleShot(0, list->DAOGrid1, [list] { QTest::keyClick(list->DAOGrid1, Qt::Key_Delete); });
    bool asked = false;
    QTimer signalWhenAsked;
    QObject::connect(&signalWhenAsked, &QTimer::timeout, &signalWhenAsked, [&] {
        if (!QApplication::activeModalWidget()) return;
        asked = true;
        signalWhenAsked.stop();
        kill(getpid(), SIGTERM);
    });
    signalWhenAsked.start(5);
    const bool ended = ProgramEnds();
    SetMessageSink(recorder);

    EXPECT_TRUE(asked);
    EXPECT_TRUE(ended);
    EXPECT_FALSE(menu->isVisible());
    Database db;
    db.open(store.params());
    Transaction transaction(db);
    transaction.start();
    Query count(db, transaction);
    count.setSql("SELECT COUNT(*) FROM RECETE");
    count.open();
    EXPECT_EQ(count.asInteger(std::size_t{0}), 1);  // not deleted
}

}  // namespace
}  // namespace kavlora
