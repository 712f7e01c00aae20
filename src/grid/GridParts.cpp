/*
 * Adapts Qt's two headers, a corner widget and an item delegate to one TDAOGrid, which does the
 * drawing and supplies sizes and hint texts. Qt calls the overrides; they turn event positions
 * into section indexes and pass these on, for the headers along with the viewport the positions
 * are measured in. The title row offers a press to the grid before Qt's own handling, while the
 * indicator handles presses without the base class. Tooltips of both headers meet in
 * AnswerHintEvent. No state is kept here but the reference to the grid, which must outlive its
 * parts.
 */
#include "GridParts.h"

#include <QHelpEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QToolTip>

#include "DAOGrid.h"
#include "PlainText.h"

namespace kavlora {

GridTitleRow::GridTitleRow(TDAOGrid& grid) : QHeaderView(Qt::Horizontal, &grid), grid_(grid) {
    setObjectName(QStringLiteral("TitleRow"));
    // A title press never selects the column; title buttons are the grid's.
    setSectionsClickable(false);
    setHighlightSections(false);
    // Without this, Qt derives a minimum from style and font, and narrower columns would be
    // widened to it.
    setMinimumSectionSize(2);
    setDefaultAlignment(Qt::AlignLeft | Qt::AlignTop);
}

// The table view lays out the title row by this height, so a change of titleHeight_ shows once the
// geometry is updated.
QSize GridTitleRow::sizeHint() const { return {QHeaderView::sizeHint().width(), grid_.titleHeight_}; }

void GridTitleRow::paintSection(QPainter* painter, const QRect& rect, int logicalIndex) const {
    if (rect.isValid()) grid_.PaintTitleCell(*painter, rect, logicalIndex);
}

// The base class paints the sections through paintSection and closes its painter first; only then
// may a second one be opened on the same viewport.
void GridTitleRow::paintEvent(QPaintEvent* event) {
    QHeaderView::paintEvent(event);
    QPainter painter(viewport());
    grid_.PaintTitleRowRest(painter, viewport()->rect());
}

void GridTitleRow::mousePressEvent(QMouseEvent* event) {
    // A title-button press neither moves nor resizes the column.
    if (!grid_.TitlePressed(event, logicalIndexAt(event->position().toPoint()), viewport()))
        QHeaderView::mousePressEvent(event);
}

void GridTitleRow::mouseReleaseEvent(QMouseEvent* event) {
    QHeaderView::mouseReleaseEvent(event);
    const QPoint at = event->position().toPoint();
    // A drag can end outside the row, and logicalIndexAt looks only at x, so a release far below
    // the titles would still name a column; -1 marks it as outside.
    grid_.TitleReleased(event, viewport()->rect().contains(at) ? logicalIndexAt(at) : -1);
    grid_.RaiseMouse(grid_.OnMouseUp, event, viewport());
}

bool GridTitleRow::viewportEvent(QEvent* event) {
    if (event->type() != QEvent::ToolTip) return QHeaderView::viewportEvent(event);
    return AnswerHintEvent(event, viewport(), [this](QPoint pos, QRect& cell) {
        const int col = logicalIndexAt(pos);
        cell = QRect(sectionViewportPosition(col), 0, sectionSize(col), viewport()->height());
        return grid_.TitleHintAt(col);
    });
}

GridIndicator::GridIndicator(TDAOGrid& grid) : QHeaderView(Qt::Vertical, &grid), grid_(grid) {
    setObjectName(QStringLiteral("Indicator"));
    setSectionsClickable(false);
    setHighlightSections(false);
    setMinimumSectionSize(1);
    // Row heights can then be changed by code but not dragged by the user.
    setSectionResizeMode(QHeaderView::Fixed);
}

QSize GridIndicator::sizeHint() const {
    return {grid_.IndicatorPartWidth() + grid_.FrozenWidth(), QHeaderView::sizeHint().height()};
}

void GridIndicator::paintSection(QPainter* painter, const QRect& rect, int logicalIndex) const {
    if (rect.isValid()) grid_.PaintIndicatorRow(*painter, rect, logicalIndex);
}

void GridIndicator::mousePressEvent(QMouseEvent* event) {
    // The handler runs before the current cell moves, so it still sees the old row.
    grid_.RaiseMouse(grid_.OnMouseDown, event, viewport());
    const int row = logicalIndexAt(event->position().toPoint());
    if (event->button() == Qt::LeftButton && row >= 0) {
        // Only the row changes and the selected column is kept. Below the last row logicalIndexAt
        // gives -1, and nothing moves.
        const int col = grid_.SelectedIndex();
        if (col >= 0) grid_.setCurrentIndex(grid_.gridModel()->index(row, col));
    }
}

void GridIndicator::mouseReleaseEvent(QMouseEvent* event) { grid_.RaiseMouse(grid_.OnMouseUp, event, viewport()); }

bool GridIndicator::viewportEvent(QEvent* event) {
    if (event->type() != QEvent::ToolTip) return QHeaderView::viewportEvent(event);
    return AnswerHintEvent(event, viewport(),
                        [this](QPoint pos, QRect& cell) { return grid_.FrozenCellHintAt(pos, &cell); });
}

bool AnswerHintEvent(QEvent* event, QWidget* viewport, const std::function<QString(QPoint, QRect&)>& hintAt) {
    const QPoint pos = static_cast<QHelpEvent*>(event)->pos();
    QRect cell;
    QString hint;
    // Qt does not support exceptions leaving an event handler, so a failing callback counts as one
    // without a hint.
    try {
        hint = hintAt(pos, cell);
    } catch (...) {
        hint.clear();
    }
    if (hint.isEmpty()) {
        QToolTip::hideText();
        event->ignore();
        return true;
    }
    // Passing the cell makes Qt hide the hint once the mouse leaves it.
    QToolTip::showText(viewport->mapToGlobal(cell.topLeft()), AsPlainText(hint), viewport, cell);
    return true;
}

GridCornerButton::GridCornerButton(TDAOGrid& grid) : QWidget(&grid), grid_(grid) {
    setObjectName(QStringLiteral("CornerButton"));
}

void GridCornerButton::paintEvent(QPaintEvent* /*event*/) {
    QPainter painter(this);
    grid_.PaintCornerArea(painter, rect());
}

void GridCornerButton::mousePressEvent(QMouseEvent* event) { grid_.CornerAreaPress(event); }

void GridCornerButton::mouseReleaseEvent(QMouseEvent* event) { grid_.CornerAreaRelease(event); }

GridCellDelegate::GridCellDelegate(TDAOGrid& grid, QObject* parent) : QStyledItemDelegate(parent), grid_(grid) {}

void GridCellDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                             const QModelIndex& index) const {
    grid_.PaintDataCell(*painter, option.rect, index.row(), index.column());
}

QSize GridCellDelegate::sizeHint(const QStyleOptionViewItem& /*option*/, const QModelIndex& index) const {
    // A column outside the grid's list gets an invalid size instead of an out-of-range lookup.
    if (index.column() < 0 || index.column() >= grid_.Columns().Count()) return {};
    return {grid_.Columns()[index.column()].Width() + grid_.ColLine(), grid_.DefaultRowHeight()};
}

}  // namespace kavlora
