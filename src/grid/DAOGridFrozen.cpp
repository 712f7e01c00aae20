// TDAOGrid's frozen columns (drawn in the indicator's strip, hidden in the
// scrolled part), columns stretched to the grid's width, and rows sitting at
// the bottom of the grid.
#include <QMouseEvent>
#include <QPainter>
#include <QScopedValueRollback>
#include <algorithm>

#include "DAOGrid.h"
#include "GridParts.h"
#include "GridRules.h"
#include "TitleButtonRules.h"

namespace kavlora {

// ---- frozen columns

void TDAOGrid::setFixedCols(int count) {
    // A negative count becomes 0. A count above the number of columns is kept, so each loop over
    // frozen columns stops at the smaller of the two.
    fixedCols_ = std::max(count, 0);
    // Frozen cells are drawn by the indicator strip, which does not hear of changed values itself.
    connect(model_, &QAbstractItemModel::dataChanged, indicator_->viewport(), qOverload<>(&QWidget::update),
            Qt::UniqueConnection);
    // The layout has to follow the new count before the current cell is checked: frozen columns
    // are hidden in the scrolled part, so a current cell inside them is moved to another column.
    ApplyLayout();
    updateGeometries();
    const int current = currentIndex().isValid() ? currentIndex().column() : -1;
    if (current >= 0 && current < fixedCols_) MoveToColumn(HomeColumnTarget(ShownWidths(), fixedCols_, current));
}

// Zero without dgIndicator, so the frozen columns then start at the strip's left edge.
int TDAOGrid::IndicatorPartWidth() const { return options_ & dgIndicator ? 11 + ColLine() : 0; }

// Covers the frozen columns alone, without the indicator part. Visible widths of 50 and 80 with a
// column line of 1 give 51 + 81 = 132.
int TDAOGrid::FrozenWidth() const {
    int width = 0;
    for (int i = 0; i < std::min(fixedCols_, columns_.Count()); ++i)
        if (columns_[i].Visible()) width += columns_[i].Width() + ColLine();
    return width;
}

// Takes x in the strip's own coordinates and gives -1 over the indicator part or past the last
// frozen column. A column owns its line too: with an indicator part of 12, a line of 1 and widths
// 50 and 80, column 0 covers 12 to 62 and column 1 covers 63 to 143.
int TDAOGrid::FrozenColumnAt(int x) const {
    int left = IndicatorPartWidth();
    for (int i = 0; i < std::min(fixedCols_, columns_.Count()); ++i) {
        if (!columns_[i].Visible()) continue;
        const int right = left + columns_[i].Width() + ColLine();
        if (x >= left && x < right) return i;
        left = right;
    }
    return -1;
}

// Gives an empty hint and leaves `cell` untouched when the position meets no row or no frozen
// column. `cell` may be null; otherwise it receives the cell without its grid lines.
QString TDAOGrid::FrozenCellHintAt(QPoint pos, QRect* cell) const {
    const int row = indicator_->logicalIndexAt(pos.y());
    const int col = FrozenColumnAt(pos.x());
    if (row < 0 || col < 0) return {};
    if (cell) {
        int left = IndicatorPartWidth();
        for (int i = 0; i < col; ++i)
            if (columns_[i].Visible()) left += columns_[i].Width() + ColLine();
        *cell = QRect(left, indicator_->sectionViewportPosition(row), columns_[col].Width(),
                      indicator_->sectionSize(row) - RowLine());
    }
    // A frozen cell is always shown whole.
    return CellHint(row, col, columns_[col].Width());
}

void TDAOGrid::LayoutFrozenColumns() {
    if (!corner_) return;
    const int width = FrozenWidth();
    // A new layout is needed only for a new total width, but the repaint below is unconditional:
    // two frozen columns that swap places change the picture and not the width.
    if (width != frozenWidth_) {
        frozenWidth_ = width;
        updateGeometries();  // the indicator strip's width is its size hint
    }
    indicator_->viewport()->update();
    corner_->update();
}

void TDAOGrid::PaintIndicatorRow(QPainter& painter, const QRect& rect, int row) const {
    // The running `cell` also works without an indicator: a rectangle of width 0 has its right
    // edge one pixel left of its start, so right() + 1 is the start itself and the first frozen
    // column begins there.
    QRect cell(rect.topLeft(), QSize(IndicatorPartWidth(), rect.height()));
    if (cell.width() > 0) PaintIndicator(painter, cell, row);
    for (int i = 0; i < std::min(fixedCols_, columns_.Count()); ++i) {
        if (!columns_[i].Visible()) continue;
        cell = QRect(cell.right() + 1, rect.top(), columns_[i].Width() + ColLine(), rect.height());
        PaintDataCell(painter, cell, row, i);
    }
}

void TDAOGrid::PaintCornerArea(QPainter& painter, const QRect& rect) const {
    // Measuring the titles costs a text layout per column: only BackOrder needs it.
    const int plain = backOrder_ ? std::min(TitleHeight(), rect.height()) : rect.height();
    QRect cell(rect.topLeft(), QSize(IndicatorPartWidth(), rect.height()));
    if (cell.width() > 0) {
        // With BackOrder the corner button takes only the plain title height, and the rest below
        // it is filled as empty space. That space starts at y = `plain`, so `rect` is expected to
        // begin at y 0.
        PaintCorner(painter, QRect(cell.topLeft(), QSize(cell.width(), plain)));
        if (rect.height() > plain)
            PaintBackOrderSpace(painter, QRect(cell.left(), plain, cell.width(), rect.height() - plain), true);
    }
    for (int i = 0; i < std::min(fixedCols_, columns_.Count()); ++i) {
        if (!columns_[i].Visible()) continue;
        cell = QRect(cell.right() + 1, rect.top(), columns_[i].Width() + ColLine(), rect.height());
        PaintTitleCell(painter, cell, i);
    }
}

void TDAOGrid::CornerAreaPress(QMouseEvent* event) {
    const int x = event->position().toPoint().x();
    if (x < IndicatorPartWidth()) {
        CornerPress(event);
        return;
    }
    // Frozen titles go through the same press handling as scrolled ones; right of the last frozen
    // column the index passed is -1.
    TitlePressed(event, FrozenColumnAt(x), corner_);
}

void TDAOGrid::CornerAreaRelease(QMouseEvent* event) {
    const QPoint at = event->position().toPoint();
    // The release follows the press, not the pointer. A press on the corner ends in CornerRelease
    // wherever the button is let go, and a press on a frozen title that ends over the indicator
    // part goes to TitleReleased with -1.
    if (cornerPressed_ || (pressedTitle_ < 0 && at.x() < IndicatorPartWidth())) {
        CornerRelease(event);
        return;
    }
    TitleReleased(event, corner_->rect().contains(at) ? FrozenColumnAt(at.x()) : -1);
    RaiseMouse(OnMouseUp, event, corner_);
}

// ---- columns stretched to the grid's width

void TDAOGrid::setFillFields(bool fill) {
    fillFields_ = fill;
    // Switching the option off makes this call return at once, so the columns keep the widths of
    // the last fill.
    FillColumns(-1);
}

// With `resized` at -1 all visible columns share the width. Otherwise the columns up to and
// including `resized` keep theirs and those after it share what is left: 400 pixels, three columns
// of 100, a line of 1 and `resized` 0 leave 400 - 3 - 100 = 297 for the last two.
void TDAOGrid::FillColumns(int resized) {
    if (!fillFields_ || filling_ || columns_.Count() == 0) return;
    // The grid's width is the frozen strip and the scrolled part together:
    // frozen columns scale with the others on a resize of the grid.
    int available = viewport()->width() + FrozenWidth();
    // Two parallel lists: hidden and kept columns are skipped, so an entry of `widths` finds its
    // column only through the index in `scaled`.
    std::vector<int> scaled, widths;
    for (int i = 0; i < columns_.Count(); ++i) {
        const TColumn& column = columns_[i];
        if (!column.Visible()) continue;
        available -= ColLine();
        if (resized >= 0 && i <= resized) {
            available -= column.Width();
            continue;
        }
        scaled.push_back(i);
        widths.push_back(column.Width());
    }
    if (scaled.empty()) return;
    const std::vector<int> filled = FillWidths(widths, available, fillStart_++);
    // While the flag is set, a call that comes back here from the layout returns at once instead
    // of filling again. The rollback clears it even if the layout throws.
    const QScopedValueRollback<bool> filling(filling_, true);
    for (std::size_t k = 0; k < scaled.size(); ++k) columns_[scaled[k]].width_ = filled[k];
    ApplyLayout();
}

// ---- rows at the bottom

void TDAOGrid::setBackOrder(bool backOrder) {
    backOrder_ = backOrder;
    // Unique connections let the setter run repeatedly without doubling the calls. They stay when
    // the option is switched off; BackOrderRowsChanged then does nothing.
    for (auto signal : {&QAbstractItemModel::rowsInserted, &QAbstractItemModel::rowsRemoved})
        connect(model_, signal, this, &TDAOGrid::BackOrderRowsChanged, Qt::UniqueConnection);
    connect(model_, &QAbstractItemModel::modelReset, this, &TDAOGrid::BackOrderRowsChanged, Qt::UniqueConnection);
    // The rows are pushed down by a taller title row, so the titles must be shown.
    if (backOrder && !(options_ & dgTitles)) setOptions(options_ | dgTitles);
    UpdateTitleHeight();
    corner_->update();
}

void TDAOGrid::setBackOrderColor(const QColor& color) {
    backOrderColor_ = color;
    titleRow_->viewport()->update();
    corner_->update();
}

void TDAOGrid::BackOrderRowsChanged() {
    if (backOrder_) UpdateTitleHeight();
}

// Adding the present title height and taking off the plain one makes the result independent of the
// space already inserted: a viewport of 300 under a title row of 80 with a plain height of 20
// gives 360, and so does a viewport of 360 under a row of 20.
int TDAOGrid::TitleRowFullHeight() const {
    const int plain = TitleHeight();
    if (!backOrder_ || plain == 0) return plain;
    // The rows' area as it would be under a plain title row.
    const int rowsArea = viewport()->height() + (titleRow_->isHidden() ? 0 : titleHeight_) - plain;
    return plain + BackOrderSpace(rowsArea, model_->rowCount(), DefaultRowHeight());
}

void TDAOGrid::PaintBackOrderSpace(QPainter& painter, const QRect& space, bool columnLine) const {
    if (space.isEmpty()) return;
    painter.save();
    painter.fillRect(space, backOrderColor_);
    if (columnLine && ColLine()) {
        painter.setPen(RowLineColor(color_));
        painter.drawLine(space.right(), space.top(), space.right(), space.bottom());
    }
    painter.restore();
}

void TDAOGrid::PaintTitleRowRest(QPainter& painter, const QRect& rowRect) const {
    const int plain = backOrder_ ? TitleHeight() : 0;
    if (!backOrder_ || rowRect.height() <= plain) {
        PaintTitleStrip(painter, rowRect);
        return;
    }
    PaintTitleStrip(painter, QRect(rowRect.topLeft(), QSize(rowRect.width(), plain)));
    // The titles' right edge, or 0 when every column is hidden; the space then spans the whole
    // row. No column ends there, hence no column line.
    int end = 0;
    for (int i = 0; i < columns_.Count(); ++i)
        if (!isColumnHidden(i)) end = titleRow_->sectionViewportPosition(i) + titleRow_->sectionSize(i);
    if (end <= rowRect.right())
        PaintBackOrderSpace(painter, QRect(end, plain, rowRect.right() + 1 - end, rowRect.height() - plain), false);
}

}  // namespace kavlora
