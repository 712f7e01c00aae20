// The store beside other processes: the pharmacy's software (here isql-fb
// with Kavlora's Firebird configuration) and a local Firebird server read the
// tables and set AKTAR while Kavlora holds its connection and goes on writing.
#include <gtest/gtest.h>

#include <chrono>
#include <clocale>
#include <cstdio>
#include <fstream>
#include <memory>
#include <sstream>
#include <thread>

#include "Connection.h"
#include "Conversions.h"
#include "Database.h"
#include "Errors.h"
#include "FirebirdServer.h"
#include "LocalEngine.h"
#include "LocaleCases.h"
#include "Schema.h"
#include "SmallDisk.h"
#include "StoreRoutines.h"
#include "TempDatabase.h"

using namespace kavlora;
using kavlora::testing::FirebirdServer;
using kavlora::testing::TempDatabase;
using kavlora::testing::TempDir;

namespace {

std::string ReadAll(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

/// isql-fb as the pharmacy's software would run it beside Kavlora: the same
/// configuration and lock folder, embedded access to the file.
std::string IsqlCommand(const std::string& database, const std::filesystem::path& output) {
    return kavlora::testing::FirebirdToolVariables(database) + "isql-fb -q -user SYSDBA '" + database + "' >'" +
           output.string() + "' 2>&1";
}

/// One prescription with one drug line, written the way a capture writes.
void StorePrescription(Database& db, Transaction& transaction, int kayno) {
    Query insert(db, transaction);
    PrepareTransaction(transaction);
    insert.setSql("INSERT INTO RECETE (KAYNO, KURUM, AKTAR, SIL) VALUES (:KAYNO, 1, 'H', 'H')");
    insert.paramByName("KAYNO").setInteger(kayno);
    ASSERT_TRUE(ExecChecked(insert, "", true, false));
    insert.setSql("INSERT INTO RECHAR (RECID, SIRA, MIKTAR) VALUES (:KAYNO, 1, 2)");
    ASSERT_TRUE(ExecChecked(insert, "", true, false));
    CommitIfActive(&transaction);
}

std::string AktarOf(Database& db, Transaction& transaction, int kayno) {
    PrepareTransaction(transaction);
    Query select(db, transaction);
    select.setSql("SELECT AKTAR FROM RECETE WHERE KAYNO = :KAYNO");
    select.paramByName("KAYNO").setInteger(kayno);
    select.open();
    return select.eof() ? "none" : select.asText("AKTAR");
}

template <class Condition>
bool WaitFor(Condition condition) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (!condition()) {
        if (std::chrono::steady_clock::now() > deadline) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return true;
}

TEST(SharedDatabase, AnotherProcessReadsAndSetsAktarWhileKavloraHoldsTheConnection) {
    TempDatabase store;
    TempDir scratch;
    Database db;
    Transaction main(db, TransactionEnd::CommitRetaining);
    ConnectDatabase(db, {"", "", store.name()}, {});
    StorePrescription(db, main, 1);

    const auto script = scratch.path() / "take-over.sql";
    std::ofstream(script) << "SELECT 'RECETE=' || COUNT(*) FROM RECETE;\n"
                             "SELECT 'RECHAR=' || COUNT(*) FROM RECHAR;\n"
                             "UPDATE RECETE SET AKTAR = 'E' WHERE KAYNO = 1;\nCOMMIT;\n";
    const auto output = scratch.path() / "take-over.txt";
    const int status = std::system((IsqlCommand(store.name(), output) + " -i '" + script.string() + "'").c_str());
    const std::string printed = ReadAll(output);
    ASSERT_EQ(status, 0) << printed;
    EXPECT_NE(printed.find("RECETE=1"), std::string::npos) << printed;
    EXPECT_NE(printed.find("RECHAR=1"), std::string::npos) << printed;

    // Kavlora goes on capturing on the same connection and sees the change.
    StorePrescription(db, main, 2);
    EXPECT_EQ(AktarOf(db, main, 1), "E");
    EXPECT_EQ(AktarOf(db, main, 2), "H");
}

TEST(SharedDatabase, KavloraStartsWhileAnotherProcessHasTheDatabaseOpen) {
    TempDatabase store;
    TempDir scratch;
    const auto output = scratch.path() / "holder.txt";
    FILE* holder = popen(IsqlCommand(store.name(), output).c_str(), "w");
    ASSERT_NE(holder, nullptr);
    std::fputs("SELECT 'HOLDING' FROM RDB$DATABASE;\n", holder);
    std::fflush(holder);
    ASSERT_TRUE(WaitFor([&] { return ReadAll(output).find("HOLDING") != std::string::npos; }))
        << ReadAll(output);

    {
        Database db;
        Transaction main(db, TransactionEnd::CommitRetaining);
        ConnectDatabase(db, {"", "", store.name()}, {});
        StorePrescription(db, main, 7);
    }

    std::fputs("COMMIT;\nSELECT 'SEEN=' || COUNT(*) FROM RECHAR WHERE RECID = 7;\n", holder);
    EXPECT_EQ(pclose(holder), 0) << ReadAll(output);
    EXPECT_NE(ReadAll(output).find("SEEN=1"), std::string::npos) << ReadAll(output);
}

TEST(SharedDatabase, LocalServerInTheSameModeHoldsTheDatabaseOpen) {
    TempDir files;
    const std::string file = (files.path() / "ECZANE_AKTARIM.FDB").string();
    FirebirdServer server({"", "SuperClassic", LockFolderFor(file)});
    const std::string remote = server.address() + ":" + file;
    CreateStoreDatabase({remote, server.user(), server.password()});

    Database held;
    Transaction reader(held);
    held.open({remote, server.user(), server.password()});

    Database local;
    Transaction main(local, TransactionEnd::CommitRetaining);
    ConnectDatabase(local, {"", "", file}, {server.user(), ""});
    StorePrescription(local, main, 3);

    EXPECT_EQ(AktarOf(held, reader, 3), "H");
}

}  // namespace

// The engine's configuration parser needs "i" and "I" to be each other's
// case, and it writes a double as text with the C library's decimal point;
// only those two give way, the rest of the user's locale stays.
TEST(EngineLocale, TurkishRulesGiveWayOnlyForCharacterClassesAndNumbers) {
    ASSERT_TRUE(kavlora::testing::TurkishLocalesInstalled()) << "scripts/install-deps.sh makes tr_TR.UTF-8";
    const std::string before = std::setlocale(LC_ALL, nullptr);
    for (const char* start : {"tr_TR.UTF-8", "az_AZ.UTF-8", "C"}) {
        ASSERT_NE(std::setlocale(LC_ALL, start), nullptr) << start;
        KeepEngineLocale();
        EXPECT_STREQ(std::setlocale(LC_CTYPE, nullptr), "C.UTF-8") << start;
        EXPECT_STREQ(std::setlocale(LC_NUMERIC, nullptr), "C") << start;
        for (int category : {LC_COLLATE, LC_MESSAGES, LC_TIME, LC_MONETARY})
            EXPECT_STREQ(std::setlocale(category, nullptr), start) << start;
    }
    std::setlocale(LC_ALL, before.c_str());
}

// Under the Turkish locale of a Qt program the embedded engine wrote 1.5 as
// "1,500000000000000".
TEST(EngineLocale, EngineWritesNumbersWithADecimalPointUnderTheTurkishLocale) {
    ASSERT_TRUE(kavlora::testing::TurkishLocalesInstalled()) << "scripts/install-deps.sh makes tr_TR.UTF-8";
    const std::string before = std::setlocale(LC_ALL, nullptr);
    std::setlocale(LC_ALL, "tr_TR.UTF-8");
    const TempDatabase store;
    EXPECT_EQ(kavlora::testing::FirstRow(store.params(),
                                         "SELECT CAST(CAST(1.5 AS DOUBLE PRECISION) AS VARCHAR(30)) FROM RDB$DATABASE"),
              std::vector<std::string>{"1.500000000000000"});
    std::setlocale(LC_ALL, before.c_str());
}

// The engine takes its lock folder once per process, from the first local
// database; when that folder's parent was gone by the time another
// database's last attachment ended, the engine aborted the whole process
// ("terminate called after throwing ... system_call_failed").
TEST(EngineLockFolder, OutlivesTheTemporaryFolderThatHeldIt) {
    auto first = std::make_unique<TempDatabase>();
    const TempDatabase second;
    Database db;
    db.open(second.params());
    first.reset();
    db.close();
    db.open(second.params());
    EXPECT_TRUE(db.connected());
}


// A second user renamed the lock folder while Kavlora was attached and made
// a new one: every process attaching from then on would get a lock table of
// its own over the same file.
TEST(EngineLockFolder, ReplacedOrRemovedWhileAttachedStopsTheWritesUntilItIsBack) {
    const TempDatabase database;
    Database db;
    db.open(database.params());
    Transaction transaction(db);
    StorePrescription(db, transaction, 1);
    const std::filesystem::path lockFolder = std::getenv("FIREBIRD_LOCK");
    const std::filesystem::path aside = lockFolder.string() + ".aside";
    for (const bool replaced : {true, false}) {
        SCOPED_TRACE(replaced ? "replaced" : "removed");
        std::filesystem::rename(lockFolder, aside);
        if (replaced) std::filesystem::create_directory(lockFolder);
        try {
            PrepareTransaction(transaction);
            ADD_FAILURE() << "a write went ahead beside another lock folder";
        } catch (const DatabaseError& error) {
            EXPECT_NE(std::string(error.what()).find(Cp("kilit klasörü Kavlora açıkken değiştirildi ya da silindi: ") +
                                                     lockFolder.string()),
                      std::string::npos)
                << error.what();
        }
        std::filesystem::remove(lockFolder);
        std::filesystem::rename(aside, lockFolder);
    }
    StorePrescription(db, transaction, 2);
    db.close();
    EXPECT_EQ(kavlora::testing::FirstRow(database.params(), "SELECT COUNT(*) FROM RECETE"),
              std::vector<std::string>{"2"});
}

// A write on a disk without room once reached the engine, which failed it
// with a bare input/output error after using the last blocks.
TEST(DiskRoom, AWriteOnAFullDiskIsRefusedNamingTheDiskAndGoesThroughOnceThereIsRoom) {
    kavlora::testing::SmallDisk disk(80);
    if (!disk.unavailable().empty()) GTEST_SKIP() << disk.unavailable();
    const std::string database = (disk.path() / "ECZANE_AKTARIM.FDB").string();
    ASSERT_EQ(std::system(("'" KAVLORA_CREATEDB "' '" + database + "' >/dev/null 2>&1").c_str()), 0);
    Database db;
    db.open({database, "SYSDBA", ""});
    Transaction transaction(db);
    disk.fill();
    try {
        PrepareTransaction(transaction);
        ADD_FAILURE() << "a write on a full disk went ahead";
    } catch (const DatabaseError& error) {
        EXPECT_NE(std::string(error.what()).find("Disk dolu: " + disk.path().string() + " diskinde 0 MB"),
                  std::string::npos)
            << error.what();
    }
    disk.makeRoom();
    StorePrescription(db, transaction, 1);
    db.close();
    EXPECT_EQ(kavlora::testing::FirstRow({database, "SYSDBA", ""}, "SELECT COUNT(*) FROM RECHAR"),
              std::vector<std::string>{"1"});
}
