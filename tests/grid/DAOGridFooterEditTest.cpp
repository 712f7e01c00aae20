// The footer band, external edit controls and in-place editing on a grid of
// rows in memory.
#include <QHeaderView>
#include <QLineEdit>
#include <QScrollBar>

#include "BeepCounter.h"
#include "GridFixture.h"

namespace kavlora {
namespace {

using testing::BeepCounter;
using testing::GridFixture;

// ---- footer band

using FooterTest = GridFixture;

TEST_F(FooterTest, FooterWithThreeLinesInOneColumnIsThreeRowsHigh) {
    AddColumns();
    ShowRows(testing::NumberedRows(5));
    // Measured before there is any footer, so the later checks can show where the band's room
    // comes from: the viewport shrinks by exactly the footer height, and gets back to this value
    // when the footer is turned off.
    const int rowsHeight = grid.viewport()->height();
    grid.setFooterType(foColumn);
    // A column footer without lines still has the height of one row. The same 6 pixels are added
    // here and with three lines below, so they do not grow with the number of lines.
    EXPECT_EQ(grid.FooterHeight(), grid.DefaultRowHeight() + 6);  // no lines yet
    grid.Columns().DAOColumn(1)->setFooterValue({QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c")});
    // Lets pending layout and show events run before the geometry of the band is read.
    QApplication::processEvents();
    const int height = 3 * grid.DefaultRowHeight() + 6;
    EXPECT_EQ(grid.FooterHeight(), height);
    ASSERT_NE(grid.FooterBand(), nullptr);
    EXPECT_TRUE(grid.FooterBand()->isVisible());
    EXPECT_EQ(grid.FooterBand()->height(), height);
    // QRect::bottom() is top + height - 1, so the + 1 gives the first pixel line below the rows. A
    // viewport at y 20 with height 100 has its bottom at 119, and the band must start at 120,
    // without gap or overlap.
    EXPECT_EQ(grid.FooterBand()->y(), grid.viewport()->geometry().bottom() + 1);
    EXPECT_EQ(grid.viewport()->height(), rowsHeight - height);  // taken from the rows

    // The band is only hidden by foNone. The object has to stay, because FooterBand() is still
    // used through its pointer below.
    grid.setFooterType(foNone);
    QApplication::processEvents();
    EXPECT_EQ(grid.FooterHeight(), 0);
    EXPECT_FALSE(grid.FooterBand()->isVisible());
    EXPECT_EQ(grid.viewport()->height(), rowsHeight);
}

TEST_F(FooterTest, TheLastRowIsNotHiddenUnderTheFooter) {
    AddColumns();
    // The footer is there before the rows are, so Ctrl+End has to scroll within the height that
    // the band has left over.
    grid.setFooterType(foStatic);
    ShowRows(testing::NumberedRows(200));
    QTest::keyClick(&grid, Qt::Key_End, Qt::ControlModifier);
    QApplication::processEvents();
    // visualRect() counts from the top of the viewport, so the lowest visible pixel line is
    // height() - 1. A row aligned to the height without a footer would end below it.
    const QRect last = grid.visualRect(grid.currentIndex());
    EXPECT_EQ(grid.currentIndex().row(), 199);
    EXPECT_LE(last.bottom(), grid.viewport()->height() - 1);
}

TEST_F(FooterTest, StaticFooterIsFramedByItsBevels) {
    AddColumns();
    grid.setFooterType(foStatic);
    grid.setFooterColor(clAqua);
    grid.setFooterBevelOuter(bvRaised);
    grid.setFooterBevelInner(bvLowered);
    // The pixel positions below count on this width and on the default bevel width of 1. Going
    // inwards from the top left corner, pixel 0 is the outer bevel, 1 the border and 2 the inner
    // bevel.
    grid.setFooterBorderWidth(1);
    ShowRows(testing::NumberedRows(3));
    const QImage band = grid.FooterBand()->grab().toImage();
    const int right = band.width() - 1;
    const int bottom = band.height() - 1;
    EXPECT_EQ(band.pixelColor(0, 0), clBtnHighlight);       // raised outside: light at top and left
    EXPECT_EQ(band.pixelColor(right, bottom), clBtnShadow);  // dark at bottom and right
    EXPECT_EQ(band.pixelColor(1, 1), clAqua);                // the border in the footer colour
    EXPECT_EQ(band.pixelColor(2, 2), clBtnShadow);           // lowered inside: dark at top and left
    // The far side mirrors the near one: the outer bevel and the border take one pixel each, so
    // the inner bevel is at right - 2 and the plain footer colour starts at right - 3.
    EXPECT_EQ(band.pixelColor(right - 2, bottom - 2), clBtnHighlight);
    EXPECT_EQ(band.pixelColor(right - 3, bottom - 3), clAqua);
}

TEST_F(FooterTest, FrozenColumnsHaveTheirFooterCellsToo) {
    AddColumns();
    // Column 0 is frozen and column 1 is the first one that scrolls. The two get different colours
    // so that a pixel tells whose cell it lies in.
    grid.setFixedCols(1);
    grid.setFooterType(foColumn);
    grid.setFooterColor(clAqua);
    grid.Columns().DAOColumn(0)->setFooterColor(clYellow);
    grid.Columns().DAOColumn(1)->setFooterColor(clLime);
    ShowRows(testing::NumberedRows(3));
    // Takes x in the grid's coordinates and turns it into the band's own by subtracting the band's
    // x. The band is grabbed anew on each call, so a call after scrolling sees the new picture.
    const auto footerPixel = [this](int x) {
        return grid.FooterBand()->grab().toImage().pixelColor(x - grid.FooterBand()->x(), grid.FooterBand()->height() / 2);
    };
    // Inside the frozen column's cell, right of the indicator, and inside the first scrolled one.
    const int frozenX = grid.verticalHeader()->x() + 11 + 4;
    EXPECT_EQ(footerPixel(frozenX), clYellow);
    // columnViewportPosition() counts from the left edge of the viewport, so that edge is added to
    // get the grid coordinate footerPixel expects.
    EXPECT_EQ(footerPixel(grid.viewport()->geometry().left() + grid.columnViewportPosition(1) + 4), clLime);
    grid.horizontalScrollBar()->setValue(grid.horizontalScrollBar()->maximum());
    QApplication::processEvents();
    EXPECT_EQ(footerPixel(frozenX), clYellow);  // the frozen cell does not scroll
}

// ---- external edit controls

class EditControlTest : public GridFixture {
protected:
    void SetUp() override {
        GridFixture::SetUp();
        AddColumns();
        // Created without a parent. ControlOnScreen() goes through parentWidget(), so it can be
        // used only once the grid has given the control a parent.
        control = new QLineEdit(QStringLiteral("x"));
        grid.Columns().DAOColumn(2)->setEditControl(control);
        ShowRows(testing::NumberedRows(5));
    }
    // The control is expected to cover the cell less one pixel at the right and at the bottom: a
    // 90 by 20 cell gives 89 by 19. Both this and ControlOnScreen() answer in screen coordinates,
    // so the comparison does not depend on which widget is the control's parent.
    QRect CellOnScreen() const {
        const QRect cell = grid.visualRect(grid.currentIndex()).adjusted(0, 0, -1, -1);
        return QRect(grid.viewport()->mapToGlobal(cell.topLeft()), cell.size());
    }
    QRect ControlOnScreen() const {
        return QRect(control->parentWidget()->mapToGlobal(control->pos()), control->size());
    }
    QLineEdit* control = nullptr;
};

TEST_F(EditControlTest, ShownOverTheCurrentCellOfItsColumnAndHiddenElsewhere) {
    EXPECT_FALSE(control->isVisible());
    // Making column 2 current is enough to show the control, no key or click is needed. Its text
    // comes up selected, so typing replaces it.
    grid.setSelectedIndex(2);
    ASSERT_TRUE(control->isVisible());
    EXPECT_EQ(ControlOnScreen(), CellOnScreen());
    EXPECT_EQ(control->selectedText(), QStringLiteral("x"));

    QTest::keyClick(control, Qt::Key_Down);  // goes to the grid
    EXPECT_EQ(grid.currentIndex().row(), 1);
    EXPECT_TRUE(control->isVisible());
    EXPECT_EQ(ControlOnScreen(), CellOnScreen());  // followed the cell

    // Leaving the column hides the control and coming back shows it again, which sets up the focus
    // check that follows.
    grid.setSelectedIndex(0);
    EXPECT_FALSE(control->isVisible());
    grid.setSelectedIndex(2);
    ASSERT_TRUE(control->isVisible());
    // The event is sent straight to the control, so the test does not depend on the window system
    // moving the real focus.
    QFocusEvent lost(QEvent::FocusOut, Qt::MouseFocusReason);
    QApplication::sendEvent(control, &lost);
    EXPECT_FALSE(control->isVisible());
}

TEST_F(EditControlTest, ADestroyedControlLeavesEveryColumnNamingIt) {
    // Column 2 has the control from SetUp(), so now two columns name it and both have to forget
    // it.
    grid.Columns().DAOColumn(1)->setEditControl(control);
    // Makes the control the one on show, so that it is destroyed while in use and not while
    // hidden.
    grid.setSelectedIndex(2);
    delete control;
    EXPECT_EQ(grid.Columns().DAOColumn(1)->EditControl(), nullptr);
    EXPECT_EQ(grid.Columns().DAOColumn(2)->EditControl(), nullptr);
    grid.setSelectedIndex(1);  // nothing left to show, nothing fails
    grid.setSelectedIndex(2);
    EXPECT_EQ(grid.SelectedIndex(), 2);
}

// ---- editing

/// TEXT (text 10), AMOUNT (double), DAY (date) in two rows.
std::unique_ptr<MemoryDataSet> Editable() {
    // Both rows get the same date, so the DAY field is not null until a test clears it.
    FieldValue day;
    day.kind = FieldValue::Kind::Date;
    day.number = 45000;
    return std::make_unique<MemoryDataSet>(
        std::vector<FieldDef>{{"TEXT", FieldType::Text, 10}, {"AMOUNT", FieldType::Double, 0}, {"DAY", FieldType::Date, 0}},
        std::vector<std::vector<FieldValue>>{{testing::TextValue("eski"), testing::NumberValue(5), day},
                                             {testing::TextValue("iki"), testing::NumberValue(7), day}});
}

class EditingTest : public GridFixture {
protected:
    void SetUp() override {
        GridFixture::SetUp();
        for (const char* name : {"TEXT", "AMOUNT", "DAY"}) grid.AddColumn(ColumnSetup(QLatin1String(name), {}, 90));
        // Keeps each call for the tests to look at. A call without a field is stored with an empty
        // name instead of going through a null pointer.
        grid.OnUpdateField = [this](TDAOGrid&, const FieldValue& old, DataField* field) {
            updates.push_back({old, field ? field->fieldName() : std::string()});
        };
        ShowRows(Editable());
    }
    /// Types `text` into column `col` of the current row and presses Enter.
    void Type(int col, const QString& text) {
        grid.setSelectedIndex(col);
        QTest::keyClick(&grid, Qt::Key_F2);
        // A failed ASSERT returns from the function it stands in, so a helper that uses one has to
        // return void.
        ASSERT_TRUE(grid.EditorShown());
        // With everything selected the typed text takes the place of the old value instead of
        // being added to it.
        grid.InplaceEditor()->selectAll();
        QTest::keyClicks(grid.InplaceEditor(), text);
        // Enter asks for the value to be written. When the value is refused the editor stays open,
        // and the calling test has to close it with Esc.
        QTest::keyClick(grid.InplaceEditor(), Qt::Key_Return);
    }
    // Reads the first row straight from the data set, so it shows what was stored and not what the
    // grid draws.
    FieldValue Value(int col) const { return data->valueAt(0, static_cast<std::size_t>(col)); }

    struct Update {
        FieldValue old;
        std::string field;
    };
    std::vector<Update> updates;
};

TEST_F(EditingTest, TypedTextIsWrittenToTheRowAndOnUpdateFieldGetsTheOldValue) {
    // The key replaces the old text: "y" and then "eni" give "yeni", not "eskiyeni".
    QTest::keyClick(&grid, Qt::Key_Y);  // a character starts the editor with it
    ASSERT_TRUE(grid.EditorShown());
    QTest::keyClicks(grid.InplaceEditor(), QStringLiteral("eni"));
    QTest::keyClick(grid.InplaceEditor(), Qt::Key_Return);
    EXPECT_FALSE(grid.EditorShown());
    EXPECT_EQ(Value(0).text, "yeni");
    // One call for the whole edit, although four characters were typed.
    ASSERT_EQ(updates.size(), 1u);
    EXPECT_EQ(updates[0].old.text, "eski");
    EXPECT_EQ(updates[0].field, "TEXT");
    EXPECT_EQ(data->valueAt(1, 0).text, "iki");  // the other row untouched
}

TEST_F(EditingTest, APressOnTheCurrentCellOpensTheEditorAPressElsewhereMoves) {
    grid.setSelectedIndex(0);
    // Clicks the middle of a cell in the first row. The rectangle is looked up at each press, so
    // it is right even if the grid has moved its columns.
    const auto press = [this](int col) {
        const QRect cell = grid.visualRect(grid.model()->index(0, col));
        QTest::mouseClick(grid.viewport(), Qt::LeftButton, {}, cell.center());
    };
    // The first press only makes column 1 current. The second finds the cell already current and
    // opens the editor, with all of its text selected.
    press(1);
    EXPECT_EQ(grid.SelectedIndex(), 1);
    EXPECT_FALSE(grid.EditorShown());
    press(1);
    ASSERT_TRUE(grid.EditorShown());
    EXPECT_EQ(grid.InplaceEditor()->selectedText(), grid.InplaceEditor()->text());
}

TEST_F(EditingTest, WithTheEditorAlwaysShownEveryCellMovedToIsEdited) {
    grid.setOptions(grid.Options() | dgAlwaysShowEditor);
    grid.setSelectedIndex(0);
    grid.setFocus();
    QTest::keyClick(&grid, Qt::Key_Right);
    ASSERT_TRUE(grid.EditorShown());
    EXPECT_EQ(grid.SelectedIndex(), 1);
    // Clearing the option is followed by Esc to close the open editor and by giving the focus back
    // to the grid. Only then does the next Right show a plain move.
    grid.setOptions(grid.Options() & ~TDBGridOptions(dgAlwaysShowEditor));
    QTest::keyClick(grid.InplaceEditor(), Qt::Key_Escape);
    grid.setFocus();
    QTest::keyClick(&grid, Qt::Key_Right);
    EXPECT_FALSE(grid.EditorShown());
}

TEST_F(EditingTest, NumbersAreReducedAndBadOnesBeep) {
    BeepCounter beeps;
    // The dot is dropped as a thousands separator, the comma is the decimal sign and the "x" is
    // left out, which gives 1234.56.
    Type(1, QStringLiteral("1.234,5x6"));
    EXPECT_EQ(Value(1).kind, FieldValue::Kind::Double);
    EXPECT_DOUBLE_EQ(Value(1).number, 1234.56);
    ASSERT_EQ(updates.size(), 1u);
    EXPECT_DOUBLE_EQ(updates[0].old.number, 5);

    Type(1, QStringLiteral("-"));  // no number in it: the editor stays, nothing written
    // This count covers both entries, so the stray "x" in the first one was dropped without a
    // beep.
    EXPECT_EQ(beeps.count, 1);
    EXPECT_TRUE(grid.EditorShown());
    EXPECT_DOUBLE_EQ(Value(1).number, 1234.56);
    QTest::keyClick(grid.InplaceEditor(), Qt::Key_Escape);
    EXPECT_FALSE(grid.EditorShown());
    // Still the one call from the first entry: neither the refused "-" nor Esc reports an update.
    EXPECT_EQ(updates.size(), 1u);
}

TEST_F(EditingTest, ACommaInEditFormatGroupsThousandsWhileTyping) {
    grid.Columns().DAOColumn(1)->setEditFormat(QStringLiteral(",0"));
    grid.setSelectedIndex(1);
    // The first digit opens the editor, the other six go to the editor itself. Regrouping must
    // keep the caret after the last digit, or the digits would end up in a different order.
    QTest::keyClick(&grid, Qt::Key_1);
    QTest::keyClicks(grid.InplaceEditor(), QStringLiteral("234567"));
    EXPECT_EQ(grid.InplaceEditor()->text(), QStringLiteral("1.234.567"));
    QTest::keyClick(grid.InplaceEditor(), Qt::Key_Return);
    // The dots are only for show in the editor and are gone from the stored number.
    EXPECT_DOUBLE_EQ(Value(1).number, 1234567);
}

TEST_F(EditingTest, ADateOfBlanksAndZerosClearsTheField) {
    // A blank may stand where a leading zero would: " 2" is read as day 2.
    Type(2, QStringLiteral(" 2.01.2024"));
    EXPECT_EQ(Value(2).kind, FieldValue::Kind::Date);
    EXPECT_DOUBLE_EQ(Value(2).number, DaysFromCivil({2024, 1, 2}));
    // Only the dots of a date are left, with no digit between them. This is taken as an empty date
    // and stored as null, not refused.
    Type(2, QStringLiteral("  .  .    "));
    EXPECT_EQ(Value(2).kind, FieldValue::Kind::Null);
    ASSERT_EQ(updates.size(), 2u);
    // The second update gets the date written by the first entry, so clearing also reports the old
    // value.
    EXPECT_EQ(updates[1].old.kind, FieldValue::Kind::Date);
}

TEST_F(EditingTest, OnShowEditorReadOnlyAndOptionsForbidTheEditor) {
    // Captured by reference, so changing it later changes the handler's answer without setting a
    // new handler.
    bool allow = false;
    grid.OnShowEditor = [&](TDAOGrid&, DataField* field, bool& allowShowEditor) {
        EXPECT_EQ(field, grid.Columns()[0].Field());
        allowShowEditor = allow;
    };
    QTest::keyClick(&grid, Qt::Key_F2);
    EXPECT_FALSE(grid.EditorShown());
    // From here on the handler agrees, so the refusals below can come only from ReadOnly and from
    // the missing dgEditing.
    allow = true;
    grid.setReadOnly(true);
    EXPECT_FALSE(grid.ShowEditor());
    grid.setReadOnly(false);
    grid.setOptions(grid.Options() & ~TDBGridOptions(dgEditing));
    EXPECT_FALSE(grid.ShowEditor());
    grid.setOptions(grid.Options() | dgEditing);
    EXPECT_TRUE(grid.ShowEditor());
    EXPECT_EQ(grid.InplaceEditor()->text(), QStringLiteral("eski"));
    // Opening the editor loads the text but writes nothing back.
    EXPECT_EQ(Value(0).text, "eski");
}

}  // namespace
}  // namespace kavlora
