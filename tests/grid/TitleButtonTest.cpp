// Title buttons of every style, the sort glyph, frozen columns, columns
// stretched to the grid's width and rows at the bottom, on rows in memory.
#include <QHeaderView>
#include <QImage>
#include <QScrollBar>
#include <numeric>
#include <string>

#include "GridFixture.h"
#include "TitleButtonRules.h"

namespace kavlora {
namespace {

using testing::GridFixture;

/// "D" for a button down, "U" for one up, one letter per column.
std::string States(const TDAOGrid& grid) {
    std::string states;
    for (int i = 0; i < grid.Columns().Count(); ++i) states += grid.TitleButtonDown(i) ? 'D' : 'U';
    return states;
}

class TitleButtonTest : public GridFixture {
protected:
    QPoint TitleCentre(int col) const {
        auto* titles = grid.horizontalHeader();
        return {titles->sectionViewportPosition(col) + titles->sectionSize(col) / 2, titles->height() / 2};
    }
    void ClickTitle(int col) {
        QTest::mouseClick(grid.horizontalHeader()->viewport(), Qt::LeftButton, {}, TitleCentre(col));
    }
};

TEST_F(TitleButtonTest, EachStyleKeepsItsRules) {
    struct Case {
        TTitleBtnStyle style;
        std::vector<int> clicks;
        const char* states;  ///< after the clicks
        int titleDowns;      ///< OnTitleMouseDown raised
    };
    const Case cases[] = {
        {tbNone, {0, 1}, "UUU", 0},
        {tbFix, {0, 1, 0}, "UDU", 3},
        {tbDownUp, {0, 1}, "UUU", 2},
        {tbOneFix, {0, 1}, "UDU", 2},
        {tbOneFix, {0, 0}, "UUU", 2},
        {tbDisallowAllUp, {0, 0}, "DUU", 2},
        {tbDisallowAllUp, {0, 1, 0}, "UDU", 3},
        {tbTraceSelect, {1, 2}, "UUU", 2},  // clicks press nothing: only the current column goes down
        {tbSorted, {0, 1}, "UUU", 2},       // rows in memory are not sorted
    };
    AddColumns(80);
    ShowRows(testing::NumberedRows(3));
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::PrintToString(static_cast<int>(c.style)) + " clicks " +
                     ::testing::PrintToString(c.clicks));
        grid.setTitleBtn(c.style);
        int titleDowns = 0, mouseDowns = 0;
        grid.OnTitleMouseDown = [&](TDAOGrid&, Qt::MouseButton, Qt::KeyboardModifiers, QPoint) { ++titleDowns; };
        grid.OnMouseDown = [&](TDAOGrid&, Qt::MouseButton, Qt::KeyboardModifiers, QPoint) { ++mouseDowns; };
        grid.setCurrentIndex(grid.gridModel()->index(0, 0));
        for (int col : c.clicks) ClickTitle(col);
        EXPECT_EQ(States(grid), c.states);
        EXPECT_EQ(titleDowns, c.titleDowns);
        EXPECT_EQ(mouseDowns, static_cast<int>(c.clicks.size()) - c.titleDowns);
    }
}

TEST_F(TitleButtonTest, ButtonsGoDownWhilePressedAndAllUpOnClosingAndOnANewStyle) {
    AddColumns(80);
    ShowRows(testing::NumberedRows(3));
    QWidget* titles = grid.horizontalHeader()->viewport();
    for (TTitleBtnStyle style : {tbDownUp, tbSorted}) {
        grid.setTitleBtn(style);
        QTest::mousePress(titles, Qt::LeftButton, {}, TitleCentre(1));
        EXPECT_EQ(States(grid), "UDU");
        EXPECT_EQ(grid.PressedTitle(), 1);
        QTest::mouseRelease(titles, Qt::LeftButton, {}, TitleCentre(2));
        EXPECT_EQ(States(grid), "UUU");
        EXPECT_EQ(grid.PressedTitle(), -1);
    }
    grid.setTitleBtn(tbFix);
    ClickTitle(0);
    ClickTitle(2);
    EXPECT_EQ(States(grid), "DUD");
    data->close();
    data->open();
    EXPECT_EQ(States(grid), "UUU");
    ClickTitle(0);
    grid.setTitleBtn(tbFix);
    EXPECT_EQ(States(grid), "UUU");

    // Tracing the current column, also when the data set opens.
    grid.setTitleBtn(tbTraceSelect);
    grid.setCurrentIndex(grid.gridModel()->index(1, 2));
    EXPECT_EQ(States(grid), "UUD");
    data->close();
    data->open();
    EXPECT_EQ(States(grid), "DUU");
}

TEST(SortGlyphTest, PlacementAndChoice) {
    struct Place {
        QRect cell;
        QPoint at;
    };
    const Place places[] = {
        {QRect(0, 0, 80, 21), QPoint(69, 7)},   // (21 - 7) / 2 = 7
        {QRect(0, 0, 80, 20), QPoint(69, 6)},   // 6.5: to the even 6
        {QRect(0, 0, 80, 22), QPoint(69, 8)},   // 7.5: to the even 8
        {QRect(100, 0, 64, 18), QPoint(153, 6)},  // 5.5: to the even 6
        {QRect(5, 3, 40, 6), QPoint(34, 1)},   // bottom 9: (9 - 7) / 2 = 1
    };
    for (const Place& p : places) {
        SCOPED_TRACE(::testing::PrintToString(p.cell.height()));
        EXPECT_EQ(SortGlyphPos(p.cell), p.at);
    }
    EXPECT_EQ(SortGlyphFor(false, false), SortGlyph::Down);
    EXPECT_EQ(SortGlyphFor(false, true), SortGlyph::InvertedDown);
    EXPECT_EQ(SortGlyphFor(true, false), SortGlyph::Up);
    EXPECT_EQ(SortGlyphFor(true, true), SortGlyph::InvertedUp);
}

TEST_F(TitleButtonTest, GlyphsComeFromTheResourcesWithLightAndDarkSwappedInTheIForms) {
    const QColor dark(128, 128, 128), light(192, 192, 192);
    for (const char* pair : {"SORTUP", "SORTDOWN"}) {
        SCOPED_TRACE(pair);
        const QImage plain = grid.SortGlyphBitmap(QLatin1String(pair)).toImage();
        const QImage inverted = grid.SortGlyphBitmap(QLatin1String("I") + QLatin1String(pair)).toImage();
        ASSERT_EQ(plain.size(), QSize(9, 7));
        ASSERT_EQ(inverted.size(), QSize(9, 7));
        int drawn = 0;
        for (int y = 0; y < 7; ++y)
            for (int x = 0; x < 9; ++x) {
                const QColor p = plain.pixelColor(x, y), i = inverted.pixelColor(x, y);
                EXPECT_EQ(p.alpha() == 0, i.alpha() == 0);  // the olive background is transparent in both
                if (p.alpha() == 0) continue;
                ++drawn;
                EXPECT_TRUE((p == dark && i == light) || (p == light && i == dark)) << x << "," << y;
            }
        EXPECT_GT(drawn, 12);
        EXPECT_EQ(plain.pixelColor(0, 3).alpha(), 0);
    }
    EXPECT_TRUE(grid.SortGlyphBitmap(QStringLiteral("NOSUCH")).isNull());
}

TEST_F(TitleButtonTest, TheSortedColumnsTitleShowsTheGlyph) {
    AddColumns(80);
    grid.setTitleBtn(tbSorted);
    grid.setSortFieldName(QStringLiteral("AMOUNT"));  // stored: the data set is closed
    ShowRows(testing::NumberedRows(3));
    auto* titles = grid.horizontalHeader();
    const QImage shown = titles->viewport()->grab().toImage();
    const QImage glyph = grid.SortGlyphBitmap(QStringLiteral("SORTDOWN")).toImage();
    const auto glyphAt = [&](int col) {
        // The title cell without its grid lines.
        const QRect cell(titles->sectionViewportPosition(col), 0, titles->sectionSize(col) - 1, grid.TitleHeight() - 1);
        const QPoint at = SortGlyphPos(cell);
        for (int y = 0; y < 7; ++y)
            for (int x = 0; x < 9; ++x)
                if (glyph.pixelColor(x, y).alpha() != 0 &&
                    shown.pixelColor(at.x() + x, at.y() + y) != glyph.pixelColor(x, y))
                    return false;
        return true;
    };
    EXPECT_TRUE(glyphAt(1));
    EXPECT_FALSE(glyphAt(0));
    EXPECT_FALSE(glyphAt(2));
}

TEST(FillFieldsTest, WidthsFillTheGivenWidth) {
    struct Case {
        std::vector<int> widths;
        int available;
        int start;
        std::vector<int> expected;
    };
    const Case cases[] = {
        {{100, 100, 100}, 600, 0, {200, 200, 200}},
        {{100, 50, 50}, 300, 0, {150, 75, 75}},
        {{100, 100, 100}, 301, 0, {100, 100, 101}},  // the last handed out takes the remainder
        {{100, 100, 100}, 301, 1, {101, 100, 100}},  // starting at the second, the first is last
        {{100, 100, 100}, 301, 5, {100, 101, 100}},  // the start wraps around
        {{100, 0, 100}, 300, 0, {150, 0, 150}},      // a hidden column stays hidden
        {{60, 40}, 50, 0, {30, 20}},                 // narrower too
        {{1, 1, 100}, 51, 0, {2, 2, 47}},            // below 1 becomes 2
        {{}, 300, 0, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::PrintToString(c.widths) + " into " + std::to_string(c.available));
        const std::vector<int> filled = FillWidths(c.widths, c.available, c.start);
        EXPECT_EQ(filled, c.expected);
        if (!c.widths.empty()) {
            EXPECT_EQ(std::accumulate(filled.begin(), filled.end(), 0), c.available);
        }
    }
}

TEST_F(TitleButtonTest, FillFieldsFillsTheClientWidthOnResizes) {
    AddColumns(50);
    grid.setFillFields(true);
    ShowRows(testing::NumberedRows(3));
    const auto shownSum = [this] {
        int sum = 0;
        for (int i = 0; i < grid.Columns().Count(); ++i) sum += grid.columnWidth(i);
        return sum;
    };
    for (int width : {400, 523, 317}) {
        SCOPED_TRACE(width);
        grid.resize(width, 300);
        QApplication::processEvents();
        EXPECT_EQ(shownSum(), grid.viewport()->width());
    }
    // A column resized with the mouse keeps its width; the ones right of it make up the rest.
    grid.horizontalHeader()->resizeSection(1, 120);
    EXPECT_EQ(grid.columnWidth(1), 120);
    EXPECT_EQ(shownSum(), grid.viewport()->width());
    EXPECT_GE(grid.columnWidth(2), 2);
}

class FrozenColumnsTest : public GridFixture {
protected:
    void SetUp() override {
        GridFixture::SetUp();
        AddColumns(60);
        AddColumns(60);  // six columns, 60 pixels each
        grid.setOptions(grid.Options() | dgTabs);
        grid.setFixedCols(2);
        grid.resize(300, 300);  // the four scrolled columns do not fit
        ShowRows(testing::NumberedRows(5));
    }
    QModelIndex Cell(int row, int col) const { return grid.gridModel()->index(row, col); }
};

TEST_F(FrozenColumnsTest, FrozenColumnsStayAtTheLeftWhileScrolling) {
    QWidget* strip = grid.verticalHeader();
    EXPECT_EQ(strip->width(), 12 + 2 * 61);  // the indicator and both frozen columns
    EXPECT_TRUE(grid.isColumnHidden(0) && grid.isColumnHidden(1));
    EXPECT_EQ(grid.LeftCol(), 2);
    EXPECT_EQ(grid.currentIndex().column(), 2);  // never a frozen one

    const QImage before = strip->grab().toImage();
    grid.horizontalScrollBar()->setValue(grid.horizontalScrollBar()->maximum());
    QApplication::processEvents();
    EXPECT_GT(grid.LeftCol(), 2);
    EXPECT_EQ(strip->grab().toImage(), before);  // the frozen cells did not move
    EXPECT_EQ(strip->x() + strip->width(), grid.viewport()->x());
}

TEST_F(FrozenColumnsTest, HomeLeftAndTabKeepOutAndAPressOnlySelectsTheRow) {
    grid.setFocus();
    grid.setCurrentIndex(Cell(1, 5));
    QTest::keyClick(&grid, Qt::Key_Tab);
    EXPECT_EQ(grid.currentIndex(), Cell(2, 2));  // Tab skips the frozen columns
    QTest::keyClick(&grid, Qt::Key_Left);
    EXPECT_EQ(grid.currentIndex(), Cell(2, 2));
    grid.setCurrentIndex(Cell(2, 4));
    grid.horizontalScrollBar()->setValue(grid.horizontalScrollBar()->maximum());
    QTest::keyClick(&grid, Qt::Key_Home);
    EXPECT_EQ(grid.currentIndex(), Cell(2, 2));
    EXPECT_EQ(grid.LeftCol(), 2);  // scrolled back to it

    // A press on a frozen cell of row 4 makes row 4 current, in the same column.
    auto* strip = grid.verticalHeader();
    const int y = strip->sectionViewportPosition(4) + 3;
    QTest::mouseClick(strip->viewport(), Qt::LeftButton, {}, QPoint(12 + 61 + 10, y));
    EXPECT_EQ(grid.currentIndex(), Cell(4, 2));
    EXPECT_EQ(data->currentRow(), 4);
}

TEST_F(FrozenColumnsTest, FrozenCellsShowTheirHintsByTheCellRule) {
    grid.Columns()[0].setWidth(20);  // "Row 1" no longer fits
    QApplication::processEvents();
    const int y = grid.verticalHeader()->sectionViewportPosition(1) + 3;
    QRect cell;
    EXPECT_EQ(grid.FrozenCellHintAt(QPoint(12 + 5, y), &cell), QStringLiteral("Row 1"));
    EXPECT_EQ(cell.left(), 12);
    EXPECT_EQ(cell.width(), 20);
    EXPECT_TRUE(cell.contains(QPoint(12 + 5, y)));
    EXPECT_EQ(grid.FrozenCellHintAt(QPoint(12 + 21 + 10, y)), QString());  // "1000,5" fits its 60 pixels
    EXPECT_EQ(grid.FrozenCellHintAt(QPoint(5, y)), QString());            // the indicator
}

TEST_F(TitleButtonTest, BackOrderPutsTheRowsAtTheBottom) {
    AddColumns(80);
    grid.setOptions(grid.Options() & ~TDBGridOptions(dgTitles));
    grid.setBackOrderColor(clNavy);
    grid.setBackOrder(true);
    EXPECT_TRUE(grid.Options() & dgTitles);
    ShowRows(testing::NumberedRows(3));
    QApplication::processEvents();
    const int last = grid.gridModel()->rowCount() - 1;
    EXPECT_EQ(grid.rowViewportPosition(last) + grid.rowHeight(last), grid.viewport()->height());
    auto* titles = grid.horizontalHeader();
    EXPECT_GT(titles->height(), grid.TitleHeight());
    const QImage shown = titles->viewport()->grab().toImage();
    EXPECT_EQ(shown.pixelColor(10, grid.TitleHeight() + 2), clNavy);    // above the rows
    EXPECT_EQ(shown.pixelColor(350, titles->height() - 2), clNavy);     // right of the last column too
    EXPECT_NE(shown.pixelColor(10, grid.TitleHeight() / 2), clNavy);   // the titles stay

    // Rows that fill the grid leave the title row as it is.
    data->close();
    data = testing::NumberedRows(60);
    grid.setDataSet(data.get());
    data->open();
    QApplication::processEvents();
    EXPECT_EQ(titles->height(), grid.TitleHeight());
}

}  // namespace
}  // namespace kavlora
