#pragma once

#include <QColor>
#include <QFlags>
#include <QPixmap>
#include <QPointer>
#include <QString>
#include <QTableView>
#include <functional>
#include <optional>
#include <utility>
#include <vector>

#include "DAOColumn.h"
#include "DataSet.h"
#include "GridColors.h"
#include "GridModel.h"

class QPainter;

namespace kavlora {

class GridCornerButton;
class GridIndicator;
class GridTitleRow;

/// Which of the grid's own insert and delete keys act.
enum TAllowEditActon { eaInsert = 0x1, eaDelete = 0x2 };
Q_DECLARE_FLAGS(TAllowEditActions, TAllowEditActon)
Q_DECLARE_OPERATORS_FOR_FLAGS(TAllowEditActions)

/// The grid's options.
enum TDBGridOption {
    dgEditing = 0x1,             ///< values may be edited (editing itself is not built yet)
    dgAlwaysShowEditor = 0x2,
    dgTitles = 0x4,              ///< the title row
    dgIndicator = 0x8,           ///< the indicator column with the current-row arrow
    dgColumnResize = 0x10,       ///< columns resized by dragging title borders
    dgColLines = 0x20,           ///< lines between columns
    dgRowLines = 0x40,           ///< lines between rows
    dgTabs = 0x80,               ///< Tab and Shift+Tab move between the columns
    dgRowSelect = 0x100,         ///< the whole current row is selected
    dgAlwaysShowSelection = 0x200,  ///< the selection shows without the focus too
    dgConfirmDelete = 0x400,     ///< Ctrl+Delete asks first
    dgCancelOnExit = 0x800,
    dgMultiSelect = 0x1000,
};
Q_DECLARE_FLAGS(TDBGridOptions, TDBGridOption)
Q_DECLARE_OPERATORS_FOR_FLAGS(TDBGridOptions)

/// What Enter does: the plain grid's handling, a double-click, or a Tab.
enum TEnterKeyDown { ekNone, ekDouble, ekTab };
enum TFooterType { foNone, foStatic, foColumn };
enum TTitleBtnStyle { tbNone, tbFix, tbDownUp, tbOneFix, tbDisallowAllUp, tbTraceSelect, tbSorted };

/// What the program gives when adding a column (TDAOGrid::AddColumn):
/// field, title and width in the constructor, the rest as members.
struct ColumnSetup {
    explicit ColumnSetup(QString field, QString caption = {}, int cellWidth = 0)
        : fieldName(std::move(field)), title(std::move(caption)), width(cellWidth) {}

    QString fieldName;
    QString title;  ///< empty: the field name
    Qt::Alignment titleAlignment = Qt::AlignLeft;
    std::optional<TFont> titleFont;  ///< set: the column draws its title in it
    int width = 0;                   ///< 0: the grid's default for the field
    std::optional<Qt::Alignment> alignment;  ///< unset: the field's
    QString displayFormat;
    bool shellExecuteOnDblClick = false;
};

/// The program's data grid: the rows of a data set in a table, one column
/// per TColumn, with per-cell colouring, titles drawn as 3-D buttons that
/// may wrap, "..." and hints for texts that do not fit, a button in the
/// top-left corner that opens the column editor, and its own keys and mouse.
///
/// The grid's current row and the data set's current row follow each
/// other. Rows are read in batches as the view needs them. Cell columns are
/// counted from 0 (the indicator is not a column) and rows are data-set rows
/// from 0. Column widths are cell widths; grid lines come on top.
///
/// Title buttons and sorting, incremental search, footers, frozen columns
/// (beyond the Home and Left keys), stretched columns, rows at the bottom,
/// external edit controls and editing keep their properties and defaults
/// here; their behaviour is not built yet.
class TDAOGrid : public QTableView {
    Q_OBJECT

public:
    explicit TDAOGrid(QWidget* parent = nullptr);
    ~TDAOGrid() override;

    // ---- data and columns

    /// The data set shown (the data source); null for none. Not owned.
    void setDataSet(DataSet* dataSet);
    DataSet* dataSet() const;
    TDAOGridColumns& Columns() { return columns_; }
    const TDAOGridColumns& Columns() const { return columns_; }
    /// Adds a column at the end and returns it.
    TColumn& AddColumn(const ColumnSetup& setup);
    /// The data model the view shows (for tests and item-view code).
    GridModel* gridModel() const { return model_; }
    /// Gives every TDAOColumn's DisplayFormat to its field again.
    void ApplyDisplayFormats();

    // ---- the plain grid's properties

    TDBGridOptions Options() const { return options_; }
    void setOptions(TDBGridOptions options);
    bool ReadOnly() const { return readOnly_; }
    void setReadOnly(bool readOnly) { readOnly_ = readOnly; }
    /// The data font is the widget's font(); this is its colour.
    QColor FontColor() const { return fontColor_; }
    void setFontColor(const QColor& color);
    TFont Font() const { return TFont(font(), fontColor_); }
    /// The plain titles' font; follows the data font until set.
    TFont TitleFont() const;
    void setTitleFont(const TFont& font);
    QColor Color() const { return color_; }
    void setColor(const QColor& color);
    QColor FixedColor() const { return fixedColor_; }
    void setFixedColor(const QColor& color);
    /// Three-dimensional title and indicator cells (raised), flat otherwise.
    bool Ctl3D() const { return ctl3D_; }
    void setCtl3D(bool ctl3D);
    /// The grid draws the cell text itself (then OnDrawColumnCell).
    bool DefaultDrawing() const { return defaultDrawing_; }
    void setDefaultDrawing(bool on) { defaultDrawing_ = on; }
    bool ShowHint() const { return showHint_; }
    void setShowHint(bool show) { showHint_ = show; }

    // ---- the grid's own properties, in their order

    bool AllowIncSearch() const { return allowIncSearch_; }
    void setAllowIncSearch(bool allow) { allowIncSearch_ = allow; }
    TAllowEditActions AllowActions() const { return allowActions_; }
    void setAllowActions(TAllowEditActions actions) { allowActions_ = actions; }
    bool BackOrder() const { return backOrder_; }
    void setBackOrder(bool backOrder) { backOrder_ = backOrder; }
    QColor BackOrderColor() const { return backOrderColor_; }
    void setBackOrderColor(const QColor& color) { backOrderColor_ = color; }
    int ColumnVersion() const { return columnVersion_; }
    void setColumnVersion(int version) { columnVersion_ = version; }
    /// Plain columns instead of TDAOColumn. Changing it empties the columns.
    bool DefaultColumns() const { return defaultColumns_; }
    void setDefaultColumns(bool plain);
    bool DoChangeFocus() const { return doChangeFocus_; }
    void setDoChangeFocus(bool on) { doChangeFocus_ = on; }
    bool DrawingEllipse() const { return drawingEllipse_; }
    void setDrawingEllipse(bool on);
    TEnterKeyDown EnterKey() const { return enterKey_; }
    void setEnterKey(TEnterKeyDown key) { enterKey_ = key; }
    bool FillFields() const { return fillFields_; }
    void setFillFields(bool fill) { fillFields_ = fill; }
    int FixedCols() const { return fixedCols_; }
    void setFixedCols(int count) { fixedCols_ = count < 0 ? 0 : count; }
    QColor FooterColor() const { return footerColor_; }
    void setFooterColor(const QColor& color) { footerColor_ = color; }
    TFont FooterFont() const { return footerFont_; }
    void setFooterFont(const TFont& font) { footerFont_ = font; }
    QString FooterString() const { return footerString_; }
    void setFooterString(const QString& text) { footerString_ = text; }
    TFooterType FooterType() const { return footerType_; }
    void setFooterType(TFooterType type) { footerType_ = type; }
    TBevelCut FooterBevelInner() const { return footerBevelInner_; }
    void setFooterBevelInner(TBevelCut cut) { footerBevelInner_ = cut; }
    TBevelCut FooterBevelOuter() const { return footerBevelOuter_; }
    void setFooterBevelOuter(TBevelCut cut) { footerBevelOuter_ = cut; }
    int FooterBevelWidth() const { return footerBevelWidth_; }
    void setFooterBevelWidth(int width) { footerBevelWidth_ = width; }
    int FooterBorderWidth() const { return footerBorderWidth_; }
    void setFooterBorderWidth(int width) { footerBorderWidth_ = width; }
    QColor IncSearchLineColor() const { return incSearchLineColor_; }
    void setIncSearchLineColor(const QColor& color) { incSearchLineColor_ = color; }
    QColor IncSearchLineFontColor() const { return incSearchLineFontColor_; }
    void setIncSearchLineFontColor(const QColor& color) { incSearchLineFontColor_ = color; }
    /// Icons for cells, by the index OnGetIconIndex gives.
    const std::vector<QPixmap>& ImageList() const { return imageList_; }
    void setImageList(std::vector<QPixmap> images);
    QString IniSection() const { return iniSection_; }
    void setIniSection(const QString& section) { iniSection_ = section; }
    bool InternalDrag() const { return internalDrag_; }
    void setInternalDrag(bool on) { internalDrag_ = on; }
    /// The title strip and the row lines continue right of the last column.
    bool LongCaption() const { return longCaption_; }
    void setLongCaption(bool on);
    /// Titles wrap at word boundaries and the title row grows to the highest.
    bool MultiCaption() const { return multiCaption_; }
    void setMultiCaption(bool on);
    /// Ctrl+O and the top-left corner button open the column editor.
    bool RunTimePropEditor() const { return runTimePropEditor_; }
    void setRunTimePropEditor(bool on);
    bool ShowCellHint() const { return showCellHint_; }
    void setShowCellHint(bool show) { showCellHint_ = show; }
    /// Only stored for now (sorting is not built yet).
    QString SortFieldName() const { return sortFieldName_; }
    void setSortFieldName(const QString& name) { sortFieldName_ = name; }
    TTitleBtnStyle TitleBtn() const { return titleBtn_; }
    void setTitleBtn(TTitleBtnStyle style);
    /// Columns may be moved by dragging their titles.
    bool ColumnMovEnable() const { return columnMovEnable_; }
    void setColumnMovEnable(bool on);

    // ---- events

    using MouseEvent = std::function<void(TDAOGrid&, Qt::MouseButton, Qt::KeyboardModifiers, QPoint)>;
    /// Before each data cell is drawn, with the fields reading the drawn row:
    /// may change the font (also its colour) and the background.
    std::function<void(TDAOGrid&, DataField* field, TFont& font, QColor& background, bool highlight,
                       int col, int row)>
        OnGetCellParams;
    /// For each indicator cell; `handled` = true leaves the cell as the handler drew it.
    std::function<void(TDAOGrid&, const QRect& rect, QPainter& painter, int row, bool currentRow,
                       bool& handled)>
        OnDrawIndicator;
    /// For each title cell after its background; may change the text.
    std::function<void(int col, const QRect& rect, QString& titleText)> OnDrawTitle;
    /// For each cell of the current row during incremental search (not built yet).
    std::function<bool(TDAOGrid&, const QRect& rect, TColumn& column)> OnGetDefaultDrawCell;
    /// For each data cell while the data set has rows; `index` starts at -1;
    /// an index of ImageList draws that icon centred instead of the text.
    std::function<void(TDAOGrid&, TColumn& column, int& index)> OnGetIconIndex;
    /// Before a sort (not built yet).
    std::function<void(DataField* field, const QString& oldSql, QString& parseSql, bool& allowSort)> OnSort;
    /// A title pressed while TitleBtn is not tbNone.
    MouseEvent OnTitleMouseDown;
    /// Presses (other than title-button presses) and releases, in grid coordinates.
    MouseEvent OnMouseDown;
    MouseEvent OnMouseUp;
    std::function<void(TDAOGrid&, DataField* field, const QString& text, bool& moveCaretBack)> OnIncSearch;
    std::function<void(TDAOGrid&)> OnShowIncEditor;
    std::function<void(TDAOGrid&)> OnHideIncEditor;
    std::function<void(TDAOGrid&, DataField* field, bool& allowShowEditor)> OnShowEditor;
    std::function<void(TDAOGrid&, const FieldValue& oldValue, DataField* field)> OnUpdateField;
    /// Before each horizontal scroll (`code` a QAbstractSlider::SliderAction).
    std::function<void(TDAOGrid&, int code, int pos)> OnHScroll;
    /// Declared for programs that set it; the grid never raises it.
    std::function<void(TDAOGrid&, DataField* field, QString& fieldValue)> OnPaste;
    /// Every key the grid does not consume itself, before the grid acts;
    /// setting `key` to 0 stops it there.
    std::function<void(TDAOGrid&, int& key, Qt::KeyboardModifiers modifiers)> OnKeyDown;
    /// Double-click on the grid (and Enter with EnterKey ekDouble).
    std::function<void(TDAOGrid&)> OnDblClick;
    /// After the grid drew a data cell's text (with DefaultDrawing), or
    /// instead of it (without).
    std::function<void(TDAOGrid&, QPainter& painter, const QRect& rect, int col, TColumn& column,
                       bool highlight)>
        OnDrawColumnCell;

    // ---- state and layout, as the grid computes them

    /// Height of the data rows, the row line included when shown.
    int DefaultRowHeight() const;
    /// Height of the title row, 0 without titles.
    int TitleHeight() const;
    /// The column whose cells are current; -1 without columns.
    int SelectedIndex() const;
    void setSelectedIndex(int column);
    /// The first column at the left edge of the scrolled cells.
    int LeftCol() const;
    /// Where the top-left corner cell is, in grid coordinates (empty when not shown).
    QRect CornerRect() const;
    bool CornerPressed() const { return cornerPressed_; }

    /// The hint over the data cell at `viewportPos`; empty for none.
    QString CellHintAt(QPoint viewportPos) const;
    /// The hint over the title of column `col`; empty for none.
    QString TitleHintAt(int col) const;
    /// Gives column `col` the width of its widest content (a double-click
    /// on its right title border).
    void FitColumn(int col);
    /// The double-click action: OnDblClick.
    void DblClick();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    bool viewportEvent(QEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void currentChanged(const QModelIndex& current, const QModelIndex& previous) override;
    void updateGeometries() override;
    void changeEvent(QEvent* event) override;

private:
    friend class TColumn;
    friend class TDAOColumn;
    friend class TDAOGridColumns;
    friend class GridCellDelegate;
    friend class GridTitleRow;
    friend class GridIndicator;
    friend class GridCornerButton;

    // data set
    void DataSetOpened();
    void DataSetClosing();
    void DataSetScrolled();
    void BindFields();
    void FollowDataSet();

    // columns and layout
    void ChangeColumns(ColumnChange change, int first, int last, int to, const std::function<void()>& apply);
    void ColumnChanged(const TColumn& column, bool layout);
    int DefaultColumnWidth(const TColumn& column) const;
    int LineWidth() const { return 1; }
    int ColLine() const { return options_ & dgColLines ? LineWidth() : 0; }
    int RowLine() const { return options_ & dgRowLines ? LineWidth() : 0; }
    void ApplyLayout();
    void UpdateTitleHeight();
    void SectionResized(int logical, int oldSize, int newSize);
    void SectionMoved(int logical, int oldVisual, int newVisual);
    TFont TitleFontOf(const TColumn& column) const;
    std::vector<int> ShownWidths() const;

    // keys and mouse
    void HandleKey(QKeyEvent* event);
    bool ScrollOneColumn(bool right);
    void MoveToColumn(int column);
    bool CanInsertRow() const;
    bool CanDeleteRow() const;
    void AppendOrInsert(bool append);
    void DeleteCurrentRow();
    bool CanStartIncSearch() const;
    void StartIncSearch();
    void ActAsTab(Qt::KeyboardModifiers modifiers);
    void RaiseMouse(const MouseEvent& handler, QMouseEvent* event, QWidget* from);
    void TitlePressed(QMouseEvent* event, int col);
    void CornerPress(QMouseEvent* event);
    void CornerRelease(QMouseEvent* event);

    // drawing (DAOGridPaint.cpp)
    void PaintDataCell(QPainter& painter, const QRect& cell, int row, int col) const;
    void PaintTitle(QPainter& painter, const QRect& cell, int col) const;
    void PaintTitleStrip(QPainter& painter, const QRect& headerRect) const;
    void PaintRowLineTails(QPainter& painter) const;
    void PaintIndicator(QPainter& painter, const QRect& cell, int row) const;
    void PaintCorner(QPainter& painter, const QRect& rect) const;
    bool Highlighted(int row, int col) const;

    TDAOGridColumns columns_;
    GridModel* model_ = nullptr;
    GridTitleRow* titleRow_ = nullptr;
    GridIndicator* indicator_ = nullptr;
    GridCornerButton* corner_ = nullptr;
    QPointer<DataSet> dataSet_;
    QList<QMetaObject::Connection> dataSetConnections_;

    TDBGridOptions options_ = dgEditing | dgTitles | dgIndicator | dgColumnResize | dgColLines |
                              dgRowLines | dgTabs | dgConfirmDelete | dgCancelOnExit;
    bool readOnly_ = false;
    QColor fontColor_ = clWindowText;
    std::optional<TFont> titleFont_;
    QColor color_ = clWindow;
    QColor fixedColor_ = clBtnFace;
    bool ctl3D_ = true;
    bool defaultDrawing_ = true;
    bool showHint_ = true;

    bool allowIncSearch_ = false;
    TAllowEditActions allowActions_ = eaInsert | eaDelete;
    bool backOrder_ = false;
    QColor backOrderColor_ = clBlack;
    int columnVersion_ = 0;
    bool defaultColumns_ = false;
    bool doChangeFocus_ = true;
    bool drawingEllipse_ = true;
    TEnterKeyDown enterKey_ = ekNone;
    bool fillFields_ = false;
    int fixedCols_ = 0;
    QColor footerColor_ = clBtnFace;
    TFont footerFont_;
    QString footerString_;
    TFooterType footerType_ = foNone;
    TBevelCut footerBevelInner_ = bvLowered;
    TBevelCut footerBevelOuter_ = bvRaised;
    int footerBevelWidth_ = 1;
    int footerBorderWidth_ = 1;
    QColor incSearchLineColor_ = clHighlightText;
    QColor incSearchLineFontColor_ = clBlack;
    std::vector<QPixmap> imageList_;
    QString iniSection_;
    bool internalDrag_ = false;
    bool longCaption_ = true;
    bool multiCaption_ = true;
    bool runTimePropEditor_ = true;
    bool showCellHint_ = true;
    QString sortFieldName_;
    TTitleBtnStyle titleBtn_ = tbNone;
    bool columnMovEnable_ = true;

    /// One state per column: down while its title button is pressed (title buttons come later).
    std::vector<bool> titleDown_;
    int titleHeight_ = 0;
    bool cornerPressed_ = false;
    bool following_ = false;     ///< the view and the data set are being put on the same row
    bool applyingLayout_ = false;
};

}  // namespace kavlora
