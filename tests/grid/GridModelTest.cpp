// The grid's model over a data set: rows in batches, the current row kept in
// step both ways, re-opening, rows added and removed; checked by Qt's own
// model tester throughout.
#include <QAbstractItemModelTester>
#include <QLoggingCategory>
#include <QStringList>
#include <memory>

#include "GridFixture.h"

namespace kavlora {
namespace {

/// Collects the model tester's complaints while alive.
class TesterFailures {
public:
    TesterFailures() {
        // Qt takes a plain function pointer as its handler, so the lambda cannot capture this
        // object and reaches the list through a static pointer. The pointer is set before the
        // handler goes in, so a message can't arrive while it is null. Being static, it serves one
        // living instance at a time.
        messages_ = &list;
        previous_ = qInstallMessageHandler([](QtMsgType type, const QMessageLogContext& context, const QString& text) {
            // Only messages of the model tester's logging category are collected; others are
            // dropped here and not handed to the previous handler.
            if (type != QtDebugMsg && context.category && QLatin1String(context.category) == QLatin1String("qt.modeltest"))
                messages_->append(text);
        });
    }
    ~TesterFailures() {
        // The old handler returns before the pointer is cleared, the reverse of the constructor's
        // order, so the lambda never runs without a list.
        qInstallMessageHandler(previous_);
        messages_ = nullptr;
    }
    // A copy would put the previous handler back a second time and clear the shared pointer under
    // the original.
    TesterFailures(const TesterFailures&) = delete;
    TesterFailures& operator=(const TesterFailures&) = delete;
    QStringList list;

private:
    static inline QStringList* messages_ = nullptr;
    QtMessageHandler previous_;
};

class GridModelTest : public testing::GridFixture {
protected:
    void SetUp() override {
        GridFixture::SetUp();
        AddColumns();
    }

    void TearDown() override {
        // Runs for every test of the fixture; where Check was not called the list is simply empty.
        EXPECT_TRUE(failures.list.isEmpty()) << failures.list.join(QLatin1Char('\n')).toStdString();
    }

    int ModelRows() const { return grid.gridModel()->rowCount(); }

    /// Qt's checker, attached for the whole test. It reads further rows
    /// itself, so tests that count batches go without it.
    void Check() {
        // Warning mode logs a broken rule and carries on, which lets TesterFailures gather it for
        // TearDown; the fatal mode would end the whole test program.
        tester = std::make_unique<QAbstractItemModelTester>(grid.gridModel(),
                                                            QAbstractItemModelTester::FailureReportingMode::Warning);
    }

    TesterFailures failures;
    // Declared after the failures, so it is destroyed first and the collector is still installed
    // while the tester goes. The grid belongs to the base class and outlives both.
    std::unique_ptr<QAbstractItemModelTester> tester;
};

TEST_F(GridModelTest, RowsComeInBatchesAsTheViewAsks) {
    data = testing::NumberedRows(1000);
    grid.setDataSet(data.get());
    data->open();
    GridModel& model = *grid.gridModel();

    // The grid is not shown in this test, so no view asks for rows and the counts stay exact: one
    // batch from opening, one more from each fetchMore.
    EXPECT_EQ(ModelRows(), DataSet::kBatch);
    ASSERT_TRUE(model.canFetchMore({}));
    model.fetchMore({});
    EXPECT_EQ(ModelRows(), 2 * DataSet::kBatch);

    // Attached only now, because the checker's own reading would spoil the counts above.
    Check();
    while (model.canFetchMore({})) model.fetchMore({});
    EXPECT_EQ(ModelRows(), 1000);
    EXPECT_TRUE(data->allFetched());

    EXPECT_EQ(model.data(model.index(7, 0)), QStringLiteral("Row 7"));
    // The user role gives the raw value, 7 × 1000.5 = 7003.5, where the default role gives display
    // text. Row 7 has a note since 7 is not a multiple of three; row 9 has none.
    EXPECT_EQ(model.data(model.index(7, 1), Qt::UserRole).toDouble(), 7 * 1000.5);
    EXPECT_EQ(model.data(model.index(7, 2)), QStringLiteral("Note 7"));
    EXPECT_FALSE(model.data(model.index(9, 2), Qt::UserRole).isValid());  // null
    EXPECT_EQ(model.headerData(1, Qt::Horizontal), QStringLiteral("AMOUNT"));
}

TEST_F(GridModelTest, TheCheckerAttachedWhileTheDataSetOpens) {
    Check();
    data = testing::NumberedRows(1000);
    grid.setDataSet(data.get());
    data->open();
    // The checker reads ahead itself; rows stay in source order regardless.
    EXPECT_EQ(ModelRows(), data->rowCount());
    for (int row : {0, 7, 63, 64, ModelRows() - 1})
        EXPECT_EQ(grid.gridModel()->data(grid.gridModel()->index(row, 0)), QStringLiteral("Row %1").arg(row));
}

TEST_F(GridModelTest, ShowingTheGridReadsOnlyWhatItNeeds) {
    Check();
    ShowRows(testing::NumberedRows(5000));
    // Fewer than 5000 rows proves that reading is lazy even with the checker attached.
    EXPECT_LT(data->rowCount(), 5000);
    grid.scrollToBottom();
    QApplication::processEvents();
    EXPECT_GT(ModelRows(), DataSet::kBatch);
    EXPECT_EQ(ModelRows(), data->rowCount());
}

TEST_F(GridModelTest, CurrentRowFollowsBothWays) {
    Check();
    ShowRows(testing::NumberedRows(500));
    EXPECT_EQ(grid.currentIndex().row(), 0);

    data->moveTo(200);  // past the rows read so far
    // Row 200 exists only once at least 201 rows are read; batches may bring in more, hence no
    // exact count.
    EXPECT_GE(ModelRows(), 201);
    EXPECT_EQ(grid.currentIndex().row(), 200);

    grid.setCurrentIndex(grid.gridModel()->index(5, 1));
    EXPECT_EQ(data->currentRow(), 5);
    QTest::keyClick(&grid, Qt::Key_Down);
    EXPECT_EQ(data->currentRow(), 6);
    EXPECT_EQ(grid.currentIndex().column(), 1);
    QTest::keyClick(&grid, Qt::Key_End, Qt::ControlModifier);
    // Compares the two sides only, without fixing which row the key reaches.
    EXPECT_EQ(data->currentRow(), grid.currentIndex().row());
}

TEST_F(GridModelTest, ReopeningResetsToTheFirstRow) {
    Check();
    ShowRows(testing::NumberedRows(1000));
    // Leaves the first row on purpose, so that the return to row 0 after opening can be told from
    // never having moved.
    data->moveTo(150);
    data->close();
    EXPECT_EQ(ModelRows(), 0);
    EXPECT_EQ(grid.Columns()[0].Field(), nullptr);  // the fields went with the rows

    data->open();
    EXPECT_EQ(ModelRows(), data->rowCount());
    EXPECT_EQ(grid.gridModel()->data(grid.gridModel()->index(0, 0)), QStringLiteral("Row 0"));
    EXPECT_EQ(data->currentRow(), 0);
    EXPECT_EQ(grid.currentIndex().row(), 0);
    EXPECT_NE(grid.Columns()[0].Field(), nullptr);
}

TEST_F(GridModelTest, RowsAddedAndRemovedInTheDataSet) {
    Check();
    ShowRows(testing::NumberedRows(10));
    data->insertRow(3);
    EXPECT_EQ(ModelRows(), 11);
    // The inserted row becomes the current one, and the view has to follow although no index was
    // set in the grid.
    EXPECT_EQ(grid.currentIndex().row(), 3);
    data->setValue(3, 0, testing::TextValue("New"));
    EXPECT_EQ(grid.gridModel()->data(grid.gridModel()->index(3, 0)), QStringLiteral("New"));

    // Removing a row above the current one shifts its number, so the last check compares both
    // sides instead of naming a row.
    data->deleteRow(0);
    EXPECT_EQ(ModelRows(), 10);
    EXPECT_EQ(grid.gridModel()->data(grid.gridModel()->index(0, 0)), QStringLiteral("Row 1"));
    EXPECT_EQ(grid.currentIndex().row(), data->currentRow());
}

TEST_F(GridModelTest, ColumnsChangeWhileRowsAreShown) {
    Check();
    ShowRows(testing::NumberedRows(20));
    // NAME, AMOUNT, NOTE becomes AMOUNT, NOTE, NAME. Deleting index 1 below therefore removes
    // NOTE.
    grid.Columns().Move(0, 2);
    EXPECT_EQ(grid.Columns()[2].FieldName(), QStringLiteral("NAME"));
    EXPECT_EQ(grid.gridModel()->data(grid.gridModel()->index(4, 2)), QStringLiteral("Row 4"));
    grid.Columns().Delete(1);
    EXPECT_EQ(grid.gridModel()->columnCount(), 2);
    grid.Columns().Clear();
    EXPECT_EQ(grid.gridModel()->columnCount(), 0);
}

}  // namespace
}  // namespace kavlora
