// The run-time column editor on a real grid: check marks, captions, colours,
// fonts and footer settings reach the grid only through "Tamam"; "Tamam"
// with every column unchecked is refused; "Varsayılan" reloads the grid's
// current settings. The colour and font dialogs answer from a script.
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSpinBox>
#include <QTest>
#include <QToolButton>
#include <memory>
#include <optional>
#include <vector>

#include "GridFixture.h"
#include "GridOptBox.h"
#include "MessageRecorder.h"

namespace kavlora {
namespace {

/// Answers every colour and font request with the set answer (nothing:
/// cancelled) and keeps what each request started at.
class ScriptedDialogs : public ColumnEditorDialogs {
public:
    // The start is recorded before the answer is returned, so a request that ends as cancelled is
    // counted too. Tests use the size of the list to tell that a click asked once.
    std::optional<QColor> chooseColor(QWidget*, const QColor& start) override {
        colorStarts.push_back(start);
        return colorAnswer;
    }
    std::optional<TFont> chooseFont(QWidget*, const TFont& start) override {
        fontStarts.push_back(start);
        return fontAnswer;
    }

    // An answer stays in force for later requests until the test sets another; neither request
    // uses it up.
    std::optional<QColor> colorAnswer;
    std::optional<TFont> fontAnswer;
    std::vector<QColor> colorStarts;
    std::vector<TFont> fontStarts;
};

// Each test gets a fresh grid with three visible columns, NAME, AMOUNT and NOTE at indexes 0, 1
// and 2, and its own script of dialogs. The tests compare three states: the marks and controls of
// the editor, its working columns, and the columns of the grid itself.
class ColumnEditorTest : public testing::GridFixture {
protected:
    // The base set-up comes first because the columns are added to its grid. The scripted dialogs
    // replace the current ones last, and those are kept for TearDown().
    void SetUp() override {
        GridFixture::SetUp();
        AddColumn("NAME", "Ad", 100);
        AddColumn("AMOUNT", "Tutar", 80);
        AddColumn("NOTE", "Not", 120);
        ShowRows(testing::NumberedRows(5));
        previous_ = SetColumnEditorDialogs(dialogs);
    }

    // The dialogs are set outside the fixture, so without this a later test would still be
    // answered by this test's script.
    void TearDown() override { SetColumnEditorDialogs(previous_); }

    // The caption is read as UTF-8, so it may hold Turkish letters; the field name is read as
    // Latin-1 and should stay plain ASCII.
    TColumn& AddColumn(const char* field, const char* caption, int width) {
        TColumn& column = grid.Columns().Add();
        column.setFieldName(QLatin1String(field));
        column.setTitleCaption(QString::fromUtf8(caption));
        column.setWidth(width);
        return column;
    }

    /// An editor on the grid as opening prepares it, shown without a modal loop.
    std::unique_ptr<TGridOptBox> Open() {
        // Start() has to run before a test touches the list or the controls. With `box = Open()`
        // the new editor is built and started before the old one is destroyed, so the old one
        // should already have been closed by a button.
        auto box = std::make_unique<TGridOptBox>(grid);
        box->Start();
        box->show();
        return box;
    }

    // The marks come in list order, which these tests expect to be the order of the grid's
    // columns. A partly checked item would count as unchecked.
    static std::vector<bool> Checks(const TGridOptBox& box) {
        std::vector<bool> checks;
        for (int i = 0; i < box.ColumnBox->count(); ++i)
            checks.push_back(box.ColumnBox->item(i)->checkState() == Qt::Checked);
        return checks;
    }

    // Sets the mark on the item itself and leaves the current row alone, so the controls go on
    // editing the column they showed before.
    static void SetCheck(TGridOptBox& box, int row, bool checked) {
        box.ColumnBox->item(row)->setCheckState(checked ? Qt::Checked : Qt::Unchecked);
    }

    // Hidden columns still count and keep their index, so position i here can be compared with
    // position i of Checks().
    std::vector<bool> GridVisible() const {
        std::vector<bool> visible;
        for (int i = 0; i < grid.Columns().Count(); ++i) visible.push_back(grid.Columns()[i].Visible());
        return visible;
    }

    QStringList GridCaptions() const {
        QStringList captions;
        for (int i = 0; i < grid.Columns().Count(); ++i) captions << grid.Columns()[i].TitleCaption();
        return captions;
    }

    /// Types `text` over the caption of the list's item `row`, as the user does.
    static void TypeCaption(TGridOptBox& box, int row, const char* text) {
        // The row is made current first so that the edit belongs to that column. Selecting the
        // whole text then makes the first key replace the old caption instead of adding to it.
        box.ColumnBox->setCurrentRow(row);
        box.TitleCaption->selectAll();
        QTest::keyClicks(box.TitleCaption, QLatin1String(text));
    }

    // The pointer is dereferenced unchecked, so `index` must name an existing column.
    TDAOColumn& GridColumn(int index) { return *grid.Columns().DAOColumn(index); }

    // Shared with the editor's side, so a test can change the answers while an editor is open and
    // read afterwards what was asked.
    std::shared_ptr<ScriptedDialogs> dialogs = std::make_shared<ScriptedDialogs>();

private:
    std::shared_ptr<ColumnEditorDialogs> previous_;
};

TEST_F(ColumnEditorTest, OpensWithTheGridsColumnsCheckedAsShown) {
    // The alignment boxes list left, right, centre as 0, 1, 2, so this centred column has to show
    // index 2 below. It also differs from the right-aligned amount, which would expose a setting
    // carried from one column to the next.
    grid.Columns()[0].setAlignment(Qt::AlignHCenter);
    grid.Columns()[2].setVisible(false);
    auto box = Open();

    EXPECT_EQ(box->windowTitle(), QString::fromUtf8("Kolon Editörü"));
    EXPECT_EQ(box->size(), QSize(536, 383));
    EXPECT_EQ(box->ColumnBox->geometry(), QRect(4, 8, 174, 281));
    EXPECT_EQ(box->OkBtn->geometry(), QRect(288, 352, 75, 25));
    EXPECT_TRUE(box->OkBtn->isDefault());
    ASSERT_EQ(box->ColumnBox->count(), 3);
    EXPECT_EQ(box->ColumnBox->item(1)->text(), QStringLiteral("Tutar"));
    EXPECT_EQ(Checks(*box), (std::vector<bool>{true, true, false}));
    EXPECT_EQ(box->ColumnBox->currentRow(), 0);
    EXPECT_EQ(box->TitleCaption->text(), QStringLiteral("Ad"));
    EXPECT_EQ(box->staTitleColor->text(), QStringLiteral("clBtnFace"));
    // The data colour is clWindow, yet the label reads clWhite: both names stand for the same
    // colour here, and the label is made from the colour's value.
    EXPECT_EQ(box->staDataColor->text(), QStringLiteral("clWhite"));

    // The amount's right alignment comes from its field; showing it in the
    // controls must not make it the column's own.
    EXPECT_EQ(box->DataAlignBox->currentIndex(), 2);
    // Each change of row refills the controls from another column. That is the moment when a
    // control's change signal could write a value into a column nobody edited.
    box->ColumnBox->setCurrentRow(1);
    box->ColumnBox->setCurrentRow(2);
    box->OkBtn->click();
    EXPECT_EQ(grid.Columns()[0].Alignment(), Qt::Alignment(Qt::AlignHCenter));
    EXPECT_EQ(grid.Columns()[1].Alignment(), Qt::Alignment(Qt::AlignRight));
    EXPECT_EQ(GridVisible(), (std::vector<bool>{true, true, false}));
}

TEST_F(ColumnEditorTest, TamamWithNoColumnCheckedIsRefusedAndLosesNothing) {
    // Has to exist before the first click on "Tamam", so that the refusal is recorded in `boxes`.
    testing::MessageRecorder messages;
    auto box = Open();
    // An edit made before the refusal, so that the test can tell later whether the working columns
    // survived it.
    TypeCaption(*box, 0, "Ad Soyad");
    QTest::mouseClick(box->btnHideall, Qt::LeftButton);
    QTest::mouseClick(box->OkBtn, Qt::LeftButton);

    ASSERT_EQ(messages.boxes.size(), 1u);
    EXPECT_EQ(messages.boxes[0].text, Cp("En Az 1 Kolon Seçmeniz Gerekmektedir."));
    EXPECT_EQ(messages.boxes[0].icon, MessageIcon::None);
    EXPECT_TRUE(box->isVisible());
    // A dialog that has not finished holds the result 0, the same as Rejected. The visible window
    // above is therefore what proves it is still open.
    EXPECT_NE(box->result(), QDialog::Accepted);
    // The grid is as it was and usable: drawing back on, MultiCaption back.
    EXPECT_EQ(GridVisible(), (std::vector<bool>{true, true, true}));
    EXPECT_EQ(GridCaptions(), (QStringList{QStringLiteral("Ad"), QStringLiteral("Tutar"), QStringLiteral("Not")}));
    EXPECT_TRUE(grid.updatesEnabled());
    EXPECT_TRUE(grid.MultiCaption());
    grid.setFocus();
    // Moving from row 0 to row 1 shows that the grid still follows its data after the refused
    // attempt.
    QTest::keyClick(&grid, Qt::Key_Down);
    EXPECT_EQ(data->currentRow(), 1);
    // The edits are still there: showing all and "Tamam" applies them.
    EXPECT_EQ(box->WorkingColumn(0).TitleCaption(), QStringLiteral("Ad Soyad"));
    QTest::mouseClick(box->btnShowall, Qt::LeftButton);
    QTest::mouseClick(box->OkBtn, Qt::LeftButton);
    // Still the one message from before: the second "Tamam" was accepted without another.
    EXPECT_EQ(messages.boxes.size(), 1u);
    EXPECT_EQ(box->result(), QDialog::Accepted);
    EXPECT_FALSE(box->isVisible());
    EXPECT_EQ(GridCaptions()[0], QStringLiteral("Ad Soyad"));
    EXPECT_EQ(GridVisible(), (std::vector<bool>{true, true, true}));
}

TEST_F(ColumnEditorTest, CheckButtonsChangeOnlyTheMarks) {
    struct Case {
        const char* name;
        // A pointer to member lets the table name a button before any editor exists. It is applied
        // as (*box).*(c.button) because unique_ptr has no ->* operator.
        QPushButton* TGridOptBox::*button;
        std::vector<bool> expected;
    };
    const Case cases[] = {
        {"hide all", &TGridOptBox::btnHideall, {false, false, false}},
        {"show all", &TGridOptBox::btnShowall, {true, true, true}},
        {"invert", &TGridOptBox::btnInvert, {false, true, false}},
    };
    // Hiding the middle column makes the marks start as true, false, true. Each expected result
    // differs from that, so a button that did nothing would fail in every case.
    grid.Columns()[1].setVisible(false);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto box = Open();
        QTest::mouseClick((*box).*(c.button), Qt::LeftButton);
        EXPECT_EQ(Checks(*box), c.expected);
        // The grid still has the visibility it had at opening, although the marks in the editor
        // have changed.
        EXPECT_EQ(GridVisible(), (std::vector<bool>{true, false, true}));
        // Cancelling leaves the grid as it was, so the next case starts from the same marks.
        box->CancelBtn->click();
    }
}

TEST_F(ColumnEditorTest, HiddenColumnKeepsItsPlaceAndShowsThereAgain) {
    auto box = Open();
    box->ColumnBox->setCurrentRow(1);
    TypeCaption(*box, 1, "Miktar");  // edits of an unchecked column are not copied
    SetCheck(*box, 1, false);
    box->OkBtn->click();
    // Hiding clears the column's visibility and does not remove it: AMOUNT is still at index 1,
    // where the second editor finds it and can show it again.
    EXPECT_EQ(GridVisible(), (std::vector<bool>{true, false, true}));
    EXPECT_EQ(grid.Columns()[1].FieldName(), QStringLiteral("AMOUNT"));
    // The caption typed above was dropped together with the other edits of the unchecked column,
    // so the old one is still there.
    EXPECT_EQ(grid.Columns()[1].TitleCaption(), QStringLiteral("Tutar"));

    box = Open();
    EXPECT_EQ(Checks(*box), (std::vector<bool>{true, false, true}));
    SetCheck(*box, 1, true);
    box->OkBtn->click();
    EXPECT_EQ(GridVisible(), (std::vector<bool>{true, true, true}));
    EXPECT_EQ(grid.Columns()[1].FieldName(), QStringLiteral("AMOUNT"));
}

TEST_F(ColumnEditorTest, TypedCaptionReachesTheGridOnTamamOnly) {
    auto box = Open();
    TypeCaption(*box, 1, "Miktar");
    // Typing has changed the editor's working column; the grid's own column waits for "Tamam".
    EXPECT_EQ(GridCaptions()[1], QStringLiteral("Tutar"));
    box->CancelBtn->click();
    EXPECT_EQ(box->result(), QDialog::Rejected);
    EXPECT_EQ(GridCaptions()[1], QStringLiteral("Tutar"));

    box = Open();
    TypeCaption(*box, 1, "Miktar");
    box->ColumnBox->setCurrentRow(2);  // filling the edit from another column changes nothing
    box->OkBtn->click();
    EXPECT_EQ(GridCaptions(), (QStringList{QStringLiteral("Ad"), QStringLiteral("Miktar"), QStringLiteral("Not")}));
    // The list keeps the captions it was filled with; typing does not update it. The next line
    // opens a new editor, which fills its list from the grid and so shows the new caption. That
    // temporary editor lives until the end of the statement, long enough for its item to be read.
    EXPECT_EQ(box->ColumnBox->item(1)->text(), QStringLiteral("Tutar"));
    EXPECT_EQ(Open()->ColumnBox->item(1)->text(), QStringLiteral("Miktar"));
}

TEST_F(ColumnEditorTest, VarsayilanReloadsTheGridsCurrentSettings) {
    auto box = Open();
    TypeCaption(*box, 0, "Ad Soyad");
    SetCheck(*box, 2, false);
    // This first round makes the grid differ from what SetUp() built. The reload below must bring
    // back "Ad Soyad" and the hidden third column, not "Ad" and three visible ones.
    box->OkBtn->click();

    box = Open();
    TypeCaption(*box, 0, "Unvan");
    // The answer must be set before the click, because the request is answered while the click is
    // being handled.
    dialogs->colorAnswer = clRed;
    QTest::mouseClick(box->sbnDataColor, Qt::LeftButton);
    box->DataAlignBox->setCurrentIndex(2);
    SetCheck(*box, 2, true);
    // Leaves row 0, so that finding it current after the reload shows that the reload itself went
    // back to the first column.
    box->ColumnBox->setCurrentRow(1);

    QTest::mouseClick(box->DefaultBtn, Qt::LeftButton);
    EXPECT_EQ(box->ColumnBox->currentRow(), 0);
    EXPECT_EQ(box->ColumnBox->item(0)->text(), QStringLiteral("Ad Soyad"));
    EXPECT_EQ(box->TitleCaption->text(), QStringLiteral("Ad Soyad"));
    EXPECT_EQ(box->staDataColor->text(), QStringLiteral("clWhite"));
    EXPECT_EQ(box->DataAlignBox->currentIndex(), 0);
    EXPECT_EQ(Checks(*box), (std::vector<bool>{true, true, false}));
    // Confirming after the reload writes the grid's own settings back, which shows that no
    // discarded edit was left in a working column.
    box->OkBtn->click();
    EXPECT_EQ(GridCaptions()[0], QStringLiteral("Ad Soyad"));
    EXPECT_EQ(grid.Columns()[0].Color(), clWindow);
    EXPECT_EQ(grid.Columns()[0].Alignment(), Qt::Alignment(Qt::AlignLeft));
    EXPECT_EQ(GridVisible(), (std::vector<bool>{true, true, false}));
}

TEST_F(ColumnEditorTest, FooterControlsOnlyForColumnFooters) {
    GridColumn(0).setFooterColor(clYellow);
    GridColumn(0).setFooterBevelWidth(3);
    GridColumn(0).setFooterBevelInner(bvSpace);
    // Footer settings can be edited just for foColumn. The other two types must still show the
    // stored values, with the footer controls disabled.
    for (const auto& [type, enabled] : {std::pair{foNone, false}, std::pair{foStatic, false}, std::pair{foColumn, true}}) {
        SCOPED_TRACE(type);
        grid.setFooterType(type);
        auto box = Open();
        EXPECT_EQ(box->FooterGroup->isEnabled(), enabled);
        EXPECT_EQ(box->cbxInner->isEnabled(), enabled);
        EXPECT_EQ(box->FooterFontBtn->isEnabled(), enabled);
        EXPECT_TRUE(box->DataGroup->isEnabled());
        EXPECT_EQ(box->staFooterColor->text(), QStringLiteral("clYellow"));
        // The entries of the bevel boxes stand in the order of the enum, so an index can be
        // compared with, or set from, a bevel value directly.
        EXPECT_EQ(box->cbxInner->currentIndex(), int(bvSpace));
        EXPECT_EQ(box->spnBevel->value(), 3);
        // Each round confirms, so the next one starts from what this one copied back; a value lost
        // with one footer type would show up here or in the following round.
        box->OkBtn->click();
        // Copied back unchanged, usable or not.
        EXPECT_EQ(GridColumn(0).FooterColor(), clYellow);
        EXPECT_EQ(GridColumn(0).FooterBevelWidth(), 3);
        EXPECT_EQ(GridColumn(0).FooterBevelInner(), bvSpace);
    }
}

TEST_F(ColumnEditorTest, FooterSettingsReachTheGrid) {
    grid.setFooterType(foColumn);
    auto box = Open();
    // The controls edit the current row's column, so the row is chosen before any value is set.
    box->ColumnBox->setCurrentRow(2);
    box->cbxInner->setCurrentIndex(bvNone);
    box->cbxOuter->setCurrentIndex(bvSpace);
    box->spnBevel->setValue(4);
    box->spnBorder->setValue(2);
    box->OkBtn->click();
    const TDAOColumn& note = GridColumn(2);
    EXPECT_EQ(note.FooterBevelInner(), bvNone);
    EXPECT_EQ(note.FooterBevelOuter(), bvSpace);
    EXPECT_EQ(note.FooterBevelWidth(), 4);
    EXPECT_EQ(note.FooterBorderWidth(), 2);
    // The first column keeps its raised outer bevel: the edits went to the third column alone.
    EXPECT_EQ(GridColumn(0).FooterBevelOuter(), bvRaised);
}

TEST_F(ColumnEditorTest, ColourButtonsNameThePickedColour) {
    struct Case {
        const char* name;
        QToolButton* TGridOptBox::*button;
        QLabel* TGridOptBox::*swatch;
        // Reads the colour that belongs to this button, so the same checks can run on a working
        // column and on a column of the grid. The lambdas in the table capture nothing and
        // therefore convert to this plain function pointer.
        QColor (*read)(const TDAOColumn&);
        // Serves twice: as the colour the dialog must be given to start with, and as the value the
        // grid must keep until "Tamam".
        QColor startsAt;
    };
    const Case buttons[] = {
        {"title", &TGridOptBox::sbnCaptionColor, &TGridOptBox::staTitleColor,
         [](const TDAOColumn& c) { return c.TitleColor(); }, clBtnFace},
        {"data", &TGridOptBox::sbnDataColor, &TGridOptBox::staDataColor,
         [](const TDAOColumn& c) { return c.Color(); }, clWindow},
        {"footer", &TGridOptBox::SpeedButton1, &TGridOptBox::staFooterColor,
         [](const TDAOColumn& c) { return c.FooterColor(); }, clBtnFace},
    };
    // A colour without a name is written in hexadecimal as blue, green, red. Red 0x99, green 0x66
    // and blue 0x33 thus give $00336699, not $00996633.
    const std::pair<QColor, const char*> picks[] = {
        {clRed, "clRed"}, {QColor(0x99, 0x66, 0x33), "$00336699"}, {clMoneyGreen, "clMoneyGreen"}};
    grid.setFooterType(foColumn);
    for (const Case& c : buttons) {
        for (const auto& [color, name] : picks) {
            SCOPED_TRACE(std::string(c.name) + " " + name);
            auto box = Open();
            box->ColumnBox->setCurrentRow(1);
            // The script is shared by all rounds of the test, so the earlier requests are cleared
            // for the count of one to mean this click.
            dialogs->colorStarts.clear();
            dialogs->colorAnswer = color;
            QTest::mouseClick((*box).*(c.button), Qt::LeftButton);
            ASSERT_EQ(dialogs->colorStarts.size(), 1u);
            EXPECT_EQ(dialogs->colorStarts[0], c.startsAt);
            EXPECT_EQ(((*box).*(c.swatch))->text(), QLatin1String(name));
            EXPECT_EQ(c.read(box->WorkingColumn(1)), color);
            EXPECT_EQ(c.read(GridColumn(1)), c.startsAt);
            // Cancelling keeps the grid at startsAt, which the next pick relies on for its own
            // starting colour.
            box->CancelBtn->click();
            EXPECT_EQ(c.read(GridColumn(1)), c.startsAt);
        }
        // A cancelled dialog changes nothing; a confirmed pick reaches the grid on "Tamam".
        auto box = Open();
        box->ColumnBox->setCurrentRow(1);
        dialogs->colorAnswer = std::nullopt;
        const QString swatchText = ((*box).*(c.swatch))->text();
        QTest::mouseClick((*box).*(c.button), Qt::LeftButton);
        EXPECT_EQ(c.read(box->WorkingColumn(1)), c.startsAt);
        EXPECT_EQ(((*box).*(c.swatch))->text(), swatchText);
        dialogs->colorAnswer = clRed;
        QTest::mouseClick((*box).*(c.button), Qt::LeftButton);
        box->OkBtn->click();
        EXPECT_EQ(c.read(GridColumn(1)), clRed);
        // The red stays in the grid's second column for the later cases. They read another colour
        // of that column, so their startsAt still holds.
        EXPECT_EQ(c.read(GridColumn(0)), c.startsAt);
    }
}

TEST_F(ColumnEditorTest, FontButtonsStartAtTheColumnsFontAndShowTheChoice) {
    // Without column footers the footer font button is disabled, and the click in the third case
    // would make no request.
    grid.setFooterType(foColumn);
    const TFont chosen(QFont(QStringLiteral("Courier"), 14), clNavy);
    struct Case {
        const char* name;
        QPushButton* TGridOptBox::*button;
        QLabel* TGridOptBox::*panel;
        TFont (*read)(const TDAOColumn&);
    };
    const Case cases[] = {
        {"title", &TGridOptBox::TitleFontBtn, &TGridOptBox::Columntitlefont,
         [](const TDAOColumn& c) { return c.TitleFont(); }},
        {"data", &TGridOptBox::DataFontBtn, &TGridOptBox::ColumnBodyFont,
         [](const TDAOColumn& c) { return c.Font(); }},
        {"footer", &TGridOptBox::FooterFontBtn, &TGridOptBox::FooterFontPanel,
         [](const TDAOColumn& c) { return c.FooterFont(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto box = Open();
        dialogs->fontStarts.clear();
        dialogs->fontAnswer = std::nullopt;
        // Taken from the working column, which is where the dialog's start comes from. The editor
        // starts title fonts from the grid's data font, so the later comparison with the grid
        // holds for titles because both fonts are equal in this fixture.
        const TFont before = c.read(box->WorkingColumn(0));
        const QString sampleBefore = ((*box).*(c.panel))->text();
        QTest::mouseClick((*box).*(c.button), Qt::LeftButton);
        // The cancelled request still has to be made once, with the column's font; the panel must
        // then keep its old text.
        ASSERT_EQ(dialogs->fontStarts.size(), 1u);
        EXPECT_EQ(dialogs->fontStarts[0], before);
        EXPECT_EQ(((*box).*(c.panel))->text(), sampleBefore);

        dialogs->fontAnswer = chosen;
        QTest::mouseClick((*box).*(c.button), Qt::LeftButton);
        // The panel names the font and is also drawn in it, colour included, so text, font and
        // palette are each checked.
        EXPECT_EQ(((*box).*(c.panel))->text(), QStringLiteral("Courier, 14"));
        EXPECT_EQ(((*box).*(c.panel))->font().family(), QStringLiteral("Courier"));
        EXPECT_EQ(((*box).*(c.panel))->font().pointSize(), 14);
        EXPECT_EQ(((*box).*(c.panel))->palette().color(QPalette::WindowText), clNavy);
        EXPECT_EQ(c.read(GridColumn(0)), before);
        box->OkBtn->click();
        EXPECT_EQ(c.read(GridColumn(0)), chosen);
        EXPECT_NE(c.read(GridColumn(1)), chosen);
    }
}

TEST_F(ColumnEditorTest, FontSampleGivesNameAndPoints) {
    QLabel panel;
    QFont pixels(QStringLiteral("MS Sans Serif"));
    pixels.setPixelSize(11);  // 8 points on a 96 dpi screen
    // The conversion from pixels depends on the resolution: 11 * 72 / 96 is 8.25, shown as 8. On a
    // screen of another resolution the expected text would be wrong, so the test stops here.
    ASSERT_EQ(panel.logicalDpiY(), 96);
    ShowFontSample(&panel, TFont(pixels, clRed));
    EXPECT_EQ(panel.text(), QStringLiteral("MS Sans Serif, 8"));
    EXPECT_EQ(panel.palette().color(QPalette::WindowText), clRed);
    // This font is given in points, so its size appears as it is.
    ShowFontSample(&panel, TFont(QFont(QStringLiteral("Arial"), 10)));
    EXPECT_EQ(panel.text(), QStringLiteral("Arial, 10"));
}

TEST_F(ColumnEditorTest, TamamAtOnceGivesTitlesTheGridsDataFont) {
    // Deliberately unlike the grid's data font, so that it can be told which of the two the editor
    // gives the titles.
    TFont titleFont(QFont(QStringLiteral("Courier"), 15), clMaroon);
    grid.setTitleFont(titleFont);
    // Switched off beforehand to show that "Tamam" puts back the value it found and does not
    // simply switch MultiCaption on.
    grid.setMultiCaption(false);
    // The column has no title font of its own yet and follows the grid's. After "Tamam" it has
    // one, even though nothing was edited.
    ASSERT_FALSE(grid.Columns()[0].TitleFontAssigned());
    ASSERT_EQ(grid.Columns()[0].TitleFont(), titleFont);

    auto box = Open();
    EXPECT_EQ(box->WorkingColumn(0).TitleFont(), grid.Font());
    box->OkBtn->click();
    for (int i = 0; i < 3; ++i) {
        EXPECT_TRUE(grid.Columns()[i].TitleFontAssigned());
        EXPECT_EQ(grid.Columns()[i].TitleFont(), grid.Font());
    }
    EXPECT_FALSE(grid.MultiCaption());
    // Data fonts were never set, so they still follow the grid's.
    grid.setFont(QFont(QStringLiteral("Courier"), 20));
    EXPECT_EQ(grid.Columns()[1].Font(), grid.Font());
}

TEST_F(ColumnEditorTest, ApplyAllCopiesLooksButNotCaptionsOrMarks) {
    grid.setFooterType(foColumn);
    auto box = Open();
    // Unchecked before the copy, so the test can follow one such column through both steps: its
    // working column takes the looks, but "Tamam" passes just part of them to the grid.
    SetCheck(*box, 2, false);
    // The current row is the source of the copy, so the settings below are all made on the second
    // column.
    box->ColumnBox->setCurrentRow(1);
    dialogs->colorAnswer = clTeal;
    box->sbnCaptionColor->click();
    box->TitleAlignBox->setCurrentIndex(2);
    box->DataAlignBox->setCurrentIndex(1);
    box->spnBevel->setValue(5);
    box->cbxOuter->setCurrentIndex(bvLowered);
    dialogs->fontAnswer = TFont(QFont(QStringLiteral("Courier"), 12), clPurple);
    box->DataFontBtn->click();

    // Copies between working columns; the grid is not involved until "Tamam".
    QTest::mouseClick(box->ApplyAllBtn, Qt::LeftButton);
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        const TDAOColumn& column = box->WorkingColumn(i);
        EXPECT_EQ(column.TitleColor(), clTeal);
        EXPECT_EQ(column.TitleAlignment(), Qt::Alignment(Qt::AlignHCenter));
        EXPECT_EQ(column.Alignment(), Qt::Alignment(Qt::AlignRight));
        EXPECT_EQ(column.FooterBevelWidth(), 5);
        EXPECT_EQ(column.FooterBevelOuter(), bvLowered);
        EXPECT_EQ(column.Font(), *dialogs->fontAnswer);
    }
    EXPECT_EQ(box->WorkingColumn(0).TitleCaption(), QStringLiteral("Ad"));
    // The copy went to the unchecked column as well, without checking it.
    EXPECT_EQ(Checks(*box), (std::vector<bool>{true, true, false}));
    box->OkBtn->click();
    EXPECT_EQ(grid.Columns()[0].TitleColor(), clTeal);
    EXPECT_EQ(grid.Columns()[0].Font(), *dialogs->fontAnswer);
    // Unchecked: hidden, but its data font still follows the dialog's.
    EXPECT_FALSE(grid.Columns()[2].Visible());
    EXPECT_EQ(grid.Columns()[2].Font(), *dialogs->fontAnswer);
    // The title colour in its working column was clTeal, but it was not copied because the column
    // is unchecked.
    EXPECT_NE(grid.Columns()[2].TitleColor(), clTeal);
}

TEST_F(ColumnEditorTest, ColumnsAreMatchedByFieldNameIgnoringCase) {
    // Differs from NAME in case alone, so a search by field name finds two candidates and has to
    // settle on the first.
    TColumn& twin = AddColumn("name", "Ad 2", 60);
    twin.setVisible(false);
    auto box = Open();
    EXPECT_EQ(box->FindGridColumn(QStringLiteral("Amount")), &grid.Columns()[1]);
    EXPECT_EQ(box->FindGridColumn(QStringLiteral("NAME")), &grid.Columns()[0]);
    // A field name without a column gives null, so the result must be checked before use.
    EXPECT_EQ(box->FindGridColumn(QStringLiteral("PRICE")), nullptr);
    // The twin's working column is a copy of the first column of its name.
    ASSERT_EQ(box->ColumnBox->count(), 4);
    // The list text is taken from the twin itself, whereas its working column was found by name
    // and so came from index 0. That is why the two captions differ.
    EXPECT_EQ(box->ColumnBox->item(3)->text(), QStringLiteral("Ad 2"));
    EXPECT_EQ(box->WorkingColumn(3).TitleCaption(), QStringLiteral("Ad"));
    // The twin is hidden in the grid, yet its mark is set: the mark too follows the first column
    // of that name, which is visible.
    EXPECT_EQ(Checks(*box), (std::vector<bool>{true, true, true, true}));
}

}  // namespace
}  // namespace kavlora
