/*
 * Runs the database layer against a real temporary Firebird database: parameter translation, typed
 * reading and writing, error texts, and how transactions, queries and the connection end. A Query
 * is tied to a Database and a Transaction, and the transaction must be started before the query
 * runs. The fixture opens a database for each of its tests; the tests of TranslateNamedParams and
 * of a missing file do without it.
 */
#include <gtest/gtest.h>

#include "Conversions.h"
#include "Database.h"
#include "DateValue.h"
#include "Errors.h"
#include "TempDatabase.h"

using namespace kavlora;
using kavlora::testing::TempDatabase;

namespace {

// Members are destroyed in reverse order, so db goes before the store that its file belongs to.
class DatabaseTest : public ::testing::Test {
protected:
    TempDatabase store;
    Database db;
    void SetUp() override { db.open(store.params()); }

    // Returns the first column of the first row. std::size_t{0} picks the overload that takes a
    // column index instead of a name.
    std::int64_t Count(Transaction& transaction, const std::string& sql) {
        Query query(db, transaction);
        query.setSql(sql);
        query.open();
        return query.asInteger(std::size_t{0});
    }
};

// Each "?" is positional, so a name used twice is listed twice. Colons in literals, quoted
// identifiers and comments are left alone, a doubled quote doesn't end a literal, and a colon
// followed by a blank is no parameter.
TEST(TranslateNamedParams, RewritesNamesOutsideLiteralsAndComments) {
    struct Case {
        const char* sql;
        const char* translated;
        std::vector<std::string> names;
    } cases[] = {
        {"SELECT * FROM T WHERE (A = :A) AND (B = :B_2)", "SELECT * FROM T WHERE (A = ?) AND (B = ?)",
         {"A", "B_2"}},
        {"UPDATE T SET A = :X WHERE B = :X", "UPDATE T SET A = ? WHERE B = ?", {"X", "X"}},
        {"SELECT ':NOPE', \"a:b\" FROM T -- :C\nWHERE D = :D /* :E */",
         "SELECT ':NOPE', \"a:b\" FROM T -- :C\nWHERE D = ? /* :E */", {"D"}},
        {"SELECT 'it''s :x' FROM T WHERE A=:A", "SELECT 'it''s :x' FROM T WHERE A=?", {"A"}},
        {"SELECT a FROM T WHERE a = : B", "SELECT a FROM T WHERE a = : B", {}},
    };
    for (const Case& c : cases) {
        std::vector<std::string> names;
        EXPECT_EQ(TranslateNamedParams(c.sql, names), c.translated) << c.sql;
        EXPECT_EQ(names, c.names) << c.sql;
    }
}

TEST_F(DatabaseTest, NamedAndNullParametersReachTheColumns) {
    Transaction transaction(db);
    transaction.start();
    Query insert(db, transaction);
    insert.setSql(
        "INSERT INTO RECETE (KAYNO, KURUM, RECTAR, HASTAADSOYAD, RECTUTAR, TCKIMLIKNO) "
        "VALUES (:KAYNO, :KURUM, :RECTAR, :HASTAADSOYAD, :RECTUTAR, :TCKIMLIKNO)");
    ASSERT_EQ(insert.paramCount(), 6u);
    // Written in lower case on purpose of the check: parameter names are found regardless of case.
    insert.paramByName("kayno").setInteger(7);
    insert.paramByName("KURUM").setInteger(1);
    // The fraction is the time of day: 0.5 is noon and reads back as "12:00:00" below.
    insert.paramByName("RECTAR").setDate(DaysFromCivil({2008, 3, 17}) + 0.5);
    insert.paramByName("HASTAADSOYAD").setText(Cp("AYŞE IŞIK ĞÜÇ"));
    insert.paramByName("RECTUTAR").setDouble(1234.56);
    insert.paramByName("TCKIMLIKNO").setNull();
    insert.execSql();
    transaction.commit();

    transaction.start();
    Query select(db, transaction);
    select.setSql("SELECT * FROM RECETE WHERE KAYNO = :KAYNO");
    select.paramByName("KAYNO").setText("7");  // the database converts the text itself
    select.open();
    ASSERT_FALSE(select.eof());
    EXPECT_EQ(select.asInteger("KAYNO"), 7);
    EXPECT_DOUBLE_EQ(select.asDate("RECTAR"), DaysFromCivil({2008, 3, 17}) + 0.5);
    EXPECT_EQ(select.asText("RECTAR"), "17.03.2008 12:00:00");
    EXPECT_EQ(select.asText("HASTAADSOYAD"), Cp("AYŞE IŞIK ĞÜÇ"));
    EXPECT_DOUBLE_EQ(select.asDouble("RECTUTAR"), 1234.56);
    EXPECT_TRUE(select.isNull("TCKIMLIKNO"));
    // NULL reads as an empty text and as 0, so isNull is what tells it from a real value.
    EXPECT_EQ(select.asText("TCKIMLIKNO"), "");
    EXPECT_EQ(select.asInteger("TCKIMLIKNO"), 0);
    EXPECT_EQ(select.fieldType(select.fieldIndex("HASTAADSOYAD")), FieldType::Text);
    EXPECT_EQ(select.fieldWidth(select.fieldIndex("HASTAADSOYAD")), 50u);
    EXPECT_EQ(select.fieldType(select.fieldIndex("RECTAR")), FieldType::Date);
    select.next();
    EXPECT_TRUE(select.eof());
    EXPECT_THROW(select.paramByName("NOPE"), DatabaseError);
    EXPECT_THROW(select.asText("NOPE"), DatabaseError);
}

TEST_F(DatabaseTest, ErrorsCarryTheDatabasesOwnMessage) {
    Transaction transaction(db);
    transaction.start();
    Query query(db, transaction);
    query.setSql("INSERT INTO RECHAR (RECID, SIRA, BARKOD) VALUES (:RECID, :SIRA, :BARKOD)");
    query.paramByName("RECID").setInteger(1);
    query.paramByName("SIRA").setInteger(1);
    query.paramByName("BARKOD").setText("86995140100180");  // 14 characters into 13
    try {
        query.execSql();
        // FAIL returns from the test and throws nothing here, so the catch below sees just the
        // error of the query.
        FAIL() << "a too long text was accepted";
    } catch (const DatabaseError& error) {
        EXPECT_NE(std::string(error.what()).find("truncation"), std::string::npos) << error.what();
        EXPECT_NE(error.code(), 0);
    }
    // The same query and transaction go on after the failed insert. setSql stands outside the try,
    // so the unknown table has to surface at open.
    query.setSql("SELECT * FROM NO_SUCH_TABLE");
    try {
        query.open();
        FAIL() << "an unknown table was accepted";
    } catch (const DatabaseError& error) {
        EXPECT_NE(std::string(error.what()).find("NO_SUCH_TABLE"), std::string::npos) << error.what();
    }
}

// A text of 65,536 bytes or more once went with a wrapped 16-bit length:
// silently shortened instead of refused.
TEST_F(DatabaseTest, TextLongerThanAMessageCarriesIsRefusedNotShortened) {
    Transaction transaction(db);
    transaction.start();
    Query query(db, transaction);
    // The CAST gives the parameter its type, and CHAR_LENGTH reports how many characters really
    // arrived.
    query.setSql("SELECT CHAR_LENGTH(CAST(:T AS VARCHAR(32765))) FROM RDB$DATABASE");
    query.paramByName("T").setText(std::string(32765, 'a'));
    query.open();
    EXPECT_EQ(query.asInteger(std::size_t{0}), 32765);
    // 32766 is one above the longest text accepted here. 65546 would wrap to 10 in a 16-bit length
    // and pass as a short text.
    for (std::size_t size : {32766, 65536 + 10}) {
        query.paramByName("T").setText(std::string(size, 'a'));
        try {
            query.open();
            FAIL() << size << " bytes were sent as " << query.asInteger(std::size_t{0});
        } catch (const DatabaseError& error) {
            // The message must give the size that was refused, for example "65546".
            EXPECT_NE(std::string(error.what()).find(std::to_string(size)), std::string::npos) << error.what();
        }
    }
}

TEST_F(DatabaseTest, CommitRetainingKeepsWorkAndRollbackRetainingUndoesOnlyWhatFollows) {
    Transaction transaction(db);
    transaction.start();
    Query insert(db, transaction);
    insert.setSql("INSERT INTO RECETE (KURUM) VALUES (:KURUM)");
    insert.paramByName("KURUM").setInteger(1);
    insert.execSql();
    // The work becomes permanent while the transaction stays active, so the inserts below need no
    // new start.
    transaction.commitRetaining();
    EXPECT_TRUE(transaction.active());
    insert.execSql();
    insert.execSql();
    // Undoes the two inserts since commitRetaining; the first one stays.
    transaction.rollbackRetaining();
    EXPECT_TRUE(transaction.active());

    // A second transaction sees committed rows alone, so its count of 1 shows that the first
    // insert was really committed and not just visible to its own transaction.
    Transaction reader(db);
    reader.start();
    EXPECT_EQ(Count(reader, "SELECT COUNT(*) FROM RECETE"), 1);
    EXPECT_EQ(Count(transaction, "SELECT COUNT(*) FROM RECETE"), 1);
}

TEST_F(DatabaseTest, LockConflictBetweenTwoAttachmentsFailsAtOnce) {
    Transaction first(db);
    first.start();
    Query insert(db, first);
    insert.setSql("INSERT INTO RECETE (KAYNO, KURUM) VALUES (5, 1)");
    insert.execSql();
    // Commits the row so that the second attachment can see it; otherwise the DELETE would find
    // nothing and no conflict would arise.
    first.commitRetaining();
    Query update(db, first);
    update.setSql("UPDATE RECETE SET AKTAR = 'H' WHERE KAYNO = 5");
    update.execSql();  // holds the row

    Database other;
    other.open(store.params());
    Transaction second(other);
    second.start();
    Query remove(other, second);
    remove.setSql("DELETE FROM RECETE WHERE KAYNO = :KAYNO");
    remove.paramByName("KAYNO").setInteger(5);
    try {
        // Must fail without waiting for the lock: first is held by this same thread, so a waiting
        // transaction would block here.
        remove.execSql();
        FAIL() << "the locked row was deleted";
    } catch (const DatabaseError& error) {
        EXPECT_NE(std::string(error.what()).find("conflict"), std::string::npos) << error.what();
    }
}

TEST_F(DatabaseTest, ClosingTheDatabaseEndsTransactionsByTheirDefaultAction) {
    {
        Transaction keeps(db, TransactionEnd::CommitRetaining);
        Transaction commits(db, TransactionEnd::Commit);
        keeps.start();
        commits.start();
        Query a(db, keeps);
        a.setSql("INSERT INTO RECETE (KURUM) VALUES (1)");
        a.execSql();
        Query b(db, commits);
        b.setSql("INSERT INTO RECETE (KURUM) VALUES (2)");
        b.execSql();
        // Closes while both transactions are active and their queries still exist. Each
        // transaction has to end by the action given to its constructor.
        db.close();
        EXPECT_FALSE(keeps.active());
        EXPECT_FALSE(commits.active());
    }
    db.open(store.params());
    Transaction reader(db);
    reader.start();
    // Two rows after reopening mean that both default actions committed.
    EXPECT_EQ(Count(reader, "SELECT COUNT(*) FROM RECETE"), 2);
}

TEST_F(DatabaseTest, CommitClosesOpenQueriesOfThatTransaction) {
    Transaction transaction(db);
    transaction.start();
    Query query(db, transaction);
    query.setSql("SELECT RDB$RELATION_NAME FROM RDB$RELATIONS");
    query.open();
    // Makes sure that a row is still waiting, so the eof after the commit comes from closing the
    // query and not from having read to the end.
    ASSERT_FALSE(query.eof());
    transaction.commit();
    EXPECT_FALSE(query.isOpen());
    EXPECT_TRUE(query.eof());
    EXPECT_THROW(query.open(), DatabaseError);  // no running transaction
}

TEST(DatabaseOpen, MissingFileIsADatabaseError) {
    kavlora::testing::TempDir dir;
    Database db;
    // The folder exists and the file doesn't, so the failure comes from the attach, which must
    // leave db unconnected.
    EXPECT_THROW(db.open({(dir.path() / "none.fdb").string(), "SYSDBA", ""}), DatabaseError);
    EXPECT_FALSE(db.connected());
}

}  // namespace
