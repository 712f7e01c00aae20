/*
 * Tests the routines that take generator values, run checked statements and open or close
 * transactions, against a fresh temporary store. The generator tests use a transaction apart from
 * the one that writes rows, because GeneratorValue commits its own when it succeeds. Results are
 * mostly counted through a separate reader, so a row shows up only once the routine under test has
 * really committed it.
 */
#include <gtest/gtest.h>

#include "Conversions.h"
#include "Database.h"
#include "Errors.h"
#include "MessageRecorder.h"
#include "StoreRoutines.h"
#include "TempDatabase.h"

using namespace kavlora;
using kavlora::testing::MessageRecorder;
using kavlora::testing::TempDatabase;

namespace {

class StoreRoutinesTest : public ::testing::Test {
protected:
    TempDatabase store;
    Database db;
    void SetUp() override { db.open(store.params()); }

    // Starts a transaction of its own, so it sees committed rows and none that a test's open
    // transaction still holds. That makes a count here proof of what was kept or undone.
    std::int64_t Scalar(const std::string& sql) {
        Transaction reader(db);
        reader.start();
        Query query(db, reader);
        query.setSql(sql);
        query.open();
        return query.asInteger(std::size_t{0});
    }
};

TEST_F(StoreRoutinesTest, GeneratorValueStepsAndReads) {
    Transaction generatorTransaction(db);
    Query generator(db, generatorTransaction);
    EXPECT_EQ(GeneratorValue(generator, "DBVERSIYON", 0), 100);
    EXPECT_EQ(GeneratorValue(generator, "DBVERSIYON", 0), 100);
    EXPECT_FALSE(generatorTransaction.active());  // committed, not retained

    // A step of 1 returns the value after the move. Firebird keeps generators outside transaction
    // control, so the rollback below removes the row but does not give the number back.
    const std::int64_t first = GeneratorValue(generator, "RECETE", 1);
    Transaction work(db);
    work.start();
    Query insert(db, work);
    insert.setSql("INSERT INTO RECETE (KAYNO) VALUES (:KAYNO)");
    insert.paramByName("KAYNO").setInteger(first);
    insert.execSql();
    work.rollback();  // a value once taken stays taken
    EXPECT_EQ(GeneratorValue(generator, "RECETE", 1), first + 1);
}

TEST_F(StoreRoutinesTest, GeneratorValueFailureLeavesItsTransactionRunning) {
    Transaction generatorTransaction(db);
    Query generator(db, generatorTransaction);
    EXPECT_THROW(GeneratorValue(generator, "NO_SUCH_GENERATOR", 0), DatabaseError);
    // Success commits this transaction but an error leaves it open, so the following call has to
    // cope with one already running.
    EXPECT_TRUE(generatorTransaction.active());
    EXPECT_EQ(GeneratorValue(generator, "DBVERSIYON", 0), 100);  // the next call goes on
}

TEST_F(StoreRoutinesTest, FailingSecondLineUndoesTheWholePrescriptionTellsAndAborts) {
    MessageRecorder messages;
    Transaction transaction(db);
    Query query(db, transaction);
    PrepareTransaction(transaction);
    query.setSql("INSERT INTO RECETE (KAYNO, KURUM, HASTAADSOYAD) VALUES (:KAYNO, :KURUM, :HASTAADSOYAD)");
    ClearQueryParams(query);
    // Only KAYNO gets a value here; the other two parameters go in as ClearQueryParams left them.
    query.paramByName("KAYNO").setInteger(1);
    ASSERT_TRUE(ExecChecked(query, Cp("Reçete Kaydedilemedi"), true, true));
    query.setSql("INSERT INTO RECHAR (RECID, SIRA, BARKOD) VALUES (:RECID, :SIRA, :BARKOD)");
    query.paramByName("RECID").setInteger(1);
    query.paramByName("SIRA").setInteger(1);
    query.paramByName("BARKOD").setText("8699514010018");
    ASSERT_TRUE(ExecChecked(query, Cp("Reçete İlaç Detayı Kaydedilemedi"), true, true));
    query.paramByName("SIRA").setInteger(2);
    query.paramByName("BARKOD").setText("86995140100189999");  // longer than the column
    EXPECT_THROW(ExecChecked(query, Cp("Reçete İlaç Detayı Kaydedilemedi"), true, true), SilentAbort);

    ASSERT_EQ(messages.boxes.size(), 1u);
    EXPECT_EQ(messages.boxes[0].caption, "Mesaj");
    EXPECT_EQ(messages.boxes[0].icon, MessageIcon::None);
    const std::string expectedStart = Cp("Reçete İlaç Detayı Kaydedilemedi\r"
                                         "Lütfen Destek Aldığınız Zentrivo Bayisine Danışın\r");
    EXPECT_EQ(messages.boxes[0].text.substr(0, expectedStart.size()), expectedStart);
    EXPECT_NE(messages.boxes[0].text.find("truncation"), std::string::npos);
    EXPECT_TRUE(transaction.active());
    CommitIfActive(&transaction);  // what a caller would have reached: nothing is left
    EXPECT_EQ(Scalar("SELECT COUNT(*) FROM RECETE"), 0);
    EXPECT_EQ(Scalar("SELECT COUNT(*) FROM RECHAR"), 0);
}

TEST_F(StoreRoutinesTest, ExecCheckedFlagsChooseWhatHappens) {
    MessageRecorder messages;
    Transaction transaction(db);
    Query query(db, transaction);
    PrepareTransaction(transaction);
    query.setSql("INSERT INTO RECETE (KAYNO) VALUES (1)");
    ASSERT_TRUE(ExecChecked(query, "", true, true));
    query.setSql("INSERT INTO NO_SUCH_TABLE VALUES (1)");
    // With both flags false the failure is only a return value. The row inserted before it stays
    // in the transaction, and the commit below keeps it.
    EXPECT_FALSE(ExecChecked(query, "", false, false));  // no box, no undo, no abort
    EXPECT_TRUE(messages.boxes.empty());
    CommitIfActive(&transaction);
    EXPECT_EQ(Scalar("SELECT COUNT(*) FROM RECETE"), 1);
}

TEST_F(StoreRoutinesTest, PrepareTransactionStartsAndSealsEarlierWork) {
    Transaction transaction(db);
    PrepareTransaction(transaction);
    EXPECT_TRUE(transaction.active());
    Query query(db, transaction);
    query.setSql("INSERT INTO RECETE (KAYNO) VALUES (1)");
    query.execSql();
    // Called on a running transaction, this commits row 1 and leaves the transaction usable. The
    // rollback then takes away row 2 alone, and the separate reader counts 1.
    PrepareTransaction(transaction);
    query.setSql("INSERT INTO RECETE (KAYNO) VALUES (2)");
    query.execSql();
    transaction.rollbackRetaining();  // undoes only what followed
    EXPECT_EQ(Scalar("SELECT COUNT(*) FROM RECETE"), 1);

    // A null pointer and a transaction that was never started are both accepted, and the idle one
    // is not started by the call.
    CommitIfActive(nullptr);
    Transaction idle(db);
    CommitIfActive(&idle);
    EXPECT_FALSE(idle.active());
}

TEST_F(StoreRoutinesTest, SyncGeneratorToMaxRepairsTheCounter) {
    Transaction main(db, TransactionEnd::CommitRetaining);
    Query qgen(db, main);
    Transaction generatorTransaction(db);
    Query generator(db, generatorTransaction);
    // Moves the counter ahead by 50 while the table is empty, so the first repair has to bring it
    // down, not up.
    GeneratorValue(generator, "RECETE", 50);

    EXPECT_TRUE(SyncGeneratorToMax(qgen, "RECETE", "KAYNO", 0, "RECETE"));
    EXPECT_EQ(GeneratorValue(generator, "RECETE", 0), 0);  // empty table

    PrepareTransaction(main);
    Query insert(db, main);
    // The largest key, 120, is neither first nor last, so the counter must follow the maximum and
    // not the order of insertion. The next step of 1 then gives 121.
    for (int kayno : {7, 120, 33}) {
        insert.setSql("INSERT INTO RECETE (KAYNO) VALUES (:KAYNO)");
        insert.paramByName("KAYNO").setInteger(kayno);
        insert.execSql();
    }
    CommitIfActive(&main);
    EXPECT_TRUE(SyncGeneratorToMax(qgen, "RECETE", "KAYNO", 0, "RECETE"));
    EXPECT_EQ(GeneratorValue(generator, "RECETE", 1), 121);

    // A failed repair returns false and does not throw. The same query is used again afterwards,
    // and an unknown generator is reported in the same way as an unknown table.
    EXPECT_FALSE(SyncGeneratorToMax(qgen, "NO_SUCH_TABLE", "KAYNO", 0, "RECETE"));
    EXPECT_EQ(GeneratorValue(generator, "RECETE", 0), 121);  // unchanged
    EXPECT_FALSE(SyncGeneratorToMax(qgen, "RECETE", "KAYNO", 0, "NO_SUCH_GENERATOR"));
}

}  // namespace
