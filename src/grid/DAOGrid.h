#pragma once

#include <QColor>
#include <QFlags>
#include <QPixmap>
#include <QPointer>
#include <QString>
#include <QTableView>
#include <array>
#include <functional>
#include <optional>
#include <utility>
#include <vector>

#include "DAOColumn.h"
#include "DataSet.h"
#include "GridColors.h"
#include "GridModel.h"

class QDrag;
class QMenu;
class QPainter;
class QLineEdit;

namespace kavlora {

class GridCornerButton;
class GridIndicator;
class GridTitleRow;
class IncSearchEdit;
class GridFooterBand;
class GridCellEditor;
class EditControlKeeper;

/// Which of the grid's own insert and delete keys act.
enum TAllowEditActon { eaInsert = 0x1, eaDelete = 0x2 };
Q_DECLARE_FLAGS(TAllowEditActions, TAllowEditActon)
Q_DECLARE_OPERATORS_FOR_FLAGS(TAllowEditActions)

/// The grid's options.
enum TDBGridOption {
    dgEditing = 0x1,             ///< values may be edited in place (unless ReadOnly)
    dgAlwaysShowEditor = 0x2,
    dgTitles = 0x4,              ///< the title row
    dgIndicator = 0x8,           ///< the indicator column with the current-row arrow
    dgColumnResize = 0x10,       ///< columns resized by dragging title borders
    dgColLines = 0x20,           ///< lines between columns
    dgRowLines = 0x40,           ///< lines between rows
    dgTabs = 0x80,               ///< Tab and Shift+Tab move between the columns (not with dgRowSelect)
    dgRowSelect = 0x100,         ///< the whole current row is selected
    dgAlwaysShowSelection = 0x200,  ///< the selection shows without the focus too
    dgConfirmDelete = 0x400,     ///< Ctrl+Delete asks first
    dgCancelOnExit = 0x800,
    dgMultiSelect = 0x1000,      ///< several rows selected: Ctrl+press toggles, Shift+press a range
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

/// The format of rows dragged out of a grid: their row numbers, "0,3,7".
inline constexpr char kGridRowsMimeType[] = "application/x-kavlora-grid-rows";
/// The picture a row drag shows: one sheet, or a stack of sheets for several rows.
QPixmap RowDragPixmap(bool severalRows);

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
/// Frozen columns (FixedCols) are drawn in the indicator's strip at the
/// left, beside the indicator cells, and are hidden in the scrolled part, so
/// that scrolling and Tab never reach them.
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
    /// Rows sit at the bottom (the title row grows). Setting it switches titles on.
    void setBackOrder(bool backOrder);
    QColor BackOrderColor() const { return backOrderColor_; }
    void setBackOrderColor(const QColor& color);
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
    /// Columns are scaled to fill the grid's width on every resize.
    void setFillFields(bool fill);
    int FixedCols() const { return fixedCols_; }
    void setFixedCols(int count);
    QColor FooterColor() const { return footerColor_; }
    void setFooterColor(const QColor& color) { footerColor_ = color; FooterChanged(); }
    TFont FooterFont() const { return footerFont_; }
    void setFooterFont(const TFont& font) { footerFont_ = font; FooterChanged(); }
    QString FooterString() const { return footerString_; }
    void setFooterString(const QString& text) { footerString_ = text; FooterChanged(); }
    TFooterType FooterType() const { return footerType_; }
    void setFooterType(TFooterType type) { footerType_ = type; FooterChanged(); }
    TBevelCut FooterBevelInner() const { return footerBevelInner_; }
    void setFooterBevelInner(TBevelCut cut) { footerBevelInner_ = cut; FooterChanged(); }
    TBevelCut FooterBevelOuter() const { return footerBevelOuter_; }
    void setFooterBevelOuter(TBevelCut cut) { footerBevelOuter_ = cut; FooterChanged(); }
    int FooterBevelWidth() const { return footerBevelWidth_; }
    void setFooterBevelWidth(int width) { footerBevelWidth_ = width; FooterChanged(); }
    int FooterBorderWidth() const { return footerBorderWidth_; }
    void setFooterBorderWidth(int width) { footerBorderWidth_ = width; FooterChanged(); }
    QColor IncSearchLineColor() const { return incSearchLineColor_; }
    void setIncSearchLineColor(const QColor& color) { incSearchLineColor_ = color; }
    QColor IncSearchLineFontColor() const { return incSearchLineFontColor_; }
    void setIncSearchLineFontColor(const QColor& color) { incSearchLineFontColor_ = color; }
    /// Icons for cells, by the index OnGetIconIndex gives.
    const std::vector<QPixmap>& ImageList() const { return imageList_; }
    void setImageList(std::vector<QPixmap> images);
    QString IniSection() const { return iniSection_; }
    void setIniSection(const QString& section) { iniSection_ = section; }
    /// Rows are dragged out of the grid: a left press on a data cell starts a
    /// drag once the mouse moves (see kGridRowsMimeType).
    bool InternalDrag() const { return internalDrag_; }
    void setInternalDrag(bool on) { internalDrag_ = on; }
    /// The menu a right press shows; none by default. The grid does not own it.
    QMenu* PopupMenu() const;
    void setPopupMenu(QMenu* menu);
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
    /// The field the data set is sorted by. Setting it while the data set is
    /// open sorts (a second time by the same field reverses the order) and
    /// takes the name only when the sort was done; while it is closed the
    /// name is only stored.
    QString SortFieldName() const { return sortFieldName_; }
    void setSortFieldName(const QString& name);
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
    /// For each cell of the current row during incremental search; false leaves
    /// the cell to the program (the grid draws nothing there).
    std::function<bool(TDAOGrid&, const QRect& rect, TColumn& column)> OnGetDefaultDrawCell;
    /// For each data cell while the data set has rows; `index` starts at -1;
    /// an index of ImageList draws that icon centred instead of the text.
    std::function<void(TDAOGrid&, TColumn& column, int& index)> OnGetIconIndex;
    /// Before a sort: may change the new statement or forbid the sort.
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
    /// A drag of rows (InternalDrag) is about to start; the program may add to
    /// what it carries.
    std::function<void(TDAOGrid&, QDrag& drag)> OnStartDrag;
    /// After the grid drew a data cell's text (with DefaultDrawing), or
    /// instead of it (without).
    std::function<void(TDAOGrid&, QPainter& painter, const QRect& rect, int col, TColumn& column,
                       bool highlight)>
        OnDrawColumnCell;

    // ---- incremental search, footer band, edit controls and editing

    /// Whether the incremental-search field is shown.
    bool IncSearching() const;
    /// The incremental-search field; null before the first search.
    QLineEdit* IncSearchEditor() const;
    /// Height of the footer band under the rows; 0 with foNone.
    int FooterHeight() const;
    /// The widget that draws the footer band; null before a footer was set.
    QWidget* FooterBand() const;
    /// Whether values may be edited: dgEditing in Options and not ReadOnly.
    bool CanEdit() const;
    /// Shows the in-place editor on the current cell (OnShowEditor may
    /// forbid it); `typed` replaces its text. Returns whether it is shown.
    bool ShowEditor(const QString& typed = {});
    /// The in-place editor; null before the first edit.
    QLineEdit* InplaceEditor() const;
    bool EditorShown() const;
    /// Writes the editor's text into the current row, raises OnUpdateField
    /// and hides the editor. Text that does not make a value of the field
    /// beeps and leaves the editor open; returns false then.
    bool PostEditor();
    /// Hides the editor without writing.
    void CancelEditor();

    // ---- title buttons and sorting (DAOGridSort.cpp)

    /// Whether the title button of column `col` is down.
    bool TitleButtonDown(int col) const;
    /// Puts the title button of `col` down or up by the rules of TitleBtn.
    void setTitleButtonDown(int col, bool down);
    /// The column whose title is being pressed; -1 for none.
    int PressedTitle() const { return pressedTitle_; }
    /// Whether the data set is sorted by SortFieldName in descending order.
    bool SortDescending() const { return sortDescending_; }
    /// The sort glyph bitmap by its resource name ("SORTUP", ...); null when
    /// the grid found no such resource.
    QPixmap SortGlyphBitmap(const QString& name) const;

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

    /// The rows of a multi-row selection (dgMultiSelect), in ascending order.
    std::vector<int> SelectedRows() const;
    /// The rows a drag takes: the multi-row selection, else the current row.
    std::vector<int> DraggedRows() const;

    /// The hint over the data cell at `viewportPos`; empty for none.
    QString CellHintAt(QPoint viewportPos) const;
    /// The hint over the frozen cell at `pos` of the indicator strip's
    /// viewport; empty for none. `cell` gets where that cell is.
    QString FrozenCellHintAt(QPoint pos, QRect* cell = nullptr) const;
    /// The hint over the title of column `col`; empty for none.
    QString TitleHintAt(int col) const;
    /// Gives column `col` the width of its widest content (a double-click
    /// on its right title border).
    void FitColumn(int col);
    /// The double-click action: OnDblClick.
    void DblClick();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    /// Does nothing: letters and digits belong to the grid's own search
    /// alone, so a scanned barcode or a stray key never moves the row.
    void keyboardSearch(const QString& search) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    QItemSelectionModel::SelectionFlags selectionCommand(const QModelIndex& index,
                                                         const QEvent* event = nullptr) const override;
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
    friend class IncSearchEdit;
    friend class GridFooterBand;
    friend class GridCellEditor;
    friend class EditControlKeeper;

    // data set
    void DataSetOpened();
    void DataSetClosing();
    void DataSetScrolled();
    /// Unbinds every column from its field and drops the columns made for fields.
    void ReleaseFields();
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
    /// Shows the search field (beeps when a search cannot start); `typed` goes into it.
    void StartIncSearch(const QString& typed = {});
    void ActAsTab(Qt::KeyboardModifiers modifiers);
    void RaiseMouse(const MouseEvent& handler, QMouseEvent* event, QWidget* from);
    /// A press on the title of `col` (-1: none) in `from`; true when it was a
    /// title-button press, which the title row must not handle further.
    bool TitlePressed(QMouseEvent* event, int col, QWidget* from);
    void CornerPress(QMouseEvent* event);
    void CornerRelease(QMouseEvent* event);

    // multi-row selection, the pop-up menu and dragging rows (DAOGridSelect.cpp)
    /// Handles the presses that leave the multi-row selection as it is; true when handled.
    bool PressKeepingSelection(QMouseEvent* event, const QModelIndex& pressed);
    void StartRowDrag();

    // drawing (DAOGridPaint.cpp)
    void PaintDataCell(QPainter& painter, const QRect& cell, int row, int col) const;
    void PaintTitle(QPainter& painter, const QRect& cell, int col) const;
    void PaintTitleStrip(QPainter& painter, const QRect& headerRect) const;
    void PaintRowLineTails(QPainter& painter) const;
    void PaintIndicator(QPainter& painter, const QRect& cell, int row) const;
    void PaintCorner(QPainter& painter, const QRect& rect) const;
    bool Highlighted(int row, int col) const;

    // incremental search (DAOGridSearch.cpp)
    bool IncSearchRow(int row) const;
    void PaintIncSearchCell(QPainter& painter, const QRect& content, TColumn& column, DataField* field) const;
    bool IncSearchAccepts(const QString& text) const;
    void IncSearchTextChanged(const QString& text);
    void EndIncSearch(bool keepRow);
    void PlaceIncSearchEdit();

    // title buttons and sorting (DAOGridSort.cpp)
    void LoadSortGlyphs();
    bool TitleButtonPress(QMouseEvent* event, int col, QWidget* from);
    void TitleReleased(QMouseEvent* event, int col);
    void TraceSelect(int col);
    void AfterDataSetOpened();
    bool SortBy(const QString& fieldName);
    bool ReopenWith(QueryDataSet& query, const std::string& sql);
    void PaintTitleCell(QPainter& painter, const QRect& cell, int col) const;
    void PaintSortGlyph(QPainter& painter, const QRect& framed, int col) const;

    // frozen columns, stretched columns, rows at the bottom (DAOGridFrozen.cpp)
    int IndicatorPartWidth() const;
    int FrozenWidth() const;
    void LayoutFrozenColumns();
    void PaintIndicatorRow(QPainter& painter, const QRect& rect, int row) const;
    void PaintCornerArea(QPainter& painter, const QRect& rect) const;
    int FrozenColumnAt(int x) const;
    /// The hint rule for the cell of `row` and `col`, `visible` pixels of it shown.
    QString CellHint(int row, int col, int visible) const;
    void CornerAreaPress(QMouseEvent* event);
    void CornerAreaRelease(QMouseEvent* event);
    void FillColumns(int resized);
    int TitleRowFullHeight() const;  ///< TitleHeight() and the space of BackOrder
    void PaintTitleRowRest(QPainter& painter, const QRect& rowRect) const;
    void PaintBackOrderSpace(QPainter& painter, const QRect& space, bool columnLine) const;
    void BackOrderRowsChanged();

    // footer band (DAOGridFooter.cpp)
    void FooterChanged();
    void PlaceFooter();
    void PaintFooter(QPainter& painter, const QRect& band) const;

    // edit controls and editing (DAOGridEdit.cpp)
    void CurrentCellMoved(const QModelIndex& current, const QModelIndex& previous);
    /// Starts the in-place editor for an editing key; true when the key is used.
    bool EditKey(int key, Qt::KeyboardModifiers modifiers, const QString& text);
    bool CanEditCell() const;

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
    QPointer<QMenu> popupMenu_;
    bool longCaption_ = true;
    bool multiCaption_ = true;
    bool runTimePropEditor_ = true;
    bool showCellHint_ = true;
    QString sortFieldName_;
    TTitleBtnStyle titleBtn_ = tbNone;
    bool columnMovEnable_ = true;

    /// One state per column: down while its title button is down.
    std::vector<bool> titleDown_;
    int pressedTitle_ = -1;        ///< the title being pressed, -1 for none
    bool sortDescending_ = false;  ///< the order of SortFieldName
    bool sorting_ = false;         ///< a sort is re-opening the data set
    std::array<QPixmap, 4> sortGlyphs_;  ///< by SortGlyph; null when not found
    int frozenWidth_ = 0;          ///< width of the frozen columns as last laid out
    int fillStart_ = 0;            ///< where FillFields starts handing out widths
    bool filling_ = false;
    int titleHeight_ = 0;
    bool cornerPressed_ = false;
    QPoint dragStart_;             ///< where the press that may start a row drag was
    bool dragPending_ = false;     ///< a left press with InternalDrag, not yet a drag
    bool keepingSelection_ = false;  ///< the press left the selection alone; so does its release
    bool following_ = false;     ///< the view and the data set are being put on the same row
    bool applyingLayout_ = false;

    IncSearchEdit* incSearchEdit_ = nullptr;  ///< made on the first search, a child of the grid
    DataSet::Bookmark incSearchStart_ = -1;   ///< the row the search began on
    GridFooterBand* footerBand_ = nullptr;
    int footerHeight_ = 0;
    EditControlKeeper* editControls_ = nullptr;
    GridCellEditor* cellEditor_ = nullptr;
};

}  // namespace kavlora
