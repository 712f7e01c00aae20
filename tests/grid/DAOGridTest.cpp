// TDAOGrid on rows in memory: properties and columns, drawing and hints,
// keys and mouse, and rows the grid must draw without failing.
#include <QContextMenuEvent>
#include <QDrag>
#include <QHeaderView>
#include <QImage>
#include <QMenu>
#include <QMimeData>
#include <QScrollBar>
#include <QToolTip>

#include "BeepCounter.h"
#include "ColumnEditor.h"
#include "GridFixture.h"
#include "GridHooks.h"
#include "GridRules.h"
#include "MessageRecorder.h"
#include "RichTextView.h"

namespace kavlora {
namespace {

using testing::GridFixture;

/// Records the column editor being opened while alive.
class EditorCalls {
public:
    // SetColumnEditorOpener() puts the recording function in and hands back the one it replaces,
    // which the destructor sets again. The recorder must therefore not outlive the scope it is
    // meant for, and nested recorders have to end in reverse order.
    EditorCalls() : previous_(SetColumnEditorOpener([this](TDAOGrid& grid) { grids.push_back(&grid); })) {}
    ~EditorCalls() { SetColumnEditorOpener(std::move(previous_)); }
    // The installed function holds `this`, so a copy would record nothing itself and would put the
    // previous opener back a second time.
    EditorCalls(const EditorCalls&) = delete;
    EditorCalls& operator=(const EditorCalls&) = delete;
    // One entry for each opening, pointing to the grid it was asked for. It is declared before
    // previous_, so it is already constructed when the recording function is installed.
    std::vector<TDAOGrid*> grids;

private:
    ColumnEditorOpener previous_;
};

/// Records documents opened while alive (nothing reaches the desktop).
class OpenedDocuments {
public:
    // Works like EditorCalls: the recorder takes the place of the opener and the destructor puts
    // the old one back. Returning true tells the grid that the document was opened.
    OpenedDocuments() : previous_(SetDocumentOpener([this](const QString& text) {
                            texts.append(text);
                            return true;
                        })) {}
    ~OpenedDocuments() { SetDocumentOpener(std::move(previous_)); }
    OpenedDocuments(const OpenedDocuments&) = delete;
    OpenedDocuments& operator=(const OpenedDocuments&) = delete;
    QStringList texts;

private:
    DocumentOpener previous_;
};

/// One text field NAME holding `texts`.
std::unique_ptr<MemoryDataSet> Texts(const std::vector<std::string>& texts, unsigned width = 80) {
    std::vector<std::vector<FieldValue>> rows;
    for (const std::string& text : texts) rows.push_back({testing::TextValue(text)});
    return std::make_unique<MemoryDataSet>(std::vector<FieldDef>{{"NAME", FieldType::Text, width}}, std::move(rows));
}

class DAOGridTest : public GridFixture {
protected:
    // Cells are addressed through the grid's own model, by row and column from 0, as visualRect()
    // and setCurrentIndex() need them.
    QModelIndex Cell(int row, int col) const { return grid.gridModel()->index(row, col); }
    // Finds the corner by its object name. The result is null if the grid has no such child, so
    // tests have to check it before use.
    QWidget* Corner() const { return grid.findChild<QWidget*>(QStringLiteral("CornerButton")); }

    /// Records in seen_ the keys that reach OnKeyDown (the modifier keys themselves aside).
    void KeysSeen() {
        grid.OnKeyDown = [this](TDAOGrid&, int& key, Qt::KeyboardModifiers) {
            // QTest sends a separate press for a modifier before the key itself. Without this
            // filter Ctrl+O would leave Key_Control in the list even when the grid consumes the O.
            if (key != Qt::Key_Control && key != Qt::Key_Shift && key != Qt::Key_Alt) seen_.push_back(key);
        };
    }
    std::vector<int> seen_;
};

// Uses a bare grid and not the fixture, so that nothing set up for other tests can hide a default.
TEST(DAOGridDefaultsTest, ANewGridAndANewColumn) {
    TDAOGrid grid;
    EXPECT_FALSE(grid.AllowIncSearch());
    EXPECT_EQ(grid.AllowActions(), eaInsert | eaDelete);
    EXPECT_FALSE(grid.BackOrder());
    EXPECT_EQ(grid.BackOrderColor(), clBlack);
    EXPECT_EQ(grid.ColumnVersion(), 0);
    EXPECT_FALSE(grid.DefaultColumns());
    EXPECT_TRUE(grid.DoChangeFocus());
    EXPECT_TRUE(grid.DrawingEllipse());
    EXPECT_EQ(grid.EnterKey(), ekNone);
    EXPECT_FALSE(grid.FillFields());
    EXPECT_EQ(grid.FixedCols(), 0);
    EXPECT_EQ(grid.FooterColor(), clBtnFace);
    EXPECT_TRUE(grid.FooterString().isEmpty());
    EXPECT_EQ(grid.FooterType(), foNone);
    EXPECT_EQ(grid.FooterBevelInner(), bvLowered);
    EXPECT_EQ(grid.FooterBevelOuter(), bvRaised);
    EXPECT_EQ(grid.FooterBevelWidth(), 1);
    EXPECT_EQ(grid.FooterBorderWidth(), 1);
    EXPECT_EQ(grid.IncSearchLineColor(), clHighlightText);
    EXPECT_EQ(grid.IncSearchLineFontColor(), clBlack);
    EXPECT_TRUE(grid.ImageList().empty());
    EXPECT_TRUE(grid.IniSection().isEmpty());
    EXPECT_FALSE(grid.InternalDrag());
    EXPECT_TRUE(grid.LongCaption());
    EXPECT_TRUE(grid.MultiCaption());
    EXPECT_TRUE(grid.RunTimePropEditor());
    EXPECT_TRUE(grid.ShowCellHint());
    EXPECT_TRUE(grid.SortFieldName().isEmpty());
    EXPECT_EQ(grid.TitleBtn(), tbNone);
    EXPECT_TRUE(grid.ColumnMovEnable());
    EXPECT_TRUE(grid.ShowHint());
    EXPECT_FALSE(grid.ReadOnly());
    // The whole set is compared, so an option that is switched on by mistake fails just as a
    // missing one does.
    EXPECT_EQ(grid.Options(), dgEditing | dgTitles | dgIndicator | dgColumnResize | dgColLines | dgRowLines |
                                  dgTabs | dgConfirmDelete | dgCancelOnExit);

    grid.Columns().Add();
    // DAOColumn() gives a column here because DefaultColumns is off. With it on, the added column
    // would be of the plain class and the result null.
    const TDAOColumn* column = grid.Columns().DAOColumn(0);
    ASSERT_NE(column, nullptr);
    EXPECT_TRUE(column->AllowIncSearch());
    EXPECT_TRUE(column->DisplayFormat().isEmpty());
    EXPECT_TRUE(column->EditFormat().isEmpty());
    EXPECT_EQ(column->EditControl(), nullptr);
    EXPECT_EQ(column->FooterBevelInner(), bvLowered);
    EXPECT_EQ(column->FooterBevelOuter(), bvRaised);
    EXPECT_EQ(column->FooterBevelWidth(), 1);
    EXPECT_EQ(column->FooterBorderWidth(), 1);
    EXPECT_EQ(column->FooterColor(), clBtnFace);
    EXPECT_TRUE(column->FooterValue().isEmpty());
    EXPECT_TRUE(column->Hint().isEmpty());
    EXPECT_FALSE(column->ShellExecuteOnDblClick());
    EXPECT_FALSE(column->TitleFontAssigned());
}

TEST_F(DAOGridTest, DefaultColumnsSwitchesTheColumnClassAndEmptiesTheColumns) {
    AddColumns();
    // The columns that exist are dropped, not converted, since a column's class is fixed when it
    // is created. The way back at the end of the test empties them as well.
    grid.setDefaultColumns(true);
    EXPECT_EQ(grid.Columns().Count(), 0);
    grid.Columns().Add();
    // Null says that a column is there but is of the plain class.
    EXPECT_EQ(grid.Columns().DAOColumn(0), nullptr);
    grid.setDefaultColumns(false);
    EXPECT_EQ(grid.Columns().Count(), 0);
    grid.Columns().Add();
    EXPECT_NE(grid.Columns().DAOColumn(0), nullptr);
}

TEST_F(DAOGridTest, CopyingAColumnTakesWhatItsClassHas) {
    QWidget editor;
    TColumn& sourceColumn = grid.AddColumn(ColumnSetup(QStringLiteral("NOTE"), QStringLiteral("Not"), 77));
    // A cast to a reference throws std::bad_cast if the column is of another class, so a wrong
    // class cannot go unnoticed.
    auto& source = dynamic_cast<TDAOColumn&>(sourceColumn);
    source.setAlignment(Qt::AlignRight);
    source.setHint(QStringLiteral("Açıklama"));
    source.setDisplayFormat(QStringLiteral("0.0"));
    source.setFooterValue({QStringLiteral("a"), QStringLiteral("b")});
    source.setFooterColor(clRed);
    source.setFooterBevelWidth(3);
    source.setAllowIncSearch(false);
    source.setShellExecuteOnDblClick(true);
    // These last two are given values so that the empty format and the null control in the copy
    // prove they are left out. With nothing set here, the checks would pass either way.
    source.setEditFormat(QStringLiteral("99"));
    source.setEditControl(&editor);

    auto& copy = dynamic_cast<TDAOColumn&>(grid.Columns().Add());
    copy.Assign(source);
    EXPECT_EQ(copy.FieldName(), QStringLiteral("NOTE"));
    EXPECT_EQ(copy.TitleCaption(), QStringLiteral("Not"));
    EXPECT_EQ(copy.Width(), 77);
    EXPECT_EQ(copy.Alignment(), Qt::AlignRight);
    EXPECT_EQ(copy.Hint(), QString::fromUtf8("Açıklama"));
    EXPECT_EQ(copy.DisplayFormat(), QStringLiteral("0.0"));
    EXPECT_EQ(copy.FooterValue(), QStringList({QStringLiteral("a"), QStringLiteral("b")}));
    EXPECT_EQ(copy.FooterColor(), clRed);
    EXPECT_EQ(copy.FooterBevelWidth(), 3);
    EXPECT_FALSE(copy.AllowIncSearch());
    EXPECT_TRUE(copy.ShellExecuteOnDblClick());
    EXPECT_TRUE(copy.EditFormat().isEmpty());  // never copied
    EXPECT_EQ(copy.EditControl(), nullptr);

    // From a plain column only the plain properties and the caption.
    TDAOGrid plainGrid;
    plainGrid.setDefaultColumns(true);
    TColumn& plain = plainGrid.AddColumn(ColumnSetup(QStringLiteral("NAME"), QStringLiteral("Ad"), 50));
    copy.Assign(plain);
    EXPECT_EQ(copy.FieldName(), QStringLiteral("NAME"));
    EXPECT_EQ(copy.TitleCaption(), QStringLiteral("Ad"));
    EXPECT_EQ(copy.Width(), 50);
    // The plain column has no hint and no display format to give, so the copy keeps what it got
    // from the first Assign().
    EXPECT_EQ(copy.Hint(), QString::fromUtf8("Açıklama"));
    EXPECT_EQ(copy.DisplayFormat(), QStringLiteral("0.0"));
}

TEST_F(DAOGridTest, DisplayFormatIsGivenToTheFieldWheneverTheDataSetOpens) {
    ColumnSetup amount(QStringLiteral("AMOUNT"));
    // The pattern is set before there is a data set, so it has to wait in the column until the
    // rows are shown.
    amount.displayFormat = QStringLiteral(",0.00");
    grid.AddColumn(amount);
    ColumnSetup note(QStringLiteral("NOTE"));
    note.displayFormat = QStringLiteral(",0.00");  // a text field keeps no pattern
    grid.AddColumn(note);
    ShowRows(testing::NumberedRows(5));
    const auto shown = [this](int row, int col) { return grid.gridModel()->data(Cell(row, col)).toString(); };

    // Row 3 holds 3001.5. With ",0.00" it is grouped by thousands and gets two decimals:
    // "3.001,50".
    EXPECT_EQ(shown(3, 0), QStringLiteral("3.001,50"));
    EXPECT_TRUE(data->fieldByName("NOTE").displayFormat().isEmpty());
    data->close();
    // The format lives in the field and opening makes new fields, so the grid has to hand it over
    // again each time.
    data->open();  // new fields
    EXPECT_EQ(shown(3, 0), QStringLiteral("3.001,50"));

    // A change while the set is open reaches the field at once, without closing and opening.
    grid.Columns().DAOColumn(0)->setDisplayFormat(QStringLiteral(",0.0"));
    EXPECT_EQ(shown(3, 0), QStringLiteral("3.001,5"));
}

TEST_F(DAOGridTest, WithoutColumnsEveryFieldGetsOneWhileOpen) {
    // No column has been added, so the grid makes one for each of the three fields, in field
    // order.
    ShowRows(testing::NumberedRows(5));
    ASSERT_EQ(grid.Columns().Count(), 3);
    EXPECT_EQ(grid.Columns()[2].FieldName(), QStringLiteral("NOTE"));
    EXPECT_EQ(grid.gridModel()->data(Cell(1, 0)), QStringLiteral("Row 1"));
    data->close();
    // Columns the grid made itself go away with the data set, so opening it again can build them
    // anew.
    EXPECT_EQ(grid.Columns().Count(), 0);
    data->open();
    // The three automatic columns are back after open(). The first one added by the program
    // removes them all, which leaves a count of 1 and not 4.
    grid.AddColumn(ColumnSetup(QStringLiteral("NOTE")));  // an added column replaces them
    ASSERT_EQ(grid.Columns().Count(), 1);
    EXPECT_EQ(grid.gridModel()->data(Cell(1, 0)), QStringLiteral("Note 1"));
}

TEST_F(DAOGridTest, TextOnePixelTooWideGetsTheEllipsisAndAHint) {
    const QString text = QString::fromUtf8("Hasta Adı Soyadı");
    grid.AddColumn(ColumnSetup(QStringLiteral("NAME")));
    ShowRows(Texts({Cp("Hasta Adı Soyadı")}));
    // Measured with the column's own font, since the three cases differ by a single pixel and
    // another font would shift them all.
    const int textWidth = QFontMetrics(grid.Columns()[0].Font()).horizontalAdvance(text);

    struct Case {
        int width;
        bool ellipsis;
        bool hint;
    };
    // As wide as the cell: no "..." (not wider) but a hint (the text reaches the edge).
    for (const Case& c : {Case{textWidth + 1, false, false}, Case{textWidth, false, true}, Case{textWidth - 1, true, true}}) {
        // Names the failing case by its distance from the text width: 1, 0 or -1.
        SCOPED_TRACE(c.width - textWidth);
        grid.Columns()[0].setWidth(c.width);
        QApplication::processEvents();
        const QRect cell = grid.visualRect(Cell(0, 0));
        // The cell is drawn once without and once with the ellipsis allowed. The two pictures
        // differ only if "..." was really drawn, so the test need not know how it looks.
        grid.setDrawingEllipse(false);
        const QImage plain = grid.viewport()->grab(cell).toImage();
        grid.setDrawingEllipse(true);
        const QImage drawn = grid.viewport()->grab(cell).toImage();
        EXPECT_EQ(plain != drawn, c.ellipsis);
        // The hint starts one pixel earlier than the ellipsis: with a text of 100 pixels, widths
        // 100 and 99 give a hint, but only 99 gives "...".
        EXPECT_EQ(grid.CellHintAt(cell.center()), c.hint ? text : QString());
    }
    grid.setShowCellHint(false);
    EXPECT_EQ(grid.CellHintAt(grid.visualRect(Cell(0, 0)).center()), QString());
}

// A name stored from a page once came up in its hint as bold text with an
// image from a local file.
TEST_F(DAOGridTest, AHintShowsTheCellsTextWordForWord) {
    // The tags and the "&amp;" belong to the stored name and must appear in the hint as they
    // stand. The byte \xdd is "İ" in code page 1254, which checks the conversion on the way.
    const std::string name = "<b>AL\xdd</b> &amp; <img src=\"file:///usr/share/pixmaps/debian-logo.png\">";
    grid.AddColumn(ColumnSetup(QStringLiteral("NAME")));
    ShowRows(Texts({name}));
    // Far narrower than the text, so that the cell has a hint to show.
    grid.Columns()[0].setWidth(20);
    QApplication::processEvents();
    const QRect cell = grid.visualRect(Cell(0, 0));
    // Sent by hand, with the position both in the viewport and on the screen, so the test need not
    // wait for the mouse to rest.
    QHelpEvent asked(QEvent::ToolTip, cell.center(), grid.viewport()->mapToGlobal(cell.center()));
    QApplication::sendEvent(grid.viewport(), &asked);
    ASSERT_TRUE(QToolTip::isVisible());
    EXPECT_EQ(testing::ShownByRichTextView(QToolTip::text()), ToQString(name));
    // The tooltip belongs to the whole application, so it is hidden before another test can meet
    // it.
    QToolTip::hideText();
}

TEST_F(DAOGridTest, CellParametersAreAskedWithTheFieldsOnTheDrawnRow) {
    AddColumns();
    std::vector<std::pair<int, std::string>> asked;
    grid.OnGetCellParams = [&](TDAOGrid&, DataField* field, TFont&, QColor& background, bool, int col, int row) {
        // One column is enough. The handler is called for cells of the others too, and those would
        // only repeat the rows.
        if (col != 0) return;
        asked.emplace_back(row, field->asString());
        if (field->asString() == "Row 2") background = clRed;
    };
    ShowRows(testing::NumberedRows(10));
    const QImage image = grid.viewport()->grab().toImage();

    ASSERT_FALSE(asked.empty());
    // The field has to give the value of the row being drawn, although the data set stands on row
    // 0 all the time. For row 2 it must read "Row 2".
    for (const auto& [row, value] : asked) EXPECT_EQ(value, "Row " + std::to_string(row));
    EXPECT_EQ(data->currentRow(), 0);  // drawing moved nothing
    const auto background = [&](int row) {
        const QRect cell = grid.visualRect(Cell(row, 0));
        // Taken near the right edge of the cell, clear of the text, so the pixel shows the
        // background alone.
        return image.pixelColor(cell.right() - 4, cell.center().y());
    };
    EXPECT_EQ(background(2), clRed);
    // The colour set for row 2 must not carry over to the next row drawn.
    EXPECT_NE(background(3), clRed);
}

TEST_F(DAOGridTest, WrappedTitlesMakeTheTitleRowHigher) {
    const QString caption = QString::fromUtf8("Ürün Barkodu Uzun Başlık");
    grid.AddColumn(ColumnSetup(QStringLiteral("NAME"), caption, 60));
    ShowRows(testing::NumberedRows(3));

    // The text has 4 pixels less than the column's 60 to wrap in, hence 56. The same 4 are added
    // to the height below, and a title row is never lower than a default row.
    const int wrapped = WrappedTextHeight(QFontMetrics(grid.font()), caption, 56);
    EXPECT_EQ(grid.TitleHeight(), std::max(grid.DefaultRowHeight(), wrapped + 4));
    EXPECT_GT(grid.TitleHeight(), grid.DefaultRowHeight());
    EXPECT_EQ(grid.horizontalHeader()->height(), grid.TitleHeight());

    // Widened with the mouse: one line again.
    const int high = grid.TitleHeight();
    grid.horizontalHeader()->resizeSection(0, 600);
    // The header section is one pixel wider than the column it stands for: 600 on the header is a
    // Width() of 599.
    EXPECT_EQ(grid.Columns()[0].Width(), 599);
    EXPECT_LT(grid.TitleHeight(), high);

    grid.Columns()[0].setWidth(60);
    grid.setMultiCaption(false);  // shortened with "..." instead
    // Without wrapping the height comes from one line of the title font and no longer from the
    // length of the caption.
    EXPECT_EQ(grid.TitleHeight(), QFontMetrics(grid.TitleFont()).height() + 4 + 1);
    QFont big = grid.font();
    big.setPixelSize(30);
    // A title font set on a single column counts too, so the row has to grow to fit it.
    grid.Columns()[0].setTitleFont(TFont(big));
    EXPECT_EQ(grid.TitleHeight(), QFontMetrics(big).height() + 4 + 1);
}

TEST_F(DAOGridTest, RowLinesRunOnToTheRightEdgeOnlyUnderTheLongTitleStrip) {
    AddColumns(60);
    ShowRows(testing::NumberedRows(3));
    // Reads a pixel 5 from the right edge of the viewport, on the bottom line of the first row.
    // The three columns of 60 end well before it, so whatever is drawn there is the row line
    // running on past them.
    const auto tailPixel = [&] {
        grid.viewport()->repaint();
        const QImage image = grid.viewport()->grab().toImage();
        return image.pixelColor(image.width() - 5, grid.rowViewportPosition(0) + grid.rowHeight(0) - 1);
    };
    EXPECT_EQ(tailPixel(), clSilver);
    // The line beyond the columns needs both the titles and the long caption. Each is taken away
    // alone, and each time only the grid's background is left.
    grid.setOptions(grid.Options() & ~dgTitles);
    EXPECT_EQ(tailPixel(), grid.Color());
    grid.setOptions(grid.Options() | dgTitles);
    grid.setLongCaption(false);
    EXPECT_EQ(tailPixel(), grid.Color());
}

TEST_F(DAOGridTest, TitleHints) {
    // The caption does not fit in 20 pixels, so the hint shows it in full.
    TColumn& column = grid.AddColumn(ColumnSetup(QStringLiteral("NAME"), QString::fromUtf8("Hasta Adı Soyadı"), 20));
    ShowRows(testing::NumberedRows(3));
    EXPECT_EQ(grid.TitleHintAt(0), QString::fromUtf8("Hasta Adı Soyadı"));
    // Now the caption fits and would only be repeated, so there is no hint.
    column.setWidth(400);
    EXPECT_EQ(grid.TitleHintAt(0), QString());
    // A hint set on the column is shown even though the title fits.
    grid.Columns().DAOColumn(0)->setHint(QStringLiteral("Ad"));
    EXPECT_EQ(grid.TitleHintAt(0), QStringLiteral("Ad"));
    // The switch named for cells turns off the title hints as well, including one set on the
    // column.
    grid.setShowCellHint(false);
    EXPECT_EQ(grid.TitleHintAt(0), QString());
}

TEST_F(DAOGridTest, CtrlOAndTheCornerOpenTheColumnEditorOnlyWhenAllowed) {
    AddColumns();
    ShowRows(testing::NumberedRows(3));
    KeysSeen();
    for (const bool allowed : {true, false}) {
        SCOPED_TRACE(allowed);
        grid.setRunTimePropEditor(allowed);
        // Made inside the loop, so the count starts from zero for both values of `allowed`.
        EditorCalls calls;
        QTest::keyClick(&grid, Qt::Key_O, Qt::ControlModifier);
        EXPECT_EQ(calls.grids.size(), allowed ? 1u : 0u);

        QWidget* corner = Corner();
        ASSERT_NE(corner, nullptr);
        ASSERT_TRUE(corner->isVisible());
        // Press and release are sent separately so that the pressed state can be looked at in
        // between. The editor opens on the release only.
        QTest::mousePress(corner, Qt::LeftButton, {}, corner->rect().center());
        EXPECT_EQ(grid.CornerPressed(), allowed);
        QTest::mouseRelease(corner, Qt::LeftButton, {}, corner->rect().center());
        EXPECT_FALSE(grid.CornerPressed());
        EXPECT_EQ(calls.grids.size(), allowed ? 2u : 0u);

        QTest::mousePress(corner, Qt::LeftButton, {}, corner->rect().center());
        // Letting go 20 pixels outside the corner cancels the press, so the count stays where the
        // click left it.
        QTest::mouseRelease(corner, Qt::LeftButton, {}, corner->rect().bottomRight() + QPoint(20, 20));
        EXPECT_EQ(calls.grids.size(), allowed ? 2u : 0u);  // released elsewhere

        // A frozen column's title shares the corner's strip but is not the corner cell.
        grid.setFixedCols(1);
        // The press at (2, 2) is on the corner cell. The release is still inside the same widget
        // but over the frozen column's title, so comparing against the widget's rectangle alone
        // would wrongly count it as a click.
        QTest::mousePress(corner, Qt::LeftButton, {}, QPoint(2, 2));
        QTest::mouseRelease(corner, Qt::LeftButton, {}, QPoint(corner->width() - 2, 2));
        EXPECT_EQ(calls.grids.size(), allowed ? 2u : 0u);
        // Put back so that the second pass starts with the plain corner again.
        grid.setFixedCols(0);
        for (TDAOGrid* opened : calls.grids) EXPECT_EQ(opened, &grid);
    }
    // This holds for the pass where the editor is not allowed as well: Ctrl+O opens nothing then,
    // but is still consumed.
    EXPECT_TRUE(seen_.empty());  // Ctrl+O goes no further
}

TEST_F(DAOGridTest, LeftAndRightScrollByOneColumnWithWholeRowSelection) {
    grid.setOptions(grid.Options() | dgRowSelect);
    AddColumns();
    // The second call brings the grid to six columns, 0 to 5, which are too wide for the viewport
    // and so leave something to scroll.
    AddColumns();
    ShowRows(testing::NumberedRows(10));
    KeysSeen();
    const int viewport = grid.viewport()->width();
    const auto lastRightEdge = [&] { return grid.columnViewportPosition(5) + grid.columnWidth(5); };

    // lefts[i] is the first visible column after i presses, so while the grid still scrolls, entry
    // and index are equal.
    std::vector<int> lefts{grid.LeftCol()};
    // Eight presses are more than the six columns could need, so the last ones are sure to meet
    // the end.
    for (int i = 0; i < 8; ++i) {
        QTest::keyClick(&grid, Qt::Key_Right);
        lefts.push_back(grid.LeftCol());
    }
    // One column at a time until the last column is in view, then no further.
    const int stop = lefts.back();
    EXPECT_GT(stop, 0);
    for (int i = 0; i < stop; ++i) EXPECT_EQ(lefts[static_cast<std::size_t>(i)], i);
    EXPECT_LE(lastRightEdge(), viewport);
    // Only the view has moved, the current cell is still the first one.
    EXPECT_EQ(grid.currentIndex(), Cell(0, 0));  // scrolling, not moving

    for (int i = 0; i < 8; ++i) QTest::keyClick(&grid, Qt::Key_Left);
    EXPECT_EQ(grid.LeftCol(), 0);
    // Back at the left end the last column sticks out again, which shows that it was the scrolling
    // that had brought it into view.
    EXPECT_GT(lastRightEdge(), viewport);
    EXPECT_TRUE(seen_.empty());  // both keys consumed
}

TEST_F(DAOGridTest, HomeAndLeftStayOutOfFrozenColumns) {
    AddColumns(40);
    AddColumns(40);
    // Columns 0 and 1 are frozen, so column 2 is the first that the keys may reach.
    grid.setFixedCols(2);
    ShowRows(testing::NumberedRows(3));
    grid.setCurrentIndex(Cell(0, 4));
    QTest::keyClick(&grid, Qt::Key_Home);
    EXPECT_EQ(grid.currentIndex().column(), 2);
    // Already on the first scrolled column, so the key does nothing.
    QTest::keyClick(&grid, Qt::Key_Left);
    EXPECT_EQ(grid.currentIndex().column(), 2);
    // A step to column 3 and back shows that Left still works outside the frozen part, so its
    // doing nothing above was due to the limit.
    QTest::keyClick(&grid, Qt::Key_Right);
    QTest::keyClick(&grid, Qt::Key_Left);
    EXPECT_EQ(grid.currentIndex().column(), 2);
}

TEST_F(DAOGridTest, AllowActionsGateAppendInsertAndDelete) {
    // One key press on the last of five rows, with the number of rows expected afterwards: 6 when
    // a row is added, 4 when one is deleted and 5 when the press is refused.
    struct Case {
        const char* name;
        TAllowEditActions actions;
        bool readOnly;
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        int rowsAfter;
    };
    const TAllowEditActions all = eaInsert | eaDelete;
    const Case cases[] = {
        {"Down appends", all, false, Qt::Key_Down, Qt::NoModifier, 6},
        {"Down without eaInsert", eaDelete, false, Qt::Key_Down, Qt::NoModifier, 5},
        {"Down on a read-only grid", all, true, Qt::Key_Down, Qt::NoModifier, 5},
        {"Insert inserts", eaInsert, false, Qt::Key_Insert, Qt::NoModifier, 6},
        {"Insert without eaInsert", eaDelete, false, Qt::Key_Insert, Qt::NoModifier, 5},
        {"Ctrl+Delete deletes", all, false, Qt::Key_Delete, Qt::ControlModifier, 4},
        {"Ctrl+Delete without eaDelete", eaInsert, false, Qt::Key_Delete, Qt::ControlModifier, 5},
        {"nothing allowed", {}, false, Qt::Key_Delete, Qt::ControlModifier, 5},
    };
    AddColumns();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Answers Yes to the question before deleting and keeps each box, so the cases can also be
        // checked for whether the question was asked.
        testing::MessageRecorder boxes(MessageResult::Yes, false);
        // Five fresh rows for each case, since the case before may have added or deleted one.
        ShowRows(testing::NumberedRows(5));
        grid.setAllowActions(c.actions);
        grid.setReadOnly(c.readOnly);
        // The last row, because Down adds a row only when there is none below to move to.
        data->moveTo(4);
        QTest::keyClick(&grid, c.key, c.modifiers);
        EXPECT_EQ(data->rowCount(), c.rowsAfter);
        // Data set and model are compared separately: a row that is added or deleted in the one
        // has to turn up in the other, with the current row still the same in both.
        EXPECT_EQ(grid.gridModel()->rowCount(), c.rowsAfter);
        EXPECT_EQ(grid.currentIndex().row(), data->currentRow());
        // Deleting asks first (confirm-delete is on).
        EXPECT_EQ(boxes.boxes.size(), c.rowsAfter == 4 ? 1u : 0u);
    }
}

TEST_F(DAOGridTest, EnterKeyModes) {
    AddColumns();
    ShowRows(testing::NumberedRows(3));
    KeysSeen();
    int doubleClicks = 0;
    grid.OnDblClick = [&](TDAOGrid&) { ++doubleClicks; };

    grid.setEnterKey(ekDouble);
    QTest::keyClick(&grid, Qt::Key_Return);
    EXPECT_EQ(doubleClicks, 1);
    QTest::keyClick(&grid, Qt::Key_Return, Qt::ShiftModifier);  // with a modifier: not a double-click
    EXPECT_EQ(doubleClicks, 1);
    // Only the Return with Shift got as far as OnKeyDown. The plain one was consumed by the
    // double-click.
    EXPECT_EQ(seen_, std::vector<int>{Qt::Key_Return});

    grid.setEnterKey(ekNone);
    // With ekNone the key has no special meaning and is passed on, which makes the second entry in
    // seen_.
    QTest::keyClick(&grid, Qt::Key_Return);
    EXPECT_EQ(doubleClicks, 1);
    EXPECT_EQ(seen_.size(), 2u);

    grid.setEnterKey(ekTab);
    grid.setCurrentIndex(Cell(0, 0));
    // Enter on the number pad arrives with KeypadModifier. It must not be taken for a modified key
    // such as Shift+Return, and moves on one column as Tab would.
    QTest::keyClick(&grid, Qt::Key_Enter, Qt::KeypadModifier);
    EXPECT_EQ(grid.currentIndex(), Cell(0, 1));
}

TEST_F(DAOGridTest, CtrlSBeepsWhenSearchCannotStart) {
    AddColumns();
    ShowRows(testing::NumberedRows(3));
    KeysSeen();
    testing::BeepCounter beeps;
    QTest::keyClick(&grid, Qt::Key_S, Qt::ControlModifier);  // search not allowed
    EXPECT_EQ(beeps.count, 1);
    grid.setAllowIncSearch(true);
    // The grid now allows the search but the current column does not. Both have to agree.
    grid.Columns().DAOColumn(0)->setAllowIncSearch(false);
    QTest::keyClick(&grid, Qt::Key_S, Qt::ControlModifier);  // not in this column
    EXPECT_EQ(beeps.count, 2);
    // A refused Ctrl+S is still consumed: the beep is its only effect.
    EXPECT_TRUE(seen_.empty());
}

TEST_F(DAOGridTest, DoubleClickOpensTheCellTextAsADocument) {
    AddColumns();
    // Only the NOTE column gets the flag, so the click on column 0 serves as the counterexample.
    grid.Columns().DAOColumn(2)->setShellExecuteOnDblClick(true);
    ShowRows(testing::NumberedRows(5));
    OpenedDocuments opened;
    const auto doubleClick = [&](int row, int col) {
        QTest::mouseDClick(grid.viewport(), Qt::LeftButton, {}, grid.visualRect(Cell(row, col)).center());
    };
    doubleClick(1, 2);
    doubleClick(0, 2);  // null: nothing to open
    doubleClick(1, 0);  // column without the flag
    // One text for three double-clicks: the null in row 0 and the column without the flag add
    // nothing, not even an empty string.
    EXPECT_EQ(opened.texts, QStringList{QStringLiteral("Note 1")});
}

TEST_F(DAOGridTest, DoubleClickOnATitleBorderFitsTheColumn) {
    grid.AddColumn(ColumnSetup(QStringLiteral("NAME"), {}, 20));
    ShowRows(testing::NumberedRows(12));
    QHeaderView* titles = grid.horizontalHeader();
    // One pixel inside the right end of the first section, where the header takes the mouse for
    // the border and not for the title.
    QTest::mouseDClick(titles->viewport(), Qt::LeftButton, {}, QPoint(titles->sectionSize(0) - 1, titles->height() / 2));

    const QFontMetrics metrics(grid.font());
    std::vector<int> widths;
    // The texts "Row 0" to "Row 11" are measured as the grid holds them. Together with the title's
    // width they give the expected result, so a column fitted to the first few rows only would
    // come out too narrow for "Row 10".
    for (int row = 0; row < 12; ++row) widths.push_back(metrics.horizontalAdvance(QStringLiteral("Row %1").arg(row)));
    EXPECT_EQ(grid.Columns()[0].Width(), FitColumnWidth(widths, metrics.horizontalAdvance(QStringLiteral("NAME"))));
}

TEST_F(DAOGridTest, MovingATitleMovesTheColumnOnlyWhenAllowed) {
    AddColumns();
    ShowRows(testing::NumberedRows(3));
    // The column itself moves within Columns(), from 0 to 2, and takes its data along.
    grid.horizontalHeader()->moveSection(0, 2);
    EXPECT_EQ(grid.Columns()[2].FieldName(), QStringLiteral("NAME"));
    // The header must not keep the move as well, or the column would be shifted twice. Visual and
    // logical positions are therefore equal again afterwards.
    for (int i = 0; i < 3; ++i) EXPECT_EQ(grid.horizontalHeader()->visualIndex(i), i);
    EXPECT_EQ(grid.gridModel()->data(Cell(1, 2)), QStringLiteral("Row 1"));

    grid.setColumnMovEnable(false);
    EXPECT_FALSE(grid.horizontalHeader()->sectionsMovable());
}

/// The grid with multi-row selection, and presses on its rows.
class MultiSelectTest : public DAOGridTest {
protected:
    void SetUp() override {
        DAOGridTest::SetUp();
        grid.setOptions(grid.Options() | dgMultiSelect | dgAlwaysShowSelection);
        AddColumns();
        ShowRows(testing::NumberedRows(8));
    }
    // A point in the middle of a cell, in viewport coordinates. It is worked out at each call, so
    // it follows any scrolling.
    QPoint At(int row, int col = 1) const { return grid.visualRect(Cell(row, col)).center(); }
    // A press and a release at the same spot, without a move in between, so it cannot turn into a
    // drag.
    void Press(int row, Qt::KeyboardModifiers modifiers = {}, Qt::MouseButton button = Qt::LeftButton) {
        QTest::mousePress(grid.viewport(), button, modifiers, At(row));
        QTest::mouseRelease(grid.viewport(), button, modifiers, At(row));
    }
    QColor Background(int row) const {
        const QImage image = grid.viewport()->grab().toImage();
        const QRect cell = grid.visualRect(Cell(row, 0));
        return image.pixelColor(cell.center().x(), cell.bottom() - 2);  // clear of the text
    }
};

TEST_F(MultiSelectTest, CtrlAndShiftChooseWholeRowsThatDrawHighlighted) {
    Press(1);
    // Ctrl adds row 3 and leaves row 1 chosen.
    Press(3, Qt::ControlModifier);
    EXPECT_EQ(grid.SelectedRows(), (std::vector<int>{1, 3}));
    // Shift chooses from the last pressed row, 3, to row 5 and keeps row 1, which lies outside
    // that range.
    Press(5, Qt::ShiftModifier);
    EXPECT_EQ(grid.SelectedRows(), (std::vector<int>{1, 3, 4, 5}));
    // Ctrl on a row that is already chosen takes it out again.
    Press(1, Qt::ControlModifier);
    EXPECT_EQ(grid.SelectedRows(), (std::vector<int>{3, 4, 5}));
    EXPECT_EQ(Background(4), clHighlight);
    EXPECT_NE(Background(2), clHighlight);

    Press(6);  // a plain press chooses that row alone
    EXPECT_EQ(grid.SelectedRows(), std::vector<int>{6});
    grid.setOptions(grid.Options() & ~dgMultiSelect);
    // Without multi-selection no row counts as chosen, yet a drag still has something to carry:
    // DraggedRows() falls back to the current row, 6.
    EXPECT_TRUE(grid.SelectedRows().empty());
    EXPECT_EQ(grid.DraggedRows(), std::vector<int>{6});
}

TEST_F(MultiSelectTest, InternalDragCarriesTheChosenRowsAndKeepsThemChosen) {
    QStringList carried;
    std::vector<QImage> pictures;
    // Called with the drag already filled. The rows and the picture are copied out here, while the
    // drag object is known to exist.
    grid.OnStartDrag = [&](TDAOGrid&, QDrag& drag) {
        carried.append(QString::fromLatin1(drag.mimeData()->data(QString::fromLatin1(kGridRowsMimeType))));
        pictures.push_back(drag.pixmap().toImage());
    };
    const auto pressAndMove = [&](int row, Qt::KeyboardModifiers modifiers = {}) {
        QTest::mousePress(grid.viewport(), Qt::LeftButton, modifiers, At(row));
        // Three times the distance at which Qt counts a move as a drag, so the threshold is surely
        // passed.
        QTest::mouseMove(grid.viewport(), At(row) + QPoint(0, 3 * QApplication::startDragDistance()));
        QTest::mouseRelease(grid.viewport(), Qt::LeftButton, modifiers, At(row));
    };
    pressAndMove(3);
    EXPECT_TRUE(carried.isEmpty());  // without InternalDrag the rows stay in the grid

    grid.setInternalDrag(true);
    Press(1);
    Press(3, Qt::ControlModifier);
    // The press is on a row that is already chosen. It must not choose row 3 alone as a plain
    // press normally does, or the drag would lose row 1.
    pressAndMove(3);
    EXPECT_EQ(grid.SelectedRows(), (std::vector<int>{1, 3}));
    EXPECT_EQ(grid.currentIndex().row(), 3);
    EXPECT_EQ(data->currentRow(), 3);

    grid.setOptions(grid.Options() & ~dgMultiSelect);
    // Row 6 was not current before. The press has to move there first, so that the drag carries
    // "6" and not the old row.
    pressAndMove(6);
    // Two entries for three attempts, since the first one was made before InternalDrag was on.
    EXPECT_EQ(carried, (QStringList{QStringLiteral("1,3"), QStringLiteral("6")}));
    ASSERT_EQ(pictures.size(), 2u);
    // The picture tells several rows from one. The sizes are compared as well, so the two pictures
    // cannot be the same by accident.
    EXPECT_EQ(pictures[0], RowDragPixmap(true).toImage());
    EXPECT_EQ(pictures[1], RowDragPixmap(false).toImage());
    EXPECT_NE(pictures[0].size(), pictures[1].size());
}

TEST_F(MultiSelectTest, RightPressOverSeveralChosenRowsShowsTheMenuAndKeepsThem) {
    QMenu menu;
    menu.addAction(QStringLiteral("Yazdır"));
    grid.setPopupMenu(&menu);
    Press(1);
    Press(3, Qt::ControlModifier);
    // Row 6 is not one of the chosen rows, yet the right press changes neither the choice nor the
    // current row, so that the menu applies to rows 1 and 3.
    Press(6, {}, Qt::RightButton);
    EXPECT_EQ(grid.SelectedRows(), (std::vector<int>{1, 3}));
    EXPECT_EQ(grid.currentIndex().row(), 3);
    // The request for the menu is an event of its own, sent here after the press, with the
    // position in the viewport and on the screen.
    QContextMenuEvent request(QContextMenuEvent::Mouse, At(6), grid.viewport()->mapToGlobal(At(6)));
    QApplication::sendEvent(grid.viewport(), &request);
    EXPECT_TRUE(menu.isVisible());
    menu.hide();

    // Takes row 3 out and leaves only row 1. With fewer than two rows chosen there is no choice to
    // protect, and the right press chooses row 6.
    Press(3, Qt::ControlModifier);  // one row left chosen: a right press moves as any press does
    Press(6, {}, Qt::RightButton);
    EXPECT_EQ(grid.SelectedRows(), std::vector<int>{6});
}

TEST_F(DAOGridTest, NullsFullWidthTextsAndThousandsOfRowsDraw) {
    std::vector<std::vector<FieldValue>> rows;
    const std::string wide(80, 'W');
    // The nulls follow two patterns, so the combinations all occur: row 0 has a name but no
    // amount, row 1 an amount but no name, row 2 both and row 3 neither.
    for (int i = 0; i < 5000; ++i)
        rows.push_back({i % 2 ? FieldValue{} : testing::TextValue(std::string(40, '\xD0')),  // "Ğ" in code page 1254
                        i % 3 ? testing::NumberValue(-1e15 + i) : FieldValue{}, testing::TextValue(wide)});
    grid.AddColumn(ColumnSetup(QStringLiteral("NAME"), QString(40, QLatin1Char('W'))));
    grid.AddColumn(ColumnSetup(QStringLiteral("AMOUNT"), QStringLiteral("Uzun bir başlık ki sütuna hiç sığmaz"), 30));
    grid.AddColumn(ColumnSetup(QStringLiteral("NOTE")));
    // Reads the field of each drawn cell, so null fields go through the handler as well as through
    // the drawing.
    grid.OnGetCellParams = [](TDAOGrid&, DataField* field, TFont& font, QColor&, bool, int, int) {
        if (field->isNull()) font.setColor(clRed);
    };
    ShowRows(std::make_unique<MemoryDataSet>(
        std::vector<FieldDef>{{"NAME", FieldType::Text, 40}, {"AMOUNT", FieldType::Double, 0}, {"NOTE", FieldType::Text, 80}},
        std::move(rows)));

    // Drawing everything once is the test here. The result is checked only for being a picture at
    // all.
    EXPECT_FALSE(grid.grab().isNull());
    grid.setFocus();
    // Jumps over all 5000 rows at once, so the last ones are drawn without those in between having
    // been in view.
    QTest::keyClick(&grid, Qt::Key_End, Qt::ControlModifier);
    EXPECT_EQ(data->currentRow(), 4999);
    EXPECT_EQ(grid.gridModel()->rowCount(), 5000);
    // Draws again with titles on one line, so that the long captions go through the shortening as
    // well as the wrapping.
    grid.setMultiCaption(false);
    EXPECT_FALSE(grid.grab().isNull());
    // Eighty wide letters do not fit in the column, so even the very last row has to give a hint.
    EXPECT_FALSE(grid.CellHintAt(grid.visualRect(Cell(4999, 2)).center()).isEmpty());
}

}  // namespace
}  // namespace kavlora
