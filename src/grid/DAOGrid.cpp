/*
 * Keeps a table view and a data set on the same row, and turns keys, mouse presses and header
 * drags into column moves, row inserts and deletes, sorting, searching and editing. The two
 * directions of following meet in FollowDataSet (data set to view) and currentChanged (view to
 * data set), and the flag following_ stops one from starting the other again. Changes of columns,
 * options or fonts end in ApplyLayout, which pushes the columns' widths and visibility into the
 * header while applyingLayout_ marks the header's signals as its own. Columns hold field pointers
 * only while the data set is open, so fields are bound after opening and released before closing
 * or swapping.
 */
#include "DAOGrid.h"

#include <QApplication>
#include <QHelpEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QToolTip>
#include <algorithm>

#include "ColumnEditor.h"
#include "DataSet.h"
#include "GridHooks.h"
#include "GridParts.h"
#include "GridRules.h"
#include "Messages.h"
#include "QtText.h"

namespace kavlora {
namespace {

/// Whether `text` (the key's character) may begin a search in `field`.
bool IsValidSearchChar(const DataField& field, const QString& text) {
    // Keys without text, such as the arrows, give an empty string and are refused here.
    if (text.size() != 1) return false;
    const QChar c = text.front();
    // A number may begin with a sign or a decimal comma, as in ",5"; a point is refused.
    if (field.isNumeric()) return c.isDigit() || c == QLatin1Char('-') || c == QLatin1Char('+') || c == QLatin1Char(',');
    if (field.isDateTime()) return c.isDigit();
    return c.isPrint();
}

}  // namespace

// The columns are built on a grid that is still being constructed, and the model on those columns,
// so this order matters: model, then headers, then setModel. The defaults held in the members
// reach the widgets only through the setColor and ApplyLayout calls at the end.
TDAOGrid::TDAOGrid(QWidget* parent) : QTableView(parent), columns_(*this) {
    model_ = new GridModel(columns_, this);
    titleRow_ = new GridTitleRow(*this);
    indicator_ = new GridIndicator(*this);
    setHorizontalHeader(titleRow_);
    setVerticalHeader(indicator_);
    setModel(model_);
    setItemDelegate(new GridCellDelegate(*this, this));
    corner_ = new GridCornerButton(*this);
    setCornerButtonEnabled(false);

    setShowGrid(false);  // the cells draw their own lines
    setWordWrap(false);
    // The view opens no editor by itself; a press on the current cell and the editing keys go to
    // the grid's own ShowEditor.
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    // Scrolling by whole columns makes the scroll bar's value a count of shown columns. LeftCol
    // and ScrollOneColumn depend on that.
    setHorizontalScrollMode(QAbstractItemView::ScrollPerItem);
    setVerticalScrollMode(QAbstractItemView::ScrollPerItem);
    // Setting the font can come straight back through changeEvent into ApplyLayout, so the
    // headers, the model and the corner must exist by now.
    setFont(QApplication::font());

    // A double-click on a title border fits the column by the grid's rule,
    // not by the view's size hints.
    disconnect(titleRow_, SIGNAL(sectionHandleDoubleClicked(int)), this, SLOT(resizeColumnToContents(int)));
    connect(titleRow_, &QHeaderView::sectionHandleDoubleClicked, this,
            [this](int col) { Guarded([&] { FitColumn(col); }); });
    connect(titleRow_, &QHeaderView::sectionResized, this, &TDAOGrid::SectionResized);
    connect(titleRow_, &QHeaderView::sectionMoved, this, &TDAOGrid::SectionMoved);
    // actionTriggered comes when sliderPosition() is already the new place but value() is still
    // the old one, so the handler hears of the scroll before the cells move.
    connect(horizontalScrollBar(), &QAbstractSlider::actionTriggered, this, [this](int action) {
        if (OnHScroll) Guarded([&] { OnHScroll(*this, action, horizontalScrollBar()->sliderPosition()); });
    });

    setColor(color_);
    ApplyLayout();
    LoadSortGlyphs();
}

TDAOGrid::~TDAOGrid() {
    // The data set may outlive the grid: stop hearing from it first.
    for (const auto& connection : dataSetConnections_) disconnect(connection);
    // The model lets go of the data set as well, while columns_, on which it was built, still
    // exists.
    model_->setDataSet(nullptr);
}

// ---- data set

void TDAOGrid::setDataSet(DataSet* dataSet) {
    if (dataSet == dataSet_) return;
    for (const auto& connection : dataSetConnections_) disconnect(connection);
    dataSetConnections_.clear();
    // The old fields are dropped before the pointer changes, so no column carries a field of the
    // old data set into the new one.
    ReleaseFields();
    dataSet_ = dataSet;
    if (dataSet) {
        // Connected before the model, so that the columns hold the new
        // fields when the model resets.
        dataSetConnections_ = {
            connect(dataSet, &DataSet::opened, this, &TDAOGrid::DataSetOpened),
            connect(dataSet, &DataSet::closing, this, &TDAOGrid::DataSetClosing),
            connect(dataSet, &DataSet::afterScroll, this, &TDAOGrid::DataSetScrolled),
            connect(dataSet, &QObject::destroyed, this, &TDAOGrid::ReleaseFields),
        };
        // A data set that is already open has sent its opened signal earlier, so its columns are
        // made and bound here.
        if (dataSet->active()) {
            columns_.AddForFields();
            BindFields();
        }
    }
    model_->setDataSet(dataSet);
    ApplyLayout();
    // Comes after the layout because SelectedIndex looks for the first column that is not hidden.
    FollowDataSet();
}

DataSet* TDAOGrid::dataSet() const { return dataSet_; }

void TDAOGrid::DataSetOpened() {
    columns_.AddForFields();
    BindFields();
    // All title buttons come up with the new rows. Entries for columns added since are made by
    // ApplyLayout, also as up.
    std::fill(titleDown_.begin(), titleDown_.end(), false);
    ApplyLayout();
    AfterDataSetOpened();
}

void TDAOGrid::DataSetClosing() {
    // A search or an open editor has nothing left to work on.
    EndIncSearch(true);
    CancelEditor();
    // Comes last, so that the search and the editor end while the columns still have their fields.
    ReleaseFields();
    std::fill(titleDown_.begin(), titleDown_.end(), false);
}

void TDAOGrid::DataSetScrolled() { FollowDataSet(); }

// Serves closing, swapping and destruction of the data set alike. Columns not made for fields stay
// in the grid and lose only their field.
void TDAOGrid::ReleaseFields() {
    // The fields go with the rows: no column may keep one.
    for (int i = 0; i < columns_.Count(); ++i) columns_[i].Bind(nullptr);
    columns_.DropFieldColumns();
}

void TDAOGrid::BindFields() {
    // Binding gives each TDAOColumn's DisplayFormat to its new field.
    for (int i = 0; i < columns_.Count(); ++i) columns_[i].BindToGridField();
    model_->columnsChanged();
}

// Plain columns have no display format: DAOColumn gives null for them and they are skipped.
void TDAOGrid::ApplyDisplayFormats() {
    for (int i = 0; i < columns_.Count(); ++i)
        if (const TDAOColumn* column = columns_.DAOColumn(i)) column->ApplyDisplayFormat();
    model_->columnsChanged();
    viewport()->update();
}

// Puts the view's current cell on the data set's current row and keeps the column. It may be
// called at any time: it does nothing without an open data set, without a shown column, or when
// the cell is already right.
void TDAOGrid::FollowDataSet() {
    // Drawn again even when the cell does not move, since the current-row arrow depends on the
    // data set too.
    indicator_->viewport()->update();
    if (following_ || !dataSet_ || !dataSet_->active()) return;
    // The data set may have gained rows the model has not announced yet; without this the row
    // could fail the range check below.
    model_->catchUp();
    const int row = dataSet_->currentRow();
    int col = SelectedIndex();
    if (row < 0 || row >= model_->rowCount() || col < 0) return;
    const QModelIndex index = model_->index(row, col);
    if (index == currentIndex()) return;
    // Setting the current index calls currentChanged. The flag makes it stop before moveTo, so the
    // row is not sent back to the data set it came from.
    following_ = true;
    // A move of the data set itself leaves a multi-row selection as it is.
    QItemSelectionModel::SelectionFlags flags =
        options_ & dgMultiSelect ? QItemSelectionModel::NoUpdate : QItemSelectionModel::ClearAndSelect;
    if (options_ & dgRowSelect) flags |= QItemSelectionModel::Rows;
    selectionModel()->setCurrentIndex(index, flags);
    scrollTo(index);
    following_ = false;
}

// The other half of FollowDataSet: a cell chosen by key or mouse moves the data set to its row.
// The repainting and the title tracing come before the tests, so they also happen when the move
// started in the data set.
void TDAOGrid::currentChanged(const QModelIndex& current, const QModelIndex& previous) {
    QTableView::currentChanged(current, previous);
    CurrentCellMoved(current, previous);
    if (current.isValid()) TraceSelect(current.column());
    indicator_->viewport()->update();
    // A move along the same row leaves the other rows' look alone; a change of row redraws them
    // all.
    if (current.row() != previous.row()) viewport()->update();
    if (following_ || !current.isValid() || !dataSet_ || !dataSet_->active()) return;
    if (current.row() == dataSet_->currentRow()) return;
    // moveTo makes the data set report a scroll, which leads to FollowDataSet. The flag limits
    // that call to redrawing the indicator.
    following_ = true;
    Guarded([&] { dataSet_->moveTo(current.row()); });
    following_ = false;
}

// ---- columns and layout

TColumn& TDAOGrid::AddColumn(const ColumnSetup& setup) {
    TColumn& column = columns_.Add();
    column.setFieldName(setup.fieldName);
    // An empty title is not set at all, so the caption goes on following the field name.
    if (!setup.title.isEmpty()) column.setTitleCaption(setup.title);
    column.setTitleAlignment(setup.titleAlignment);
    if (setup.titleFont) column.setTitleFont(*setup.titleFont);
    // A width of 0 is left unset in the same way, and the column keeps the grid's default width.
    if (setup.width > 0) column.setWidth(setup.width);
    if (setup.alignment) column.setAlignment(*setup.alignment);
    // With DefaultColumns the new column is a plain one; the display format and the double-click
    // setting are then ignored.
    if (auto* own = dynamic_cast<TDAOColumn*>(&column)) {
        own->setDisplayFormat(setup.displayFormat);
        own->setShellExecuteOnDblClick(setup.shellExecuteOnDblClick);
    }
    return column;
}

void TDAOGrid::ChangeColumns(ColumnChange change, int first, int last, int to,
                             const std::function<void()>& apply) {
    // Used only to know that there was a current cell. After the change its column number may
    // belong to another column, so it is never used as a position.
    const QModelIndex current = currentIndex();
    model_->ChangeColumns(change, first, last, to, apply);
    ApplyLayout();
    // When the change took the current column away, the cell goes to the data set's row in the
    // first shown column.
    if (!currentIndex().isValid() && current.isValid()) FollowDataSet();
}

void TDAOGrid::ColumnChanged(const TColumn& /*column*/, bool layout) {
    if (layout) ApplyLayout();
    model_->columnsChanged();
    viewport()->update();
    titleRow_->viewport()->update();
}

// Room for the field's display width in digits, or for the title if that is wider, plus 4 pixels.
// With 10 characters and digits of 7 pixels this gives 74; a title of 90 pixels raises it to 94. A
// column without a field gets a fixed width.
int TDAOGrid::DefaultColumnWidth(const TColumn& column) const {
    const DataField* field = column.Field();
    if (!field) return 64;
    const QFontMetrics metrics(column.Font());
    int width = field->displayWidth() * metrics.horizontalAdvance(QLatin1Char('0')) + 4;
    if (options_ & dgTitles)
        width = std::max(width, QFontMetrics(TitleFontOf(column)).horizontalAdvance(column.TitleCaption()) + 4);
    return width;
}

// A font 16 pixels high gives 16 + 3 = 19, or 20 with row lines.
int TDAOGrid::DefaultRowHeight() const { return QFontMetrics(font()).height() + 3 + RowLine(); }

int TDAOGrid::TitleHeight() const {
    if (!(options_ & dgTitles)) return 0;
    // Wrapped titles make the height depend on the column widths, so each change of width must be
    // followed by UpdateTitleHeight.
    if (multiCaption_) {
        std::vector<int> heights;
        for (int i = 0; i < columns_.Count(); ++i) {
            const TColumn& column = columns_[i];
            if (!column.Visible()) continue;
            // Measured 2 pixels in from each side of the cell.
            heights.push_back(WrappedTextHeight(QFontMetrics(TitleFontOf(column)), column.TitleCaption(),
                                                column.Width() - 4));
        }
        return TitleRowHeight(heights, LineWidth(), DefaultRowHeight());
    }
    // Without wrapping the highest title font decides, hidden columns included: 16 pixels give 16
    // + 4 + 1 = 21 with row lines.
    int text = QFontMetrics(TitleFont()).height();
    for (int i = 0; i < columns_.Count(); ++i)
        text = std::max(text, QFontMetrics(TitleFontOf(columns_[i])).height());
    return text + 4 + RowLine();
}

void TDAOGrid::ApplyLayout() {
    // Hiding and resizing sections below makes the header signal sectionResized. Without the flag,
    // SectionResized would take these for drags by the user and write the widths back into the
    // columns.
    applyingLayout_ = true;
    titleRow_->setVisible(options_ & dgTitles);
    indicator_->setVisible((options_ & dgIndicator) || fixedCols_ > 0);  // frozen columns are drawn in its strip
    titleRow_->setSectionResizeMode(options_ & dgColumnResize ? QHeaderView::Interactive : QHeaderView::Fixed);
    titleRow_->setSectionsMovable(columnMovEnable_);
    setSelectionBehavior(options_ & dgRowSelect ? QAbstractItemView::SelectRows : QAbstractItemView::SelectItems);
    const SelectionMode mode = options_ & dgMultiSelect ? ExtendedSelection : SingleSelection;
    // The selection is cleared only when the mode really changes; otherwise every layout would
    // lose the selected rows.
    if (mode != selectionMode()) {
        setSelectionMode(mode);
        selectionModel()->clearSelection();
    }
    // A grid that selects whole rows has no cell to tab to: Tab moves on to
    // the window's next control.
    setTabKeyNavigation((options_ & dgTabs) && !(options_ & dgRowSelect));
    indicator_->setDefaultSectionSize(DefaultRowHeight());
    // The header can have fewer sections than there are columns, so both counts limit the loop.
    for (int i = 0; i < columns_.Count() && i < titleRow_->count(); ++i) {
        const TColumn& column = columns_[i];
        // Frozen columns are hidden here even when visible, because the indicator's strip draws
        // them.
        setColumnHidden(i, !column.Visible() || i < fixedCols_);
        // A section includes its column line: a cell width of 80 becomes 81. SectionResized takes
        // the line off again.
        if (column.Visible()) titleRow_->resizeSection(i, column.Width() + ColLine());
    }
    // Buttons keep their state by position; added columns start as up.
    titleDown_.resize(static_cast<std::size_t>(columns_.Count()), false);
    applyingLayout_ = false;
    UpdateTitleHeight();
    FooterChanged();
    LayoutFrozenColumns();
    viewport()->update();
}

void TDAOGrid::UpdateTitleHeight() {
    const int height = TitleRowFullHeight();
    if (height != titleHeight_) {
        // Stored before the geometry is recomputed, so a nested call from a resize finds no
        // difference and the recursion ends.
        titleHeight_ = height;
        titleRow_->updateGeometry();
        updateGeometries();
    }
    titleRow_->viewport()->update();
}

void TDAOGrid::SectionResized(int logical, int /*oldSize*/, int newSize) {
    if (applyingLayout_ || logical < 0 || logical >= columns_.Count() || isColumnHidden(logical)) return;
    // Dragged by the user: the column takes the new width.
    columns_[logical].width_ = std::max(newSize - ColLine(), 0);
    FillColumns(logical);
    // A new width can wrap titles differently and change the row's height.
    UpdateTitleHeight();
}

void TDAOGrid::SectionMoved(int /*logical*/, int oldVisual, int newVisual) {
    if (applyingLayout_) return;
    // The collection's order is the display order: put the header back and
    // move the column in the collection instead.
    applyingLayout_ = true;
    // The move back signals sectionMoved too, which the flag swallows. Once the header is in its
    // plain order again, visual and logical numbers are equal, so oldVisual and newVisual can
    // serve as column indexes. A title dragged from 0 to 2 becomes Move(0, 2).
    titleRow_->moveSection(newVisual, oldVisual);
    applyingLayout_ = false;
    if (columnMovEnable_) columns_.Move(oldVisual, newVisual);
}

TFont TDAOGrid::TitleFontOf(const TColumn& column) const {
    const bool own = dynamic_cast<const TDAOColumn*>(&column) != nullptr;
    switch (TitleFontFor(own, column.TitleFontAssigned(), multiCaption_)) {
    case TitleFontSource::Column:
        return column.TitleFont();
    case TitleFontSource::GridFont:
        return Font();
    case TitleFontSource::GridTitleFont:
        break;
    }
    return TitleFont();
}

// The list keeps one entry per column, so its positions are column indexes. Hidden columns, frozen
// ones among them, count as 0; the others include their column line.
std::vector<int> TDAOGrid::ShownWidths() const {
    std::vector<int> widths;
    for (int i = 0; i < columns_.Count(); ++i) widths.push_back(isColumnHidden(i) ? 0 : columnWidth(i));
    return widths;
}

// Without a current cell the first shown column stands in; -1 also comes back when every column is
// hidden.
int TDAOGrid::SelectedIndex() const {
    const QModelIndex current = currentIndex();
    if (current.isValid()) return current.column();
    for (int i = 0; i < columns_.Count(); ++i)
        if (!isColumnHidden(i)) return i;
    return -1;
}

void TDAOGrid::setSelectedIndex(int column) { MoveToColumn(column); }

int TDAOGrid::LeftCol() const {
    // Scrolling is by whole columns: the scroll value counts the shown
    // columns left of the edge.
    int rank = horizontalScrollBar()->value();
    // With column 0 hidden and a scroll value of 2, columns 1 and 2 use up the count and column 3
    // is returned.
    for (int i = 0; i < columns_.Count(); ++i) {
        if (isColumnHidden(i)) continue;
        if (rank-- == 0) return i;
    }
    return -1;
}

QRect TDAOGrid::CornerRect() const {
    // The corner widget also carries the titles of frozen columns, right of the corner cell.
    if (!corner_->isVisible() || IndicatorPartWidth() == 0) return {};
    return {corner_->pos(), QSize(IndicatorPartWidth(), corner_->height())};
}

void TDAOGrid::updateGeometries() {
    QTableView::updateGeometries();
    PlaceFooter();
    // corner_ is null until the constructor makes it; a layout pass that comes earlier stops here.
    if (!corner_) return;
    // isHidden tells what was set on the headers themselves. isVisible would also be false as long
    // as the window is not shown.
    const bool shown = !titleRow_->isHidden() && !indicator_->isHidden();
    corner_->setGeometry(indicator_->x(), titleRow_->y(), indicator_->width(), titleRow_->height());
    corner_->setVisible(shown);
    corner_->raise();
}

void TDAOGrid::resizeEvent(QResizeEvent* event) {
    QTableView::resizeEvent(event);
    // -1 means that no column is being dragged.
    FillColumns(-1);
    if (multiCaption_ || backOrder_) UpdateTitleHeight();
}

void TDAOGrid::changeEvent(QEvent* event) {
    QTableView::changeEvent(event);
    if (event->type() == QEvent::FontChange) ApplyLayout();
}

// ---- properties

void TDAOGrid::setOptions(TDBGridOptions options) {
    options_ = options;
    ApplyLayout();
    // ApplyLayout recomputes the geometry only when the title height changed, and an option such
    // as dgIndicator can leave that height as it is.
    updateGeometries();
}

void TDAOGrid::setFontColor(const QColor& color) {
    fontColor_ = color;
    viewport()->update();
}

TFont TDAOGrid::TitleFont() const { return titleFont_ ? *titleFont_ : Font(); }

void TDAOGrid::setTitleFont(const TFont& font) {
    titleFont_ = font;
    ApplyLayout();
}

void TDAOGrid::setColor(const QColor& color) {
    color_ = color;
    // The colour goes to the viewport alone, so the headers keep their own palettes.
    QPalette palette = viewport()->palette();
    palette.setColor(QPalette::Base, color);
    viewport()->setPalette(palette);
    viewport()->update();
}

void TDAOGrid::setFixedColor(const QColor& color) {
    fixedColor_ = color;
    indicator_->viewport()->update();
    corner_->update();
}

void TDAOGrid::setCtl3D(bool ctl3D) {
    ctl3D_ = ctl3D;
    titleRow_->viewport()->update();
    indicator_->viewport()->update();
}

void TDAOGrid::setDefaultColumns(bool plain) {
    if (plain == defaultColumns_) return;
    // Columns the program added are lost as well. The flag changes before new columns are made,
    // because it decides their kind.
    columns_.Clear();
    defaultColumns_ = plain;
    if (dataSet_ && dataSet_->active()) {
        columns_.AddForFields();
        FollowDataSet();
    }
}

void TDAOGrid::setDrawingEllipse(bool on) {
    drawingEllipse_ = on;
    viewport()->update();
    titleRow_->viewport()->update();
}

void TDAOGrid::setImageList(std::vector<QPixmap> images) {
    imageList_ = std::move(images);
    viewport()->update();
}

void TDAOGrid::setLongCaption(bool on) {
    longCaption_ = on;
    viewport()->update();
    titleRow_->viewport()->update();
}

void TDAOGrid::setMultiCaption(bool on) {
    multiCaption_ = on;
    ApplyLayout();
}

void TDAOGrid::setRunTimePropEditor(bool on) {
    runTimePropEditor_ = on;
    // CornerRelease tests only this flag, so a press still held must be forgotten; otherwise its
    // release would open the column editor after the switch-off.
    cornerPressed_ = false;
    corner_->update();
}

void TDAOGrid::setTitleBtn(TTitleBtnStyle style) {
    titleBtn_ = style;
    std::fill(titleDown_.begin(), titleDown_.end(), false);
    titleRow_->viewport()->update();
}

void TDAOGrid::setColumnMovEnable(bool on) {
    columnMovEnable_ = on;
    titleRow_->setSectionsMovable(on);
}

// ---- keys

void TDAOGrid::keyPressEvent(QKeyEvent* event) {
    Guarded([&] { HandleKey(event); });
}

void TDAOGrid::keyboardSearch(const QString&) {}

// The first branch that matches wins. The branches before OnKeyDown are hidden from the program;
// those after it work with the key the handler left. What remains goes to the view.
void TDAOGrid::HandleKey(QKeyEvent* event) {
    const int key = event->key();
    const Qt::KeyboardModifiers modifiers = event->modifiers();
    const bool ctrl = modifiers & Qt::ControlModifier;

    // Keys the grid consumes: they reach neither OnKeyDown nor the view.
    if (ctrl && key == Qt::Key_O) {
        // Ctrl+O is used up even when the column editor is switched off.
        if (runTimePropEditor_) ShowColumnEditor(*this);
        return;
    }
    if (ctrl && key == Qt::Key_S) {
        StartIncSearch();
        return;
    }
    // Typing starts a search only in a read-only grid. A character that cannot begin a value of
    // the field falls through to the handling below.
    if (readOnly_ && allowIncSearch_ && IsSearchStartKey(key, modifiers)) {
        const int col = SelectedIndex();
        const DataField* field = col >= 0 ? columns_[col].Field() : nullptr;
        if (field && IsValidSearchChar(*field, event->text())) {
            // The typed character goes into the search field only with dgEditing set; without it
            // the field opens empty.
            StartIncSearch(options_ & dgEditing ? event->text() : QString());
            return;
        }
    }
    if (key == Qt::Key_Return || key == Qt::Key_Enter) {
        if (enterKey_ == ekTab) {
            ActAsTab(modifiers);
            return;
        }
        // Enter on the numeric keypad carries KeypadModifier, which must not count as a held
        // modifier.
        if (enterKey_ == ekDouble && (modifiers & ~Qt::KeypadModifier) == Qt::NoModifier) {
            DblClick();
            return;
        }
    }
    // With whole rows selected there is no cell to move sideways, so the keys scroll the columns.
    if ((key == Qt::Key_Left || key == Qt::Key_Right) && (options_ & dgRowSelect)) {
        ScrollOneColumn(key == Qt::Key_Right);
        return;
    }

    // The handler may replace the key, so the tests below must use this value, not `key`.
    int effective = key;
    if (OnKeyDown) {
        OnKeyDown(*this, effective, modifiers);
        if (effective == 0) return;
    }
    if (EditKey(effective, modifiers, event->text())) return;

    // Ctrl+End and Ctrl+Home go to the ends of the data set, not of the rows read so far.
    if ((effective == Qt::Key_End || effective == Qt::Key_Home) && ctrl && dataSet_ && dataSet_->active()) {
        if (effective == Qt::Key_End)
            dataSet_->last();
        else
            dataSet_->first();
        FollowDataSet();
        return;
    }
    // With frozen columns, Home and Left take their targets from the shown widths, in which frozen
    // columns are 0, and not from the view's own cursor movement.
    const bool frozen = fixedCols_ > 0 && !(options_ & dgRowSelect);
    if (frozen && effective == Qt::Key_Home && !ctrl) {
        MoveToColumn(HomeColumnTarget(ShownWidths(), fixedCols_, SelectedIndex()));
        return;
    }
    if (frozen && effective == Qt::Key_Left) {
        MoveToColumn(LeftColumnTarget(ShownWidths(), fixedCols_, SelectedIndex()));
        return;
    }
    if (effective == Qt::Key_Down && !(modifiers & (Qt::ControlModifier | Qt::AltModifier | Qt::ShiftModifier)) &&
        dataSet_ && dataSet_->active()) {
        // On the last row read so far, more rows are fetched first and the view then makes the
        // step: with 100 rows read, Down on row 99 fetches and goes to row 100. Only when nothing
        // is left to fetch is a row appended. An empty grid passes the test too, since a missing
        // current cell has row -1.
        if (currentIndex().row() >= model_->rowCount() - 1) {
            if (model_->canFetchMore({}))
                model_->fetchMore({});
            else if (CanInsertRow()) {
                AppendOrInsert(true);  // Down on the last row appends
                return;
            }
        }
    }
    if (effective == Qt::Key_Insert && !(modifiers & (Qt::ControlModifier | Qt::AltModifier | Qt::ShiftModifier))) {
        // The key is used up even when inserting is not allowed, so the view never sees it.
        // Ctrl+Delete works the same way.
        if (CanInsertRow()) AppendOrInsert(false);
        return;
    }
    if (effective == Qt::Key_Delete && ctrl) {
        if (CanDeleteRow()) DeleteCurrentRow();
        return;
    }
    if (effective == key) {
        QTableView::keyPressEvent(event);
    } else {
        // The view reads the key from the event, so a replaced key needs a new one. Its accepted
        // state is copied back, so that a key the view ignored still goes on to the parent widget.
        QKeyEvent changed(event->type(), effective, modifiers, event->text(), event->isAutoRepeat());
        QTableView::keyPressEvent(&changed);
        event->setAccepted(changed.isAccepted());
    }
}

bool TDAOGrid::ScrollOneColumn(bool right) {
    const std::vector<int> widths = ShownWidths();
    const int left = LeftCol();
    if (left < 0) return false;
    const int target = right ? ScrollRightTarget(widths, left, viewport()->width()) : ScrollLeftTarget(widths, left);
    if (target == left) return false;
    // Turns the column index into a scroll value by counting the shown columns before it: target 3
    // with column 0 hidden gives 2.
    int value = 0;
    for (int i = 0; i < target; ++i)
        if (!isColumnHidden(i)) ++value;
    // setValue does not send actionTriggered, so the event is raised here, and before the scroll,
    // as for the scroll bar.
    if (OnHScroll)
        OnHScroll(*this, right ? QAbstractSlider::SliderSingleStepAdd : QAbstractSlider::SliderSingleStepSub, value);
    horizontalScrollBar()->setValue(value);
    return true;
}

void TDAOGrid::MoveToColumn(int column) {
    if (column < 0 || column >= columns_.Count()) return;
    // Without a current cell the data set's row is used; without a data set the row is -1 and
    // nothing moves.
    const int row = currentIndex().isValid() ? currentIndex().row() : (dataSet_ ? dataSet_->currentRow() : -1);
    if (row < 0 || row >= model_->rowCount()) return;
    setCurrentIndex(model_->index(row, column));
}

bool TDAOGrid::CanInsertRow() const {
    return (allowActions_ & eaInsert) && (options_ & dgEditing) && !readOnly_ && dataSet_ && dataSet_->active();
}

// Unlike inserting, deleting does not ask for dgEditing.
bool TDAOGrid::CanDeleteRow() const {
    return (allowActions_ & eaDelete) && !readOnly_ && dataSet_ && dataSet_->active() && !dataSet_->isEmpty() &&
           dataSet_->currentRow() >= 0;
}

// The caller must have checked CanInsertRow, as the data set is used without a test. All rows are
// fetched before an append, so that rowCount() is the real end, and the model catches up before
// the new row is added. An insert goes to the current row; -1 is raised to 0.
void TDAOGrid::AppendOrInsert(bool append) {
    if (append) dataSet_->fetchAll();
    model_->catchUp();
    dataSet_->insertRow(append ? dataSet_->rowCount() : std::max(dataSet_->currentRow(), 0));
    FollowDataSet();
}

void TDAOGrid::DeleteCurrentRow() {
    if (options_ & dgConfirmDelete) {
        MessageRequest request;
        request.caption = ProgramTitle();
        request.text = FromQString(QString::fromUtf8("Kayıt silinsin mi?"));
        request.icon = MessageIcon::Question;
        request.buttons = MessageButtons::YesNo;
        // Enter in the question answers No, so a key pressed by habit deletes nothing.
        request.defaultButton = MessageResult::No;
        if (ShowMessageBox(request) != MessageResult::Yes) return;
    }
    dataSet_->deleteRow(dataSet_->currentRow());
    FollowDataSet();
}

bool TDAOGrid::CanStartIncSearch() const {
    if (!allowIncSearch_ || !dataSet_ || !dataSet_->active() || dataSet_->isEmpty()) return false;
    const int col = SelectedIndex();
    if (col < 0 || !columns_[col].Field()) return false;
    const TDAOColumn* own = columns_.DAOColumn(col);
    // Only a TDAOColumn can refuse a search; plain columns allow it.
    return !own || own->AllowIncSearch();
}

// While Tab moves between cells, QAbstractItemView turns this call into a Tab or Backtab key
// press, which passes through HandleKey and so through OnKeyDown. With dgRowSelect or without
// dgTabs the focus leaves the grid.
void TDAOGrid::ActAsTab(Qt::KeyboardModifiers modifiers) { focusNextPrevChild(!(modifiers & Qt::ShiftModifier)); }

void TDAOGrid::DblClick() {
    if (OnDblClick) OnDblClick(*this);
}

// ---- mouse

void TDAOGrid::RaiseMouse(const MouseEvent& handler, QMouseEvent* event, QWidget* from) {
    if (!handler) return;
    // Handlers get grid coordinates whichever child was pressed: a point at 0,0 of a viewport that
    // lies 20 pixels right and 21 down arrives as 20,21. `from` must be inside the grid.
    const QPoint at = from->mapTo(this, event->position().toPoint());
    Guarded([&] { handler(*this, event->button(), event->modifiers(), at); });
}

void TDAOGrid::mousePressEvent(QMouseEvent* event) {
    RaiseMouse(OnMouseDown, event, viewport());
    // A press on the cell that is already current opens the editor, as F2 does;
    // a press elsewhere only moves there.
    const QModelIndex pressed = indexAt(event->position().toPoint());
    // Must be worked out before the base class sees the press, because that makes the pressed cell
    // current and every press would then open the editor.
    const bool onCurrent = event->button() == Qt::LeftButton && pressed.isValid() && pressed == currentIndex();
    dragPending_ = internalDrag_ && event->button() == Qt::LeftButton && pressed.isValid();
    dragStart_ = event->position().toPoint();
    if (PressKeepingSelection(event, pressed)) return;
    QTableView::mousePressEvent(event);
    if (onCurrent && CanEdit()) Guarded([this] { ShowEditor({}); });
}

void TDAOGrid::mouseReleaseEvent(QMouseEvent* event) {
    dragPending_ = false;
    // The base class never saw this press, so its release is kept from it too.
    if (keepingSelection_)
        keepingSelection_ = false;
    else
        QTableView::mouseReleaseEvent(event);
    RaiseMouse(OnMouseUp, event, viewport());
}

void TDAOGrid::mouseDoubleClickEvent(QMouseEvent* event) {
    QTableView::mouseDoubleClickEvent(event);
    Guarded([&] {
        DblClick();
        // Looked up after DblClick, since the handler may have changed the rows or columns under
        // the mouse.
        const QModelIndex index = indexAt(event->position().toPoint());
        if (event->button() != Qt::LeftButton || !index.isValid() || !dataSet_ || !dataSet_->active()) return;
        const TDAOColumn* column = columns_.DAOColumn(index.column());
        if (!column || !column->ShellExecuteOnDblClick() || !column->Field()) return;
        // The text comes from the clicked row and is the displayed one; a blank text opens
        // nothing.
        const QString text = dataSet_->displayTextAt(index.row(), column->Field()->index());
        if (!text.trimmed().isEmpty()) OpenDocument(text);
    });
}

bool TDAOGrid::TitlePressed(QMouseEvent* event, int col, QWidget* from) {
    if (TitleButtonPress(event, col, from)) return true;
    RaiseMouse(OnMouseDown, event, from);
    return false;
}

void TDAOGrid::CornerPress(QMouseEvent* event) {
    RaiseMouse(OnMouseDown, event, corner_);
    if (event->button() == Qt::LeftButton && runTimePropEditor_) {
        cornerPressed_ = true;
        corner_->update();
    }
}

void TDAOGrid::CornerRelease(QMouseEvent* event) {
    RaiseMouse(OnMouseUp, event, corner_);
    if (event->button() != Qt::LeftButton || !cornerPressed_) return;
    // Cleared wherever the button is let go, so dragging off the corner cancels the press.
    cornerPressed_ = false;
    corner_->update();
    // Only a release over the corner cell itself, not over a frozen column's title beside it.
    if (CornerRect().translated(-corner_->pos()).contains(event->position().toPoint()))
        Guarded([&] { ShowColumnEditor(*this); });
}

// ---- hints

bool TDAOGrid::viewportEvent(QEvent* event) {
    if (event->type() != QEvent::ToolTip) return QTableView::viewportEvent(event);
    return AnswerHintEvent(event, viewport(), [this](QPoint pos, QRect& cell) {
        cell = visualRect(indexAt(pos)).adjusted(0, 0, -ColLine(), -RowLine());
        return CellHintAt(pos);
    });
}

QString TDAOGrid::CellHintAt(QPoint viewportPos) const {
    const QModelIndex index = indexAt(viewportPos);
    if (!index.isValid()) return {};
    const QRect cell = visualRect(index).adjusted(0, 0, -ColLine(), -RowLine());
    // The last column may be cut by the grid's edge: a cell 80 pixels wide with 30 inside the
    // viewport passes 30 as its visible width.
    return CellHint(index.row(), index.column(), cell.intersected(viewport()->rect()).width());
}

QString TDAOGrid::CellHint(int row, int col, int visible) const {
    if (!showHint_ || !showCellHint_ || !dataSet_ || !dataSet_->active()) return {};
    if (row < 0 || row >= dataSet_->rowCount() || col < 0 || col >= columns_.Count()) return {};
    const TColumn& column = columns_[col];
    const DataField* field = column.Field();
    if (!field) return {};
    const QString text = dataSet_->displayTextAt(row, field->index());
    const int textWidth = QFontMetrics(column.Font()).horizontalAdvance(text);
    // Only right-aligned and centred columns count as not left-aligned; a column with no
    // horizontal flag counts as left.
    const bool leftAligned = !(column.Alignment() & (Qt::AlignRight | Qt::AlignHCenter));
    return CellHintNeeded(column.Width(), visible, textWidth, leftAligned) ? text : QString();
}

QString TDAOGrid::TitleHintAt(int col) const {
    if (!showHint_ || !showCellHint_ || !dataSet_ || !dataSet_->active() || col < 0 || col >= columns_.Count())
        return {};
    const TColumn& column = columns_[col];
    const TDAOColumn* own = columns_.DAOColumn(col);
    const QString caption = column.TitleCaption();
    // Plain columns have no hint of their own and pass an empty one. The caption is measured as a
    // single line, even when titles wrap.
    return TitleHintText(own ? own->Hint() : QString(), caption,
                         QFontMetrics(TitleFontOf(column)).horizontalAdvance(caption), column.Width());
}

// Measures only the rows now in view, so the result depends on the scroll position and the cost
// does not grow with the data set. Without a field or rows, the title alone decides.
void TDAOGrid::FitColumn(int col) {
    if (col < 0 || col >= columns_.Count()) return;
    TColumn& column = columns_[col];
    std::vector<int> widths;
    if (const DataField* field = column.Field(); field && dataSet_ && dataSet_->active() && model_->rowCount() > 0) {
        const QFontMetrics metrics(column.Font());
        const int first = std::max(rowAt(0), 0);
        int last = rowAt(viewport()->height() - 1);
        // rowAt gives -1 below the last row: a grid of 5 rows that do not fill the height is
        // measured up to row 4.
        if (last < 0) last = model_->rowCount() - 1;
        for (int row = first; row <= last; ++row)
            widths.push_back(metrics.horizontalAdvance(dataSet_->displayTextAt(row, field->index())));
    }
    const QFontMetrics title(TitleFontOf(column));
    const QString caption = column.TitleCaption();
    // A title that wraps needs only its widest word: "Unit price" asks for the wider of "Unit" and
    // "price", not for both together.
    column.setWidth(FitColumnWidth(widths, multiCaption_ ? WidestWordWidth(title, caption)
                                                         : title.horizontalAdvance(caption)));
}

// ---- focus and painting

void TDAOGrid::focusInEvent(QFocusEvent* event) {
    QTableView::focusInEvent(event);
    // The selection may look different without the focus, so the cells are drawn again;
    // focusOutEvent does the same.
    viewport()->update();
}

void TDAOGrid::focusOutEvent(QFocusEvent* event) {
    QTableView::focusOutEvent(event);
    viewport()->update();
}

void TDAOGrid::paintEvent(QPaintEvent* event) {
    QTableView::paintEvent(event);
    // The base class has finished its own painter by now, and the row lines' tails go on top of
    // what it drew.
    QPainter painter(viewport());
    PaintRowLineTails(painter);
}

}  // namespace kavlora
