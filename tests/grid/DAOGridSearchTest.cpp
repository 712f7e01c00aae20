// Incremental search on a grid of rows in memory: starting, the search as
// the text changes, Esc and Enter, keys in the search field, and the
// current row's colours while it is shown.
#include <QHeaderView>
#include <QLineEdit>

#include "BeepCounter.h"
#include "GridFixture.h"

namespace kavlora {
namespace {

using testing::BeepCounter;

// The order matters to the tests, which expect row numbers: Ahmet 0, Ayşe 1, Bora 2, Cem 3, Cemil
// 4, Deniz 5. "Cem" stands before "Cemil", so "c" stops at row 3 and only "cemi" goes on to row 4.
std::unique_ptr<MemoryDataSet> Names() {
    std::vector<std::vector<FieldValue>> rows;
    for (const char* name : {"Ahmet", "Ayşe", "Bora", "Cem", "Cemil", "Deniz"})
        rows.push_back({testing::TextValue(Cp(name))});
    return std::make_unique<MemoryDataSet>(std::vector<FieldDef>{{"NAME", FieldType::Text, 20}}, std::move(rows));
}

class DAOGridSearchTest : public testing::GridFixture {
protected:
    /// A read-only grid that allows searching, on `rows`, standing on row `row`.
    void SearchableRows(std::unique_ptr<MemoryDataSet> rows, int row = 0) {
        grid.setReadOnly(true);
        grid.setAllowIncSearch(true);
        // The two counters show that each search reports its start and its end exactly once.
        grid.OnShowIncEditor = [this](TDAOGrid&) { ++shown; };
        grid.OnHideIncEditor = [this](TDAOGrid&) { ++hidden; };
        ShowRows(std::move(rows));
        // Done after ShowRows(), because `data` has to be the set on show before its row can be
        // moved.
        data->moveTo(row);
    }
    int Row() const { return grid.currentIndex().row(); }
    QLineEdit& Field() const { return *grid.IncSearchEditor(); }

    int shown = 0;
    int hidden = 0;
};

TEST_F(DAOGridSearchTest, EscReturnsToTheStartingRowAndEnterStays) {
    SearchableRows(Names(), 1);
    QTest::keyClick(&grid, Qt::Key_C);  // starts the search; with editing in the options the key is typed
    ASSERT_TRUE(grid.IncSearching());
    EXPECT_EQ(Field().text(), QStringLiteral("c"));
    // The key that started the search is already searched for: the first name with "c" is "Cem" in
    // row 3.
    EXPECT_EQ(Row(), 3);
    QTest::keyClicks(&Field(), QStringLiteral("EMI"));
    EXPECT_EQ(Row(), 4);  // "Cemil", case ignored
    QTest::keyClick(&Field(), Qt::Key_Escape);
    EXPECT_FALSE(grid.IncSearching());
    // Esc goes back to the row the search started from, not to the row of an earlier match. The
    // data set has to return with the grid, so both are checked.
    EXPECT_EQ(Row(), 1);
    EXPECT_EQ(data->currentRow(), 1);

    QTest::keyClick(&grid, Qt::Key_S, Qt::ControlModifier);
    ASSERT_TRUE(grid.IncSearching());
    EXPECT_TRUE(Field().text().isEmpty());  // emptied for each search
    // "de" finds "Deniz" in row 5, and Enter ends the search without going back to row 1.
    QTest::keyClicks(&Field(), QStringLiteral("de"));
    QTest::keyClick(&Field(), Qt::Key_Return);
    EXPECT_FALSE(grid.IncSearching());
    EXPECT_EQ(Row(), 5);
    EXPECT_EQ(shown, 2);
    EXPECT_EQ(hidden, 2);
}

TEST_F(DAOGridSearchTest, ClosingTheDataSetEndsTheSearch) {
    SearchableRows(Names(), 2);
    QTest::keyClick(&grid, Qt::Key_S, Qt::ControlModifier);
    ASSERT_TRUE(grid.IncSearching());
    QTest::keyClicks(&Field(), QStringLiteral("d"));
    // The set is closed in the middle of a search. The grid has to end the search itself, and
    // OnHideIncEditor is called as it is after Esc or Enter.
    data->close();
    EXPECT_FALSE(grid.IncSearching());
    EXPECT_EQ(hidden, 1);

    // A search after opening again must work on the new rows and not on anything kept from before
    // the close.
    data->open();
    QTest::keyClick(&grid, Qt::Key_S, Qt::ControlModifier);
    ASSERT_TRUE(grid.IncSearching());
    QTest::keyClicks(&Field(), QStringLiteral("b"));
    EXPECT_EQ(Row(), 2);  // "Bora" in the rows read again
}

TEST_F(DAOGridSearchTest, TheFieldLiesOverTheCurrentColumnsTitle) {
    AddColumns(90);
    SearchableRows(testing::NumberedRows(5));
    grid.setSelectedIndex(2);
    QTest::keyClick(&grid, Qt::Key_S, Qt::ControlModifier);
    const QHeaderView& titles = *grid.horizontalHeader();
    // The section position counts from the left edge of the header, so the header's own x is added
    // to compare it with the position of the field.
    EXPECT_EQ(Field().x(), titles.x() + titles.sectionViewportPosition(2));
    EXPECT_EQ(Field().y(), titles.y());
    EXPECT_EQ(Field().width(), grid.columnWidth(2));
    EXPECT_EQ(Field().font(), grid.font());
}

TEST_F(DAOGridSearchTest, TextNoRowHasBeepsAndLosesNothing) {
    SearchableRows(Names());
    BeepCounter beeps;
    QTest::keyClick(&grid, Qt::Key_S, Qt::ControlModifier);
    // "c" moves to "Cem". "cx" matches no row, so it beeps once, but the text and the row are both
    // kept.
    QTest::keyClicks(&Field(), QStringLiteral("cx"));
    EXPECT_EQ(beeps.count, 1);
    EXPECT_EQ(Row(), 3);  // found on "c", stayed on "cx"
    EXPECT_EQ(Field().text(), QStringLiteral("cx"));
    // Going back to a text that has a match gives no second beep.
    QTest::keyClick(&Field(), Qt::Key_Backspace);
    EXPECT_EQ(Field().text(), QStringLiteral("c"));
    EXPECT_EQ(beeps.count, 1);
    // Esc returns to row 0, where the search began, so the Down that follows ends in row 1.
    QTest::keyClick(&Field(), Qt::Key_Escape);
    QTest::keyClick(&grid, Qt::Key_Down);  // the grid goes on working
    EXPECT_EQ(Row(), 1);
}

TEST_F(DAOGridSearchTest, CharactersANumericFieldDoesNotAcceptBeepAndChangeNothing) {
    AddColumns();
    SearchableRows(testing::NumberedRows(6));
    grid.setSelectedIndex(1);  // AMOUNT: "0", "1000,5", "2001", ... right-aligned
    BeepCounter beeps;
    QTest::keyClick(&grid, Qt::Key_S, Qt::ControlModifier);
    // Neither character can be part of a number, so each is refused with its own beep before it
    // gets into the text.
    QTest::keyClicks(&Field(), QStringLiteral("a?"));
    EXPECT_EQ(beeps.count, 2);
    EXPECT_TRUE(Field().text().isEmpty());
    EXPECT_EQ(Row(), 0);
    QTest::keyClick(&Field(), Qt::Key_3);  // replaces the end of "0": "3"
    // The amounts go up by 1000,5 from row to row, so row 3 holds "3001,5", the first one that
    // starts with "3".
    EXPECT_EQ(Row(), 3);
    EXPECT_EQ(beeps.count, 2);
}

TEST_F(DAOGridSearchTest, UpAndDownMoveTheRowAndSelectTheText) {
    SearchableRows(Names());
    QTest::keyClick(&grid, Qt::Key_S, Qt::ControlModifier);
    QTest::keyClick(&Field(), Qt::Key_B);
    EXPECT_EQ(Row(), 2);
    // Down moves one row on from the match, to "Cem", although that does not start with "b". The
    // text stays but is selected, so the next character typed replaces it and begins a new search.
    QTest::keyClick(&Field(), Qt::Key_Down);
    EXPECT_EQ(Row(), 3);
    EXPECT_EQ(Field().selectedText(), QStringLiteral("b"));
    QTest::keyClick(&Field(), Qt::Key_Left);  // stays in the field
    EXPECT_EQ(Row(), 3);
    EXPECT_TRUE(grid.IncSearching());
}

TEST_F(DAOGridSearchTest, OnIncSearchReplacesTheBuiltInSearch) {
    SearchableRows(Names());
    QStringList texts;
    // The handler gets the whole text after each key, not just the new character, hence "d" and
    // then "de" in the list.
    grid.OnIncSearch = [&](TDAOGrid&, DataField* field, const QString& text, bool& moveCaretBack) {
        ASSERT_NE(field, nullptr);
        EXPECT_EQ(field->fieldName(), "NAME");
        texts.append(text);
        // Asked for only on "de", where the caret would stand at 2. It must therefore end at 1.
        moveCaretBack = text == QStringLiteral("de");
    };
    QTest::keyClick(&grid, Qt::Key_S, Qt::ControlModifier);
    QTest::keyClicks(&Field(), QStringLiteral("de"));
    EXPECT_EQ(texts, QStringList({QStringLiteral("d"), QStringLiteral("de")}));
    EXPECT_EQ(Row(), 0);  // the grid did not search itself
    EXPECT_EQ(Field().cursorPosition(), 1);
}

TEST_F(DAOGridSearchTest, TheCurrentRowTakesTheSearchColoursUnlessTheProgramDrawsIt) {
    AddColumns();
    SearchableRows(testing::NumberedRows(4), 2);
    grid.setIncSearchLineColor(clYellow);
    grid.setIncSearchLineFontColor(clRed);
    std::vector<int> asked;
    // Returning false for column 2 leaves the drawing of that column to the program. Each column
    // asked about is noted, so the test can prove the handler was used for it.
    grid.OnGetDefaultDrawCell = [&](TDAOGrid&, const QRect&, TColumn& column) {
        asked.push_back(column.Index());
        return column.Index() != 2;
    };
    // Grabs the viewport on each call, so the same cell can be compared before, during and after
    // the search.
    const auto pixel = [&](int row, int col) {
        const QImage image = grid.viewport()->grab().toImage();
        const QRect cell = grid.visualRect(grid.gridModel()->index(row, col));
        return image.pixelColor(cell.center().x(), cell.bottom() - 2);  // clear of the text
    };
    // Checked before the search starts, so the yellow found afterwards is known to come from the
    // search.
    EXPECT_NE(pixel(2, 0), clYellow);
    QTest::keyClick(&grid, Qt::Key_S, Qt::ControlModifier);
    EXPECT_EQ(pixel(2, 0), clYellow);
    EXPECT_EQ(pixel(2, 1), clYellow);
    EXPECT_NE(pixel(2, 2), clYellow);  // left to the program
    EXPECT_NE(pixel(1, 0), clYellow);
    // Without this, a missing yellow in column 2 could also mean that the cell was never asked
    // about.
    EXPECT_NE(std::find(asked.begin(), asked.end(), 2), asked.end());
    QTest::keyClick(&Field(), Qt::Key_Return);
    EXPECT_NE(pixel(2, 0), clYellow);
}

}  // namespace
}  // namespace kavlora
