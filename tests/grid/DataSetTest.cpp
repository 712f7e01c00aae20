/*
 * Tests for data sets that read a query's rows in batches, for one held in memory, and for a grid
 * that moves over a data set whose cursor fails midway. The database tests insert numbered rows in
 * a committed transaction, build a list ordered by KAYNO on the fixture's listTransaction, open it
 * and then move through it. KAYNO runs from 1 without gaps, so it tells which row is current. Most
 * sizes are expressed through DataSet::kBatch, so the expectations follow the batch size if it
 * changes.
 */
#include <gtest/gtest.h>

#include <QSignalSpy>
#include <QTest>
#include <ostream>

#include "Conversions.h"
#include "DAOGrid.h"
#include "DataSet.h"
#include "Errors.h"
#include "MessageRecorder.h"
#include "StoreFixture.h"

namespace kavlora {
namespace {

using testing::StoreFixture;

class QueryDataSetTest : public StoreFixture {
protected:
    // Not started here: opening a list starts it. It is a fixture member, so it outlives the lists
    // that the tests hold as locals.
    Transaction listTransaction{db, TransactionEnd::CommitRetaining};

    /// Prescriptions 1..count of institution 1, not transferred.
    void AddPrescriptions(int count) {
        // A separate transaction, committed before the method returns, so the rows are stored by
        // the time a list opens under listTransaction. Numbering starts at 1 on every call, so a
        // second call in one test would insert the same KAYNO values again.
        Transaction transaction(db);
        transaction.start();
        Query insert(db, transaction);
        insert.setSql(
            "INSERT INTO RECETE (KAYNO, KURUM, AKTAR, SIL, HASTAADSOYAD, NETTUTAR) "
            "VALUES (:KAYNO, 1, 'H', 'H', :AD, :NET)");
        for (int i = 1; i <= count; ++i) {
            insert.paramByName("KAYNO").setInteger(i);
            insert.paramByName("AD").setText(Cp("HASTA ") + std::to_string(i));
            // Gives amounts that are easy to check: row 1 holds 1000.5 and row 2 holds 2001.
            insert.paramByName("NET").setDouble(i * 1000.5);
            insert.execSql();
        }
        transaction.commit();
    }

    // The clause goes into the SQL text as it stands, ahead of ORDER BY, so varying values are
    // passed as parameters before open(). The order by KAYNO is what lets tests equate a position
    // with a number.
    std::unique_ptr<QueryDataSet> List(const std::string& where = "") {
        auto list = std::make_unique<QueryDataSet>(db, listTransaction);
        list->setSql("SELECT * FROM RECETE " + where + " ORDER BY KAYNO");
        return list;
    }
};

TEST_F(QueryDataSetTest, ReadsInBatchesAndFetchesWhatAMoveNeeds) {
    AddPrescriptions(DataSet::kBatch * 3 + 5);
    auto list = List();
    // Connected before open(), because the scroll raised by the opening is counted too.
    QSignalSpy scrolled(list.get(), &DataSet::afterScroll);
    list->open();

    EXPECT_TRUE(listTransaction.active());  // started by the opening
    EXPECT_EQ(list->rowCount(), DataSet::kBatch);
    EXPECT_FALSE(list->allFetched());
    EXPECT_EQ(list->recNo(), 1);
    EXPECT_EQ(scrolled.count(), 1);
    EXPECT_EQ(list->fieldByName("KAYNO").asInteger(), 1);

    // moveTo counts from 0 while recNo and KAYNO count from 1, so index 2 * kBatch + 3 is KAYNO 2
    // * kBatch + 4. That row lies in the third batch, and whole batches are read to reach it.
    list->moveTo(DataSet::kBatch * 2 + 3);
    EXPECT_EQ(list->rowCount(), DataSet::kBatch * 3);
    EXPECT_EQ(list->fieldByName("kayno").asInteger(), DataSet::kBatch * 2 + 4);

    list->last();
    EXPECT_TRUE(list->allFetched());
    EXPECT_EQ(list->recNo(), DataSet::kBatch * 3 + 5);
    list->next();
    EXPECT_TRUE(list->eof());
    EXPECT_EQ(list->recNo(), DataSet::kBatch * 3 + 5);
    // The three are the opening, moveTo and last; next on the final row only sets eof.
    EXPECT_EQ(scrolled.count(), 3);  // a move that stays on the row raises nothing
}

TEST_F(QueryDataSetTest, ReopeningWithOtherParametersReturnsToTheFirstRow) {
    AddPrescriptions(10);
    auto list = List("WHERE KAYNO > :FROM_NO");
    list->paramByName("FROM_NO").setInteger(0);
    list->open();
    list->moveTo(5);

    list->close();
    // Rows 8, 9 and 10 remain, so the earlier index 5 would lie outside the new result.
    list->paramByName("FROM_NO").setInteger(7);
    list->open();
    EXPECT_EQ(list->rowCount(), 3);
    EXPECT_EQ(list->recNo(), 1);
    EXPECT_EQ(list->fieldByName("KAYNO").asInteger(), 8);

    list->close();
    list->paramByName("FROM_NO").setInteger(10);
    list->open();
    EXPECT_TRUE(list->isEmpty());
    EXPECT_EQ(list->recNo(), 0);
    EXPECT_EQ(list->fieldByName("KAYNO").asInteger(), 0);  // an empty list reads as 0
}

TEST_F(QueryDataSetTest, FieldsShowNullsFormatsAndTheDrawnRow) {
    AddPrescriptions(2);
    auto list = List();
    list->open();
    // The references are taken once and used for the rest of the test; what they read follows the
    // data set's active row.
    DataField& net = list->fieldByName("NETTUTAR");
    DataField& kaytar = list->fieldByName("KAYTAR");
    DataField& rectar = list->fieldByName("RECTAR");

    EXPECT_EQ(net.displayText(), QStringLiteral("1000,5"));
    net.setDisplayFormat(QStringLiteral(",0.00"));
    EXPECT_EQ(net.displayText(), QStringLiteral("1.000,50"));
    EXPECT_EQ(net.alignment(), Qt::AlignRight);
    EXPECT_EQ(list->fieldByName("HASTAADSOYAD").alignment(), Qt::AlignLeft);
    EXPECT_TRUE(rectar.isNull());
    EXPECT_EQ(rectar.displayText(), QString());
    EXPECT_TRUE(kaytar.isDateTime());
    EXPECT_EQ(kaytar.displayText().size(), 19) << kaytar.displayText().toStdString();  // recorded with its time

    {
        // Index 1 is the second row, 2 * 1000.5 = 2001. While the object lives, fields read that
        // row although recNo stays at 1; the end of the block brings them back to the current row.
        DataSet::ActiveRow drawn(*list, 1);
        EXPECT_EQ(net.displayText(), QStringLiteral("2.001,00"));
        EXPECT_EQ(list->recNo(), 1);
    }
    EXPECT_EQ(list->fieldByName("KAYNO").asInteger(), 1);
}

TEST_F(QueryDataSetTest, LocateAndBookmarks) {
    AddPrescriptions(DataSet::kBatch + 10);
    auto list = List();
    list->open();
    const std::string target = "HASTA " + std::to_string(DataSet::kBatch + 7);

    // The target is beyond the first batch, so the search has to fetch more rows. The flags are
    // ignore case, then accept a partial match: here case is ignored and the whole value must
    // match.
    EXPECT_TRUE(list->locate("HASTAADSOYAD", QString::fromStdString("hasta " + std::to_string(DataSet::kBatch + 7)),
                             true, false));
    EXPECT_EQ(list->fieldByName("HASTAADSOYAD").asString(), target);
    const DataSet::Bookmark mark = list->bookmark();

    EXPECT_FALSE(list->locate("HASTAADSOYAD", QStringLiteral("hasta 1"), false, true));  // case counts
    // A failed search leaves the current row where it was.
    EXPECT_EQ(list->bookmark(), mark);
    // Row 2 lies before the current row, so the search covers the list from its start and not just
    // the rows ahead.
    EXPECT_TRUE(list->locate("HASTAADSOYAD", QStringLiteral("HASTA 2"), false, true));
    EXPECT_EQ(list->recNo(), 2);
    EXPECT_FALSE(list->locate("NO_SUCH_FIELD", QStringLiteral("x"), true, true));

    list->gotoBookmark(mark);
    EXPECT_EQ(list->fieldByName("HASTAADSOYAD").asString(), target);
}

TEST_F(QueryDataSetTest, RowsReadStayWhenTheTransactionEnds) {
    // One row more than a batch, so a row is still unread when the cursor closes; it is the one
    // missing from the expectations below.
    AddPrescriptions(DataSet::kBatch + 1);
    auto list = List();
    list->open();
    listTransaction.commit();  // closes the cursor under the data set
    EXPECT_EQ(list->fetchMore(DataSet::kBatch), 0);
    EXPECT_TRUE(list->allFetched());
    list->last();
    EXPECT_EQ(list->recNo(), DataSet::kBatch);
    EXPECT_EQ(list->fieldByName("KAYNO").asInteger(), DataSet::kBatch);
}

TEST_F(QueryDataSetTest, AStatementTheDatabaseRefusesLeavesItClosed) {
    auto list = std::make_unique<QueryDataSet>(db, listTransaction);
    list->setSql("SELECT * FROM NO_SUCH_TABLE");
    // A statement that cannot start throws from open(), unlike a failure while reading rows, which
    // ReadFailureTest covers.
    EXPECT_THROW(list->open(), DatabaseError);
    EXPECT_FALSE(list->active());
    EXPECT_TRUE(list->fields().empty());
}

struct ReadFailureCase {
    // Also becomes the suffix of the test's name, so it may hold only letters, digits and
    // underscores.
    const char* name;
    int failingRow;  ///< KAYNO of the row the cursor fails on; the rows before it come
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// ReadFailureCase; it prints the name in place of raw bytes.
void PrintTo(const ReadFailureCase& c, std::ostream* os) { *os << c.name; }

class ReadFailureTest : public QueryDataSetTest, public ::testing::WithParamInterface<ReadFailureCase> {
protected:
    testing::MessageRecorder messages;

    /// A list whose cursor fails on reaching the row `failingRow`, as a cursor
    /// does when the database cannot produce a row: here a division by zero.
    std::unique_ptr<QueryDataSet> FailingList() {
        // Other rows pass because the quotient keeps its fraction: with FAIL_AT 10, row 1 gives 1
        // / -9, about -0.11, which is not 0. A division truncated to whole numbers would filter
        // out nearly all of them.
        auto list = List("WHERE 1 / (KAYNO - :FAIL_AT) <> 0");
        list->paramByName("FAIL_AT").setInteger(GetParam().failingRow);
        return list;
    }
};

TEST_P(ReadFailureTest, RowsThatCameStayTheFailureIsShownOnceAndTheGridMovesOverThem) {
    AddPrescriptions(DataSet::kBatch * 3);
    // Rows are numbered from 1, so a failure on row 10 leaves 9.
    const int kept = GetParam().failingRow - 1;
    auto list = FailingList();
    // Declared after the list, so it is destroyed first and the data set it points to is still
    // alive then.
    TDAOGrid grid;
    grid.resize(400, 300);
    grid.AddColumn(ColumnSetup(QStringLiteral("KAYNO"), {}, 100));
    grid.setDataSet(list.get());
    // The grid is attached while the set is closed and has to follow the opening. Even when the
    // failing row is in the first batch, open() returns normally and keeps the rows read so far.
    list->open();
    grid.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&grid));

    QTest::keyClick(&grid, Qt::Key_End, Qt::ControlModifier);  // reads to the end
    EXPECT_EQ(list->rowCount(), kept);
    EXPECT_TRUE(list->allFetched());
    EXPECT_EQ(grid.gridModel()->rowCount(), kept);
    EXPECT_EQ(list->fieldByName("KAYNO").asInteger(), kept);
    ASSERT_EQ(messages.boxes.size(), 1u);
    EXPECT_EQ(messages.boxes[0].caption, Cp("Kavlora Programı"));
    EXPECT_EQ(messages.boxes[0].icon, MessageIcon::Error);
    EXPECT_NE(messages.boxes[0].text.find("divide by zero"), std::string::npos) << messages.boxes[0].text;

    QTest::keyClick(&grid, Qt::Key_Home, Qt::ControlModifier);
    EXPECT_EQ(list->recNo(), 1);
    QTest::keyClick(&grid, Qt::Key_Down);
    EXPECT_EQ(list->fieldByName("KAYNO").asInteger(), 2);
    EXPECT_EQ(grid.currentIndex().row(), 1);
    // Scrolling, Ctrl+End and fetchMore each ask for the end again; the set already counts as
    // fully fetched, so no row is added and no second message appears.
    grid.scrollToBottom();
    QTest::keyClick(&grid, Qt::Key_End, Qt::ControlModifier);
    EXPECT_EQ(list->recNo(), kept);
    EXPECT_EQ(grid.currentIndex().row(), kept - 1);
    EXPECT_EQ(list->fetchMore(DataSet::kBatch), 0);
    EXPECT_EQ(messages.boxes.size(), 1u);  // the same failure is not told again
}

// The failure falls inside the first batch, on the first row after a complete batch, and inside
// the third batch.
INSTANTIATE_TEST_SUITE_P(Cases, ReadFailureTest,
                         ::testing::Values(ReadFailureCase{"WhileOpening", 10},
                                           ReadFailureCase{"AtTheStartOfABatch", DataSet::kBatch + 1},
                                           ReadFailureCase{"InALaterBatch", DataSet::kBatch * 2 + 10}),
                         [](const auto& each) { return std::string(each.param.name); });

TEST(MemoryDataSetTest, RowsChangedInMemoryKeepTheCurrentRowSensible) {
    MemoryDataSet rows({{"AD", FieldType::Text, 10}, {"TUTAR", FieldType::Double, 0}},
                       {{{FieldValue::Kind::Text, 0, 0, "A"}, {FieldValue::Kind::Double, 0, 1.5, ""}},
                        {{FieldValue::Kind::Text, 0, 0, "B"}, {}}});
    rows.open();
    // An index equal to rowCount appends, and the new row becomes current with empty fields.
    rows.insertRow(rows.rowCount());
    EXPECT_EQ(rows.recNo(), 3);
    EXPECT_TRUE(rows.fieldByName("AD").isNull());
    rows.setValue(2, 0, {FieldValue::Kind::Text, 0, 0, "C"});
    EXPECT_EQ(rows.fieldByName("AD").asString(), "C");

    // The current row was the last one, so the row before it takes over.
    rows.deleteRow(2);
    EXPECT_EQ(rows.recNo(), 2);
    EXPECT_EQ(rows.fieldByName("AD").asString(), "B");
    rows.deleteRow(0);
    // Indexes shift down after a deletion, so the second call removes "B", the last row left.
    // Fields can still be read on the empty set.
    rows.deleteRow(0);
    EXPECT_TRUE(rows.isEmpty());
    EXPECT_EQ(rows.recNo(), 0);
    EXPECT_EQ(rows.fieldByName("TUTAR").displayText(), QString());
}

}  // namespace
}  // namespace kavlora
