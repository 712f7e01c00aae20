/*
 * Builds a fixed-size dialog that edits copies of a grid's columns and writes them back on
 * confirmation. LoadColumns fills a private working grid and a check list in the same order, so a
 * list row is also the index of its working column. Selecting a row makes ColumnBoxClick copy that
 * column into the controls; each control's handler then writes its one value back to the selected
 * working column. Whether a column is shown lives in the list's check marks until OkBtnClick
 * merges both into the real grid. OpenColumnEditor runs the sequence: construct, Start, exec,
 * destroy.
 */
#include "GridOptBox.h"

#include <QApplication>
#include <QColorDialog>
#include <QComboBox>
#include <QFontDialog>
#include <QGroupBox>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPointer>
#include <QPushButton>
#include <QScopedValueRollback>
#include <QScreen>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QTabWidget>
#include <QToolButton>
#include <utility>

#include "Conversions.h"
#include "DAOGrid.h"
#include "DesignFont.h"
#include "GridColors.h"
#include "Messages.h"

namespace kavlora {
namespace {

// Controls are placed by absolute coordinates with no layout, so this size and the rectangles in
// CreateControls must change together. The bottom buttons, for example, end at y = 352 + 25 = 377,
// inside the height of 383.
constexpr QSize kClientSize{536, 383};

class StandardDialogs : public ColumnEditorDialogs {
public:
    std::optional<QColor> chooseColor(QWidget* parent, const QColor& start) override {
        const QColor chosen = QColorDialog::getColor(start, parent);
        // Qt reports a cancelled colour dialog as an invalid colour; turning it into an empty
        // optional keeps it from being stored as a choice.
        if (!chosen.isValid()) return std::nullopt;
        return chosen;
    }

    std::optional<TFont> chooseFont(QWidget* parent, const TFont& start) override {
        bool ok = false;
        // On cancel Qt hands back the starting font, so the returned font alone cannot tell a
        // cancel from an unchanged choice; `ok` does.
        const QFont chosen = QFontDialog::getFont(&ok, start, parent);
        if (!ok) return std::nullopt;
        return TFont(chosen, start.color());  // Qt's dialog has no colour of its own
    }
};

// Returned by reference so that SetColumnEditorDialogs can swap the pointer in place. It starts
// null, which Dialogs() takes to mean Qt's own dialogs.
std::shared_ptr<ColumnEditorDialogs>& InstalledDialogs() {
    static std::shared_ptr<ColumnEditorDialogs> dialogs;
    return dialogs;
}

// Looked up anew for each colour or font request, so a replacement also takes effect in an editor
// that is already open.
ColumnEditorDialogs& Dialogs() {
    static StandardDialogs standard;
    if (const auto& installed = InstalledDialogs()) return *installed;
    return standard;
}

// The alignment lists hold left, right, centre; the bevel lists the TBevelCut
// values in their order.
int AlignmentIndex(Qt::Alignment alignment) {
    // Tests single flags, so vertical flags do not disturb the result: AlignRight | AlignVCenter
    // gives 1. A value with neither right nor centre counts as left.
    if (alignment & Qt::AlignRight) return 1;
    if (alignment & Qt::AlignHCenter) return 2;
    return 0;
}

// Reverse of AlignmentIndex for the horizontal part; vertical flags are not restored. Index -1, a
// list with nothing chosen, falls to the default and gives left.
Qt::Alignment AlignmentOf(int index) {
    switch (index) {
    case 1:
        return Qt::AlignRight;
    case 2:
        return Qt::AlignHCenter;
    default:
        return Qt::AlignLeft;
    }
}

// The range check comes before the cast, so an index outside the enum, such as -1 for a list with
// nothing chosen, becomes bvNone instead of an invalid TBevelCut.
TBevelCut BevelOf(int index) { return index >= bvNone && index <= bvSpace ? static_cast<TBevelCut>(index) : bvNone; }

// The parent owns the widget and deletes it, so callers keep plain pointers. The geometry is
// relative to that parent, which for grouped controls is the group box, not the dialog.
template <typename Widget>
Widget* Make(QWidget* parent, const char* name, QRect geometry) {
    auto* widget = new Widget(parent);
    widget->setObjectName(QLatin1String(name));
    widget->setGeometry(geometry);
    return widget;
}

QPushButton* MakeButton(QWidget* parent, const char* name, const char* text, QRect geometry) {
    auto* button = Make<QPushButton>(parent, name, geometry);
    button->setText(QString::fromUtf8(text));
    // Push buttons in a QDialog are auto-default unless told otherwise, and a focused one would
    // then take the Enter key from OkBtn.
    button->setAutoDefault(false);
    return button;
}

QToolButton* MakeFlatButton(QWidget* parent, const char* name, QRect geometry) {
    auto* button = Make<QToolButton>(parent, name, geometry);
    button->setText(QStringLiteral("..."));
    button->setAutoRaise(true);
    return button;
}

QComboBox* MakeList(QWidget* parent, const char* name, QRect geometry, std::initializer_list<const char*> items) {
    auto* box = Make<QComboBox>(parent, name, geometry);
    for (const char* item : items) box->addItem(QString::fromUtf8(item));
    // Adding the first item to an empty combo box selects it; -1 leaves the list blank until
    // ColumnBoxClick shows a column's value. With a grid that has no columns it stays blank.
    box->setCurrentIndex(-1);
    return box;
}

void MakeLabel(QWidget* parent, const char* text, QPoint at) {
    auto* label = new QLabel(QString::fromUtf8(text), parent);
    label->move(at);
    // No layout sizes the label, so it must be fitted to its text by hand, after the font
    // inherited from the parent is in place.
    label->adjustSize();
}

QLabel* MakeSwatch(QWidget* parent, const char* name, QRect geometry) {
    auto* swatch = Make<QLabel>(parent, name, geometry);
    swatch->setFrameStyle(QFrame::Box | QFrame::Plain);
    swatch->setAlignment(Qt::AlignCenter);
    // Without this a child label does not paint its Window colour, and the colour set by SetSwatch
    // would not show.
    swatch->setAutoFillBackground(true);
    return swatch;
}

QLabel* MakeFontPanel(QWidget* parent, const char* name, QRect geometry) {
    auto* panel = Make<QLabel>(parent, name, geometry);
    panel->setFrameStyle(QFrame::Box | QFrame::Plain);
    panel->setAlignment(Qt::AlignCenter);
    return panel;
}

// The label's palette is the store for the shown colour: SwatchColor reads the same Window role
// back as the starting colour for PickColor. Changing the role here means changing it there too.
void SetSwatch(QLabel* swatch, const QColor& color) {
    QPalette palette = swatch->palette();
    palette.setColor(QPalette::Window, color);
    swatch->setPalette(palette);
    swatch->setText(ColorToString(color));
}

QColor SwatchColor(const QLabel* swatch) { return swatch->palette().color(QPalette::Window); }

/// While alive: the grid's MultiCaption off, so that each column written back
/// lays the titles out without wrapping them, and its drawing held back, so
/// that it redraws once, at the end.
class ColumnsUpdate {
public:
    // The initialisers save both settings before the body switches them off; reading them later
    // would save the values just set.
    explicit ColumnsUpdate(TDAOGrid& grid)
        : grid_(grid), multiCaption_(grid.MultiCaption()), updates_(grid.updatesEnabled()) {
        grid_.setMultiCaption(false);
        grid_.setUpdatesEnabled(false);
    }
    // Runs on an exception as well, so the grid does not stay frozen. It puts back the saved
    // values rather than `true`, so a grid whose updates were already off keeps them off.
    ~ColumnsUpdate() {
        grid_.setUpdatesEnabled(updates_);
        grid_.setMultiCaption(multiCaption_);  // recomputes the title height
    }
    // A copy would restore the grid a second time, and possibly too early, when the first of the
    // two is destroyed.
    ColumnsUpdate(const ColumnsUpdate&) = delete;
    ColumnsUpdate& operator=(const ColumnsUpdate&) = delete;

private:
    TDAOGrid& grid_;
    bool multiCaption_;
    bool updates_;
};

}  // namespace

// The caller can hand the returned pointer back later to undo the change. The first call returns
// null, and passing that null back brings Qt's dialogs into use again.
std::shared_ptr<ColumnEditorDialogs> SetColumnEditorDialogs(std::shared_ptr<ColumnEditorDialogs> dialogs) {
    return std::exchange(InstalledDialogs(), std::move(dialogs));
}

TGridOptBox::TGridOptBox(TDAOGrid& grid, QWidget* owner)
    : QDialog(owner, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint),
      grid_(grid),
      working_(std::make_unique<TDAOGrid>()) {
    setObjectName(QStringLiteral("GridOptBox"));
    setWindowTitle(QString::fromUtf8("Kolon Editörü"));
    setFont(DesignFont());
    setFixedSize(kClientSize);
    CreateControls();

    // The fixed size is already set, so rect() is final here. On a screen with 1920 x 1080
    // available from (0, 0), the centres are (959, 539) and (267, 191), which puts the dialog at
    // (692, 348). Without a screen the position is left to the system.
    QScreen* screen = owner ? owner->screen() : QGuiApplication::primaryScreen();
    if (screen) move(screen->availableGeometry().center() - rect().center());
}

// Defined here because the header just forward-declares TDAOGrid, and the unique_ptr to it needs
// the complete type to delete it.
TGridOptBox::~TGridOptBox() = default;

// Creates and presets the controls first and connects them last, so that filling the lists and
// setting the spin boxes' first values calls no handler.
void TGridOptBox::CreateControls() {
    // Connects a signal to a handler without parameters: the signal's arguments are dropped and
    // the handler reads the control itself. Each of these calls goes through Guarded. With `this`
    // as the context object, the connection ends with the dialog.
    const auto on = [this](auto* sender, auto signal, void (TGridOptBox::*handler)()) {
        connect(sender, signal, this, [this, handler] { Guarded([this, handler] { (this->*handler)(); }); });
    };

    PC = Make<QTabWidget>(this, "PC", {0, 0, kClientSize.width(), kClientSize.height()});
    ColumnsSheet = new QWidget;
    ColumnsSheet->setObjectName(QStringLiteral("ColumnsSheet"));
    PC->addTab(ColumnsSheet, QStringLiteral("Kolonlar"));

    ColumnBox = Make<QListWidget>(ColumnsSheet, "ColumnBox", {4, 8, 174, 281});
    btnHideall = MakeButton(ColumnsSheet, "btnHideall", "Hepsini Gizle", {4, 296, 85, 25});
    btnShowall = MakeButton(ColumnsSheet, "btnShowall", "Hepsini Göster", {93, 296, 85, 25});
    btnInvert = MakeButton(ColumnsSheet, "btnInvert", "Ters Çevir", {4, 328, 85, 25});
    ApplyAllBtn = MakeButton(ColumnsSheet, "ApplyAllBtn", "Hepsine Uygula", {93, 328, 85, 25});
    ApplyAllBtn->setToolTip(QStringLiteral("Apply settings to all columns"));

    CaptionGroup = Make<QGroupBox>(ColumnsSheet, "CaptionGroup", {185, 4, 337, 113});
    CaptionGroup->setTitle(QString::fromUtf8("Başlıklar"));
    MakeLabel(CaptionGroup, "Başlık", {8, 19});
    TitleCaption = Make<QLineEdit>(CaptionGroup, "TitleCaption", {64, 16, 262, 21});
    MakeLabel(CaptionGroup, "Hizalama", {8, 49});
    TitleAlignBox = MakeList(CaptionGroup, "TitleAlignBox", {64, 46, 97, 21}, {"Sola", "Sağa", "Ortalı"});
    MakeLabel(CaptionGroup, "Renk", {168, 50});
    staTitleColor = MakeSwatch(CaptionGroup, "staTitleColor", {200, 47, 97, 21});
    sbnCaptionColor = MakeFlatButton(CaptionGroup, "sbnCaptionColor", {302, 45, 25, 25});
    MakeLabel(CaptionGroup, "Font", {8, 82});
    Columntitlefont = MakeFontPanel(CaptionGroup, "Columntitlefont", {64, 76, 233, 25});
    TitleFontBtn = MakeButton(CaptionGroup, "TitleFontBtn", "...", {302, 76, 25, 25});

    DataGroup = Make<QGroupBox>(ColumnsSheet, "DataGroup", {185, 123, 337, 81});
    DataGroup->setTitle(QStringLiteral(" Veriler"));
    MakeLabel(DataGroup, "Hizalama", {8, 19});
    DataAlignBox = MakeList(DataGroup, "DataAlignBox", {64, 16, 97, 21}, {"Sola", "Sağa", "Ortalı"});
    MakeLabel(DataGroup, "Renk", {168, 19});
    staDataColor = MakeSwatch(DataGroup, "staDataColor", {200, 16, 96, 21});
    sbnDataColor = MakeFlatButton(DataGroup, "sbnDataColor", {302, 14, 25, 25});
    MakeLabel(DataGroup, "Font", {8, 52});
    ColumnBodyFont = MakeFontPanel(DataGroup, "ColumnBodyFont", {64, 46, 233, 25});
    DataFontBtn = MakeButton(DataGroup, "DataFontBtn", "...", {302, 46, 25, 25});

    FooterGroup = Make<QGroupBox>(ColumnsSheet, "FooterGroup", {185, 212, 337, 110});
    FooterGroup->setTitle(QStringLiteral(" Toplamlar"));
    MakeLabel(FooterGroup, "İçi", {8, 19});
    cbxInner = MakeList(FooterGroup, "cbxInner", {64, 16, 97, 21}, {"Yok", "Düşük", "Fazla", "Uzay"});
    MakeLabel(FooterGroup, "Dışı", {168, 19});
    cbxOuter = MakeList(FooterGroup, "cbxOuter", {200, 16, 128, 21}, {"Yok", "Düşük", "Fazla", "Uzay"});
    MakeLabel(FooterGroup, "Kenarlık", {8, 47});
    spnBevel = Make<QSpinBox>(FooterGroup, "spnBevel", {64, 44, 45, 21});
    // A spin box clamps what it is given, so a column's bevel width of 12 shows as 9. The filling_
    // check in spnBevelChange keeps that 9 from being written to the column.
    spnBevel->setRange(1, 9);
    spnBevel->setValue(1);
    spnBorder = Make<QSpinBox>(FooterGroup, "spnBorder", {116, 44, 45, 21});
    spnBorder->setRange(0, 9);
    spnBorder->setValue(0);
    MakeLabel(FooterGroup, "Renk", {168, 47});
    staFooterColor = MakeSwatch(FooterGroup, "staFooterColor", {200, 44, 96, 21});
    SpeedButton1 = MakeFlatButton(FooterGroup, "SpeedButton1", {302, 42, 25, 25});
    MakeLabel(FooterGroup, "Font", {8, 78});
    FooterFontPanel = MakeFontPanel(FooterGroup, "FooterFontPanel", {64, 72, 233, 25});
    FooterFontBtn = MakeButton(FooterGroup, "FooterFontBtn", "...", {302, 72, 25, 25});

    // On the form, over the lower right of the page.
    OkBtn = MakeButton(this, "OkBtn", "Tamam", {288, 352, 75, 25});
    OkBtn->setDefault(true);
    CancelBtn = MakeButton(this, "CancelBtn", "İptal", {368, 352, 75, 25});
    DefaultBtn = MakeButton(this, "DefaultBtn", "Varsayılan", {448, 352, 75, 25});
    DefaultBtn->setToolTip(QStringLiteral("Restore default settings"));
    // These buttons are siblings of PC and lie inside its rectangle, so they must stay above it in
    // the stacking order to be seen and clicked.
    for (QPushButton* button : {OkBtn, CancelBtn, DefaultBtn}) button->raise();

    // Follows the current row, so moving with the arrow keys updates the controls just as a mouse
    // click does. Ticking a check box on the current row does not fire it.
    on(ColumnBox, &QListWidget::currentRowChanged, &TGridOptBox::ColumnBoxClick);
    // Only what the user types: filling the edit from a column changes nothing.
    on(TitleCaption, &QLineEdit::textEdited, &TGridOptBox::TitleCaptionChange);
    on(TitleAlignBox, &QComboBox::currentIndexChanged, &TGridOptBox::TitleAlignBoxChange);
    on(DataAlignBox, &QComboBox::currentIndexChanged, &TGridOptBox::DataAlignBoxChange);
    on(sbnCaptionColor, &QToolButton::clicked, &TGridOptBox::sbnCaptionColorClick);
    on(sbnDataColor, &QToolButton::clicked, &TGridOptBox::sbnDataColorClick);
    on(SpeedButton1, &QToolButton::clicked, &TGridOptBox::SpeedButton1Click);
    on(TitleFontBtn, &QPushButton::clicked, &TGridOptBox::TitleFontBtnClick);
    on(DataFontBtn, &QPushButton::clicked, &TGridOptBox::DataFontBtnClick);
    on(FooterFontBtn, &QPushButton::clicked, &TGridOptBox::FooterFontBtnClick);
    on(cbxInner, &QComboBox::currentIndexChanged, &TGridOptBox::cbxInnerChange);
    on(cbxOuter, &QComboBox::currentIndexChanged, &TGridOptBox::cbxOuterChange);
    on(spnBevel, &QSpinBox::valueChanged, &TGridOptBox::spnBevelChange);
    on(spnBorder, &QSpinBox::valueChanged, &TGridOptBox::spnBorderChange);
    on(ApplyAllBtn, &QPushButton::clicked, &TGridOptBox::ApplyAllBtnClick);
    on(btnHideall, &QPushButton::clicked, &TGridOptBox::btnHideallClick);
    on(btnShowall, &QPushButton::clicked, &TGridOptBox::btnShowallClick);
    on(btnInvert, &QPushButton::clicked, &TGridOptBox::btnInvertClick);
    on(DefaultBtn, &QPushButton::clicked, &TGridOptBox::DefaultBtnClick);
    on(OkBtn, &QPushButton::clicked, &TGridOptBox::OkBtnClick);
    // Nothing needs undoing on cancel, since edits up to then have touched just the working copy
    // and the list.
    connect(CancelBtn, &QPushButton::clicked, this, &QDialog::reject);
}

// Disabling the group disables the controls inside it, but the footer values still take part in
// loading, ApplyAllBtnClick and OkBtnClick.
void TGridOptBox::Start() {
    FooterGroup->setEnabled(grid_.FooterType() == foColumn);
    LoadColumns(true);
}

int TGridOptBox::WorkingCount() const { return working_->Columns().Count(); }

// The index is not checked here; callers stay below WorkingCount(). Do not keep the reference
// across LoadColumns, which clears the working columns.
TDAOColumn& TGridOptBox::WorkingColumn(int index) const {
    // The working grid keeps DefaultColumns off, so every column is a TDAOColumn.
    return *working_->Columns().DAOColumn(index);
}

// Relies on LoadColumns adding one list item per working column in the same order. Sorting the
// list or removing an item would make edits land on the wrong column. An empty list has current
// row -1 and yields null.
TDAOColumn* TGridOptBox::Selected() const {
    const int row = ColumnBox->currentRow();
    return row >= 0 && row < WorkingCount() ? &WorkingColumn(row) : nullptr;
}

bool TGridOptBox::Customised() const { return !grid_.Columns().FromFields(); }

// The fallback is grid_.Font(), not grid_.TitleFont(). It also applies to a column with a title
// font of its own as long as the grid takes its columns from the fields.
TFont TGridOptBox::EditorTitleFont(const TColumn& column) const {
    return Customised() && column.TitleFontAssigned() ? column.TitleFont() : grid_.Font();
}

TColumn* TGridOptBox::FindGridColumn(const QString& fieldName) const {
    return grid_.Columns().FindByField(fieldName);
}

void TGridOptBox::LoadColumns(bool initial) {
    {
        // Clearing the list, adding items and choosing a row would each be able to fire
        // currentRowChanged while list and working columns are out of step. Signals stay blocked
        // to the end of this scope, and ColumnBoxClick is then called once by hand.
        const QSignalBlocker blocker(ColumnBox);
        ColumnBox->clear();

        // Repeated on each load, so that values a column leaves unset follow the grid as it is
        // now. The colour is passed separately because a QFont carries none.
        working_->setFont(grid_.font());
        working_->setFontColor(grid_.FontColor());
        working_->setTitleFont(grid_.TitleFont());
        working_->setColor(grid_.Color());

        TDAOGridColumns& work = working_->Columns();
        work.Clear();
        const TDAOGridColumns& columns = grid_.Columns();
        for (int i = 0; i < columns.Count(); ++i) work.Add().Assign(columns[i]);

        for (int i = 0; i < work.Count(); ++i) {
            TDAOColumn& column = WorkingColumn(i);
            auto* item = new QListWidgetItem(column.TitleCaption(), ColumnBox);
            // The flags leave out editing, so a caption can be changed in TitleCaption but not in
            // the list.
            item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable);
            const TColumn* gridColumn = FindGridColumn(column.FieldName());
            if (initial && gridColumn) {
                // Assign also brings the data font when the grid column has one of its own.
                column.Assign(*gridColumn);
                // Must follow Assign, which could otherwise replace the font set here.
                column.setTitleFont(EditorTitleFont(*gridColumn));
            }
            // Setting a state is also what makes the check box appear. The state comes from the
            // real grid, so a reload undoes ticks the user has changed; a column the grid does not
            // have starts unchecked.
            item->setCheckState(gridColumn && gridColumn->Visible() ? Qt::Checked : Qt::Unchecked);
        }
        if (ColumnBox->count() > 0) ColumnBox->setCurrentRow(0);
    }
    // Needed even when row 0 was current before, since the column behind it has been replaced.
    ColumnBoxClick();
}

// Without a selection it returns early and the controls keep what they last showed.
void TGridOptBox::ColumnBoxClick() {
    TDAOColumn* column = Selected();
    if (!column) return;
    // Setting the lists and spin boxes below fires their change signals as if the user had acted.
    // While this flag is set their handlers write nothing; otherwise merely selecting a column
    // would store clamped or simplified values in it, such as an alignment stripped of its
    // vertical flag. The rollback clears the flag on an exception too.
    const QScopedValueRollback<bool> filling(filling_, true);
    TitleCaption->setText(column->TitleCaption());
    ShowFontSample(Columntitlefont, column->TitleFont());
    ShowFontSample(ColumnBodyFont, column->Font());
    ShowFontSample(FooterFontPanel, column->FooterFont());
    SetSwatch(staTitleColor, column->TitleColor());
    SetSwatch(staDataColor, column->Color());
    SetSwatch(staFooterColor, column->FooterColor());
    // The enum value serves directly as the list index, so the items of cbxInner and cbxOuter must
    // keep the order of TBevelCut.
    cbxInner->setCurrentIndex(column->FooterBevelInner());
    cbxOuter->setCurrentIndex(column->FooterBevelOuter());
    spnBevel->setValue(column->FooterBevelWidth());
    spnBorder->setValue(column->FooterBorderWidth());
    TitleAlignBox->setCurrentIndex(AlignmentIndex(column->TitleAlignment()));
    DataAlignBox->setCurrentIndex(AlignmentIndex(column->Alignment()));
}

void TGridOptBox::TitleCaptionChange() {
    // The list item keeps its caption until the editor opens again.
    if (TDAOColumn* column = Selected(); column && !filling_) column->setTitleCaption(TitleCaption->text());
}

void TGridOptBox::TitleAlignBoxChange() {
    if (TDAOColumn* column = Selected(); column && !filling_)
        column->setTitleAlignment(AlignmentOf(TitleAlignBox->currentIndex()));
}

void TGridOptBox::DataAlignBoxChange() {
    if (TDAOColumn* column = Selected(); column && !filling_)
        column->setAlignment(AlignmentOf(DataAlignBox->currentIndex()));
}

// Updates the swatch alone; the caller stores the colour in the column. On cancel the swatch stays
// as it was and the empty result makes the caller skip its write.
std::optional<QColor> TGridOptBox::PickColor(QLabel* swatch) {
    std::optional<QColor> chosen = Dialogs().chooseColor(this, SwatchColor(swatch));
    if (chosen) SetSwatch(swatch, *chosen);
    return chosen;
}

// The colour and font buttons need no filling_ check, because `clicked` does not fire when
// ColumnBoxClick fills the controls.
void TGridOptBox::sbnCaptionColorClick() {
    if (TDAOColumn* column = Selected())
        if (const auto color = PickColor(staTitleColor)) column->setTitleColor(*color);
}

void TGridOptBox::sbnDataColorClick() {
    if (TDAOColumn* column = Selected())
        if (const auto color = PickColor(staDataColor)) column->setColor(*color);
}

// Sets the footer colour, the counterpart of sbnCaptionColorClick and sbnDataColorClick.
void TGridOptBox::SpeedButton1Click() {
    if (TDAOColumn* column = Selected())
        if (const auto color = PickColor(staFooterColor)) column->setFooterColor(*color);
}

// The start is passed in rather than read from the sample label, because the title font's starting
// point follows a rule of its own (EditorTitleFont).
std::optional<TFont> TGridOptBox::PickFont(QLabel* sample, const TFont& start) {
    std::optional<TFont> chosen = Dialogs().chooseFont(this, start);
    if (chosen) ShowFontSample(sample, *chosen);
    return chosen;
}

void TGridOptBox::TitleFontBtnClick() {
    TDAOColumn* column = Selected();
    if (!column) return;
    if (const auto font = PickFont(Columntitlefont, EditorTitleFont(*column))) column->setTitleFont(*font);
}

void TGridOptBox::DataFontBtnClick() {
    if (TDAOColumn* column = Selected())
        if (const auto font = PickFont(ColumnBodyFont, column->Font())) column->setFont(*font);
}

void TGridOptBox::FooterFontBtnClick() {
    if (TDAOColumn* column = Selected())
        if (const auto font = PickFont(FooterFontPanel, column->FooterFont())) column->setFooterFont(*font);
}

void TGridOptBox::cbxInnerChange() {
    if (TDAOColumn* column = Selected(); column && !filling_)
        column->setFooterBevelInner(BevelOf(cbxInner->currentIndex()));
}

void TGridOptBox::cbxOuterChange() {
    if (TDAOColumn* column = Selected(); column && !filling_)
        column->setFooterBevelOuter(BevelOf(cbxOuter->currentIndex()));
}

void TGridOptBox::spnBevelChange() {
    if (TDAOColumn* column = Selected(); column && !filling_) column->setFooterBevelWidth(spnBevel->value());
}

void TGridOptBox::spnBorderChange() {
    if (TDAOColumn* column = Selected(); column && !filling_) column->setFooterBorderWidth(spnBorder->value());
}

// Copies look settings, not the caption, the field or the check mark, to the working columns,
// hidden ones included. The controls need no refresh, as they already show the source column's
// values. The grid itself changes on OkBtnClick.
void TGridOptBox::ApplyAllBtnClick() {
    const TDAOColumn* source = Selected();
    if (!source) return;
    // Taken as copies before the loop, because the source is itself one of the columns written
    // below.
    const TFont font = source->Font();
    const QColor color = source->Color();
    const Qt::Alignment alignment = source->Alignment();
    const TFont titleFont = source->TitleFont();
    const QColor titleColor = source->TitleColor();
    const Qt::Alignment titleAlignment = source->TitleAlignment();
    const int bevelWidth = source->FooterBevelWidth();
    const int borderWidth = source->FooterBorderWidth();
    const TBevelCut outer = source->FooterBevelOuter();
    const TBevelCut inner = source->FooterBevelInner();
    const QColor footerColor = source->FooterColor();
    const TFont footerFont = source->FooterFont();
    for (int i = 0; i < WorkingCount(); ++i) {
        TDAOColumn& column = WorkingColumn(i);
        column.setFont(font);
        column.setColor(color);
        column.setAlignment(alignment);
        column.setTitleFont(titleFont);
        column.setTitleColor(titleColor);
        column.setTitleAlignment(titleAlignment);
        column.setFooterBevelWidth(bevelWidth);
        column.setFooterBorderWidth(borderWidth);
        column.setFooterBevelOuter(outer);
        column.setFooterBevelInner(inner);
        column.setFooterColor(footerColor);
        column.setFooterFont(footerFont);
    }
}

// Changes check marks and nothing else, so the columns' edits survive. OkBtnClick refuses this
// state until at least one item is checked again.
void TGridOptBox::btnHideallClick() {
    for (int i = 0; i < ColumnBox->count(); ++i) ColumnBox->item(i)->setCheckState(Qt::Unchecked);
}

void TGridOptBox::btnShowallClick() {
    for (int i = 0; i < ColumnBox->count(); ++i) ColumnBox->item(i)->setCheckState(Qt::Checked);
}

// Flips each mark by itself: checked, unchecked, checked becomes unchecked, checked, unchecked. If
// all were checked, none is afterwards.
void TGridOptBox::btnInvertClick() {
    for (int i = 0; i < ColumnBox->count(); ++i) {
        QListWidgetItem* item = ColumnBox->item(i);
        item->setCheckState(item->checkState() == Qt::Checked ? Qt::Unchecked : Qt::Checked);
    }
}

// The defaults are the grid's present columns, which the dialog has not yet touched, rather than
// built-in values. Edits and check marks made since opening are lost.
void TGridOptBox::DefaultBtnClick() {
    LoadColumns(false);  // selects the first item and shows its settings
}

// Checks first and writes afterwards, so a refused confirmation changes nothing. Each working
// column is matched to the grid by field name and then updated, hidden or added; one that is
// unchecked and not in the grid is skipped.
void TGridOptBox::OkBtnClick() {
    bool anyChecked = false;
    for (int i = 0; i < ColumnBox->count() && !anyChecked; ++i)
        anyChecked = ColumnBox->item(i)->checkState() == Qt::Checked;
    if (!anyChecked) {
        // The dialog stays open with every edit; the grid is untouched.
        ShowMessageText(Cp("En Az 1 Kolon Seçmeniz Gerekmektedir."));
        return;
    }
    {
        // The inner scope ends before accept(), so the grid has its caption mode and drawing back
        // by the time exec() returns.
        const ColumnsUpdate update(grid_);
        // Read once before the loop, which may add columns to the grid, so the data font test
        // below gives each column the same answer.
        const bool customised = Customised();
        for (int i = 0; i < WorkingCount(); ++i) {
            const TDAOColumn& column = WorkingColumn(i);
            const bool checked = i < ColumnBox->count() && ColumnBox->item(i)->checkState() == Qt::Checked;
            TColumn* gridColumn = FindGridColumn(column.FieldName());
            if (gridColumn && checked) {
                // The working column may stem from a hidden grid column, so visibility is set
                // explicitly after the copy instead of relying on what Assign brings.
                gridColumn->Assign(column);
                gridColumn->setVisible(true);
            } else if (gridColumn) {
                gridColumn->setVisible(false);  // hidden in place, its other edits dropped
            } else if (checked) {
                grid_.Columns().Add().Assign(column);
            }
            // Covers both branches for an existing grid column, so a column just hidden gets these
            // fonts too. A column just added is not covered, because gridColumn is still null for
            // it.
            if (gridColumn) {
                gridColumn->setTitleFont(EditorTitleFont(column));
                // An unassigned font is left alone so that the column does not gain a fixed copy
                // of a font it merely inherits.
                if (customised && column.FontAssigned()) gridColumn->setFont(column.Font());
            }
        }
    }
    // Reached after the write-back has finished; an exception in the loop skips it, and the dialog
    // does not report success.
    accept();
}

void ShowFontSample(QLabel* panel, const TFont& font) {
    // A font sized in pixels has a point size of -1, so its size is converted through the label's
    // resolution: 16 pixels at 96 dpi give 16 * 72 / 96 = 12 points. Fractions are rounded for
    // display, 10.5 showing as 11, while the sample is drawn with the exact font.
    const int points = font.pointSizeF() > 0 ? qRound(font.pointSizeF())
                                             : qRound(font.pixelSize() * 72.0 / panel->logicalDpiY());
    panel->setText(font.family() + QStringLiteral(", ") + QString::number(points));
    panel->setFont(font);
    QPalette palette = panel->palette();
    // WindowText is the role a QLabel draws its text with. The colour goes through the palette
    // because setFont does not carry it.
    palette.setColor(QPalette::WindowText, font.color());
    panel->setPalette(palette);
}

void OpenColumnEditor(TDAOGrid& grid) {
    // Held weakly: should the owner go while the dialog is open, it takes
    // the dialog with it.
    const QPointer<TGridOptBox> box = new TGridOptBox(grid, grid.window());
    // Deletes the dialog on each way out, including an exception from Start or exec. It refers to
    // the weak pointer instead of copying the raw one, so if the owner has already deleted the
    // dialog it reads null, and deleting null does nothing. `box` must be declared first so that
    // it outlives this object.
    struct Destroy {
        const QPointer<TGridOptBox>& box;
        ~Destroy() { delete box.data(); }
    } destroy{box};
    // Must come before exec(), since the constructor leaves the list and working copy empty. The
    // result of exec() is not needed: OkBtnClick has already written the changes.
    box->Start();
    box->exec();
}

}  // namespace kavlora
