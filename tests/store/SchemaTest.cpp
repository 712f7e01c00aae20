/*
 * Checks how a script is cut into statements and what a newly made store is like on disk and in
 * use. The splitter works on plain text, while the format tests open a temporary store and read
 * its settings and generated values back by query inside a started transaction. The creation tests
 * use both the command-line program and the library call, and compare exit codes, thrown errors
 * and what is left on disk.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>

#include "Database.h"
#include "Errors.h"
#include "Schema.h"
#include "TempDatabase.h"

using namespace kavlora;
using kavlora::testing::TempDatabase;
using kavlora::testing::TempDir;

namespace {

// Reads column 0 of the first row without testing for an empty result, so it suits queries that
// yield a row, such as COUNT(*). The caller must have started the transaction.
std::int64_t Scalar(Database& db, Transaction& transaction, const std::string& sql) {
    Query query(db, transaction);
    query.setSql(sql);
    query.open();
    return query.asInteger(std::size_t{0});
}

// std::system returns a wait status, which has to be decoded before it can be compared with an
// exit code. The -1 for an abnormal end lies outside the 0 to 255 of real exit codes.
int RunCreateDb(const std::string& path) {
    const std::string command = std::string(KAVLORA_CREATEDB) + " '" + path + "' >/dev/null 2>&1";
    const int status = std::system(command.c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

TEST(SplitSqlScript, HonoursTerminatorsCommentsAndLiterals) {
    const auto statements = SplitSqlScript(
        "/* head; */ CREATE TABLE A (X INTEGER);\n"
        "INSERT INTO A VALUES (';'); -- tail; \n"
        "SET TERM ^ ;\nCREATE TRIGGER T FOR A AS BEGIN X = 1; END^\nSET TERM ; ^\n"
        "COMMIT");
    // Semicolons inside comments and the quoted ';' do not split. Under SET TERM ^ the trigger
    // keeps its inner semicolons, the SET TERM lines themselves are not returned, and the last
    // COMMIT counts although nothing ends it.
    ASSERT_EQ(statements.size(), 4u);
    EXPECT_EQ(statements[0], "CREATE TABLE A (X INTEGER)");
    EXPECT_EQ(statements[1], "INSERT INTO A VALUES (';')");
    EXPECT_EQ(statements[2], "CREATE TRIGGER T FOR A AS BEGIN X = 1; END");
    EXPECT_EQ(statements[3], "COMMIT");
}

TEST(StoreFormat, DialectCharacterSetVersionAndAttachmentSettings) {
    TempDatabase store;
    Database db;
    db.open(store.params());
    Transaction transaction(db);
    transaction.start();
    // A step of 0 reads the generator without moving it.
    EXPECT_EQ(Scalar(db, transaction, "SELECT GEN_ID(DBVERSIYON,0) FROM RDB$DATABASE"), 100);
    EXPECT_EQ(Scalar(db, transaction, "SELECT MON$SQL_DIALECT FROM MON$DATABASE"), 1);
    EXPECT_EQ(Scalar(db, transaction, "SELECT MON$FORCED_WRITES FROM MON$DATABASE"), 1);
    EXPECT_EQ(Scalar(db, transaction, "SELECT MON$SWEEP_INTERVAL FROM MON$DATABASE"), 20000);
    Query charset(db, transaction);
    charset.setSql("SELECT RDB$CHARACTER_SET_NAME FROM RDB$DATABASE");
    charset.open();
    EXPECT_EQ(charset.asText(std::size_t{0}), "WIN1254");
}

TEST(StoreFormat, StoreGivesKeyAndTimeAndLetsLinesOutliveTheirHeaderInOneTransaction) {
    TempDatabase store;
    Database db;
    db.open(store.params());
    Transaction transaction(db);
    transaction.start();
    Query query(db, transaction);
    // The insert names no KAYNO, so 42, one above the 41 set here, shows that the store itself
    // supplied the key.
    query.setSql("SET GENERATOR RECETE TO 41");
    query.execSql();
    query.setSql("INSERT INTO RECETE (KURUM, AKTAR, SIL) VALUES (1, 'H', 'E')");
    query.execSql();
    // In dialect 1 a DATE carries the time too, so the difference is a fraction of days and 1.0 /
    // 24 means one hour.
    query.setSql("SELECT KAYNO, KAYTAR, CAST('NOW' AS DATE) - KAYTAR FROM RECETE");
    query.open();
    EXPECT_EQ(query.asInteger("KAYNO"), 42);
    EXPECT_FALSE(query.isNull("KAYTAR"));
    EXPECT_LT(query.asDouble(std::size_t{2}), 1.0 / 24);  // recorded just now

    for (int sira = 1; sira <= 2; ++sira) {
        query.setSql("INSERT INTO RECHAR (RECID, SIRA) VALUES (42, :SIRA)");
        query.paramByName("SIRA").setInteger(sira);
        query.execSql();
    }
    // The parameter still holds 2 from the last pass, so this repeats (42, 2).
    EXPECT_THROW(query.execSql(), DatabaseError);  // (RECID, SIRA) is unique
    // The header goes first, while two lines still refer to it; a foreign key checked per
    // statement would refuse this order.
    query.setSql("DELETE FROM RECETE WHERE (KAYNO = :KAYNO)");
    query.paramByName("KAYNO").setInteger(42);
    query.execSql();
    query.setSql("DELETE FROM RECHAR WHERE (RECID = :RECID)");
    query.paramByName("RECID").setInteger(42);
    query.execSql();
    transaction.commit();
    transaction.start();
    EXPECT_EQ(Scalar(db, transaction, "SELECT COUNT(*) FROM RECHAR"), 0);
}

TEST(CreateDb, MakesADatabaseAndNeverTouchesAnExistingFile) {
    TempDir dir;
    const std::string path = (dir.path() / "new.fdb").string();
    EXPECT_EQ(RunCreateDb(path), 0);
    Database db;
    EXPECT_NO_THROW(db.open({path, "SYSDBA", ""}));
    db.close();

    const auto size = std::filesystem::file_size(path);
    EXPECT_NE(RunCreateDb(path), 0);
    EXPECT_EQ(std::filesystem::file_size(path), size);

    const std::string data = (dir.path() / "data.txt").string();
    std::ofstream(data) << "pharmacy data";
    EXPECT_NE(RunCreateDb(data), 0);
    std::ifstream in(data);
    std::string kept;
    std::getline(in, kept);
    EXPECT_EQ(kept, "pharmacy data");

    EXPECT_NE(RunCreateDb((dir.path() / "missing" / "x.fdb").string()), 0);
    EXPECT_FALSE(std::filesystem::exists(dir.path() / "missing"));
}

TEST(CreateDb, DamagedFileIsRefusedWithADatabaseError) {
    TempDir dir;
    const std::string path = (dir.path() / "damaged.fdb").string();
    // The temporary stream closes at the end of this statement, so all 40000 bytes are in the file
    // before the engine opens it. The length check at the end shows that neither refusal replaced
    // or cut the file.
    std::ofstream(path) << std::string(40000, 'x');
    Database db;
    EXPECT_THROW(db.open({path, "SYSDBA", ""}), DatabaseError);
    EXPECT_THROW(CreateStoreDatabase({path, "SYSDBA", ""}), DatabaseError);
    EXPECT_EQ(std::filesystem::file_size(path), 40000u);
}

}  // namespace
