#pragma once

#include <QColor>
#include <QDialog>
#include <QString>
#include <memory>
#include <optional>

#include "DAOColumn.h"

class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QSpinBox;
class QTabWidget;
class QToolButton;
class QWidget;

namespace kavlora {

class TDAOGrid;

/// The colour and font dialogs the column editor asks. The standard ones
/// are Qt's; tests install their own so that nothing blocks.
class ColumnEditorDialogs {
public:
    virtual ~ColumnEditorDialogs() = default;
    /// The colour the user chose starting at `start`; nothing when cancelled.
    virtual std::optional<QColor> chooseColor(QWidget* parent, const QColor& start) = 0;
    /// The font the user chose starting at `start` (its colour kept);
    /// nothing when cancelled.
    virtual std::optional<TFont> chooseFont(QWidget* parent, const TFont& start) = 0;
};

/// Installs the dialogs every column editor asks from now on and returns the
/// ones replaced; null restores Qt's standard dialogs.
std::shared_ptr<ColumnEditorDialogs> SetColumnEditorDialogs(std::shared_ptr<ColumnEditorDialogs> dialogs);

/// The run-time column editor of a TDAOGrid: which columns the grid shows
/// and how each looks. It edits a working copy of the grid's columns and
/// writes it back to the grid only on "Tamam" (OkBtnClick); "İptal", Esc and
/// the close box leave the grid untouched. Nothing is stored between runs.
class TGridOptBox : public QDialog {
    Q_OBJECT

public:
    /// A dialog bound to `grid` for one editing, with an empty working copy;
    /// Start() fills it.
    explicit TGridOptBox(TDAOGrid& grid, QWidget* owner = nullptr);
    ~TGridOptBox() override;

    /// What opening does before the dialog shows: the footer controls are
    /// usable only for a grid with column footers (foColumn), and the
    /// working copy is loaded from the grid (LoadColumns(true)).
    void Start();

    /// The working copy, one column per grid column in the grid's order
    /// (after LoadColumns). `index` must be in 0..WorkingCount()-1.
    int WorkingCount() const;
    TDAOColumn& WorkingColumn(int index) const;

    /// Makes the working copy a copy of the grid's columns and fills the
    /// list, checked where the grid shows the column; selects the first.
    /// `initial`: each working column is copied again from the grid column
    /// FindGridColumn gives for its field, and gets a title font of its own.
    void LoadColumns(bool initial);
    /// The grid's first column whose field name equals `fieldName` ignoring
    /// case; null when none.
    TColumn* FindGridColumn(const QString& fieldName) const;

    // Event handlers. Each does nothing while no list item is selected.
    void ColumnBoxClick();
    void TitleCaptionChange();
    void TitleAlignBoxChange();
    void DataAlignBoxChange();
    void sbnCaptionColorClick();
    void sbnDataColorClick();
    void SpeedButton1Click();
    void TitleFontBtnClick();
    void DataFontBtnClick();
    void FooterFontBtnClick();
    void cbxInnerChange();
    void cbxOuterChange();
    void spnBevelChange();
    void spnBorderChange();
    void ApplyAllBtnClick();
    void btnHideallClick();
    void btnShowallClick();
    void btnInvertClick();
    void DefaultBtnClick();
    /// Writes the working copy back and closes with the OK result; with no
    /// item checked shows "En Az 1 Kolon Seçmeniz Gerekmektedir." instead and
    /// stays open with every edit kept.
    void OkBtnClick();

    // Components, named as the handlers above refer to them.
    QTabWidget* PC;
    QWidget* ColumnsSheet;
    QListWidget* ColumnBox;
    QPushButton* btnHideall;
    QPushButton* btnShowall;
    QPushButton* btnInvert;
    QPushButton* ApplyAllBtn;
    QGroupBox* CaptionGroup;
    QLineEdit* TitleCaption;
    QComboBox* TitleAlignBox;
    QLabel* staTitleColor;
    QToolButton* sbnCaptionColor;
    QLabel* Columntitlefont;
    QPushButton* TitleFontBtn;
    QGroupBox* DataGroup;
    QComboBox* DataAlignBox;
    QLabel* staDataColor;
    QToolButton* sbnDataColor;
    QLabel* ColumnBodyFont;
    QPushButton* DataFontBtn;
    QGroupBox* FooterGroup;
    QComboBox* cbxInner;
    QComboBox* cbxOuter;
    QSpinBox* spnBevel;
    QSpinBox* spnBorder;
    QLabel* staFooterColor;
    QToolButton* SpeedButton1;
    QLabel* FooterFontPanel;
    QPushButton* FooterFontBtn;
    QPushButton* OkBtn;
    QPushButton* CancelBtn;
    QPushButton* DefaultBtn;

private:
    void CreateControls();
    /// The working column of the selected item; null while none is selected.
    TDAOColumn* Selected() const;
    bool Customised() const;
    /// The title font the editor gives `column`: its own when customised, else the grid's font.
    TFont EditorTitleFont(const TColumn& column) const;
    /// Asks for a colour starting at `swatch`'s; on OK shows it there and returns it.
    std::optional<QColor> PickColor(QLabel* swatch);
    /// Asks for a font starting at `start`; on OK shows it in `sample` and returns it.
    std::optional<TFont> PickFont(QLabel* sample, const TFont& start);

    TDAOGrid& grid_;
    /// Holds the working columns. Columns always belong to a grid; this one
    /// is never shown, has no data set and mirrors the edited grid's fonts and
    /// colour, so values a column does not set read as they would on the grid.
    std::unique_ptr<TDAOGrid> working_;
    bool filling_ = false;  ///< ColumnBoxClick is filling the controls
};

/// Shows `font` on `panel`: "name, points" as text, drawn in that font and colour.
void ShowFontSample(QLabel* panel, const TFont& font);

/// Opens the column editor for `grid` modally, owned by the grid's window,
/// and destroys it afterwards, also when an error ends it. The grid
/// has changed when the user confirmed.
void OpenColumnEditor(TDAOGrid& grid);

}  // namespace kavlora
