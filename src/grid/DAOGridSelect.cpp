// The grid's multi-row selection, its pop-up menu and dragging rows out of it.
#include <QApplication>
#include <QContextMenuEvent>
#include <QDrag>
#include <QMenu>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <algorithm>

#include "DAOGrid.h"
#include "Messages.h"

namespace kavlora {

QPixmap RowDragPixmap(bool severalRows) {
    // One sheet with three text lines; several rows show two more sheets behind it.
    constexpr int kSheetWidth = 18;
    constexpr int kSheetHeight = 22;
    constexpr int kOffset = 3;
    const int behind = severalRows ? 2 : 0;
    QPixmap pixmap(kSheetWidth + behind * kOffset, kSheetHeight + behind * kOffset);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    for (int sheet = behind; sheet >= 0; --sheet) {
        const QRect frame((behind - sheet) * kOffset, sheet * kOffset, kSheetWidth - 1, kSheetHeight - 1);
        painter.setPen(clBlack);
        painter.setBrush(clWhite);
        painter.drawRect(frame);
    }
    painter.setPen(clGray);
    const QRect front(behind * kOffset, 0, kSheetWidth - 1, kSheetHeight - 1);
    for (int line = 0; line < 3; ++line) {
        const int y = front.top() + 6 + line * 5;
        painter.drawLine(front.left() + 4, y, front.right() - 4, y);
    }
    return pixmap;
}

QMenu* TDAOGrid::PopupMenu() const { return popupMenu_; }

void TDAOGrid::setPopupMenu(QMenu* menu) { popupMenu_ = menu; }

std::vector<int> TDAOGrid::SelectedRows() const {
    std::vector<int> rows;
    if (!(options_ & dgMultiSelect)) return rows;
    for (const QModelIndex& index : selectionModel()->selectedRows()) rows.push_back(index.row());
    std::sort(rows.begin(), rows.end());
    return rows;
}

std::vector<int> TDAOGrid::DraggedRows() const {
    std::vector<int> rows = SelectedRows();
    if (rows.empty() && currentIndex().isValid()) rows.push_back(currentIndex().row());
    return rows;
}

QItemSelectionModel::SelectionFlags TDAOGrid::selectionCommand(const QModelIndex& index, const QEvent* event) const {
    QItemSelectionModel::SelectionFlags flags = QTableView::selectionCommand(index, event);
    // A multi-row selection is one of rows, whichever cell is current.
    if ((options_ & dgMultiSelect) && flags != QItemSelectionModel::NoUpdate) flags |= QItemSelectionModel::Rows;
    return flags;
}

bool TDAOGrid::PressKeepingSelection(QMouseEvent* event, const QModelIndex& pressed) {
    if (!(options_ & dgMultiSelect) || (event->modifiers() & Qt::ControlModifier)) return false;
    // The menu is for the rows already chosen; the context menu event shows it.
    if (event->button() == Qt::RightButton) return popupMenu_ && SelectedRows().size() >= 2;
    // A press on a chosen row, to drag the rows, must not unchoose the others.
    if (event->button() != Qt::LeftButton || !internalDrag_ || !pressed.isValid() ||
        !selectionModel()->isRowSelected(pressed.row(), {}))
        return false;
    keepingSelection_ = true;
    selectionModel()->setCurrentIndex(pressed, QItemSelectionModel::NoUpdate);
    return true;
}

void TDAOGrid::mouseMoveEvent(QMouseEvent* event) {
    if (dragPending_ && (event->buttons() & Qt::LeftButton) &&
        (event->position().toPoint() - dragStart_).manhattanLength() >= QApplication::startDragDistance()) {
        dragPending_ = false;
        keepingSelection_ = false;
        Guarded([this] { StartRowDrag(); });
        return;
    }
    if (!keepingSelection_) QTableView::mouseMoveEvent(event);
}

void TDAOGrid::StartRowDrag() {
    const std::vector<int> rows = DraggedRows();
    if (rows.empty()) return;
    QByteArray text;
    for (const int row : rows) {
        if (!text.isEmpty()) text += ',';
        text += QByteArray::number(row);
    }
    auto* mime = new QMimeData;
    mime->setData(QString::fromLatin1(kGridRowsMimeType), text);
    // The drag is a child of the grid, so a drop target can ask the grid (its
    // source) for more than the row numbers.
    auto* drag = new QDrag(this);
    drag->setMimeData(mime);
    drag->setPixmap(RowDragPixmap(rows.size() > 1));
    if (OnStartDrag) OnStartDrag(*this, *drag);
    drag->exec(Qt::CopyAction | Qt::MoveAction, Qt::MoveAction);
}

void TDAOGrid::contextMenuEvent(QContextMenuEvent* event) {
    if (!popupMenu_) {
        QTableView::contextMenuEvent(event);
        return;
    }
    popupMenu_->popup(event->globalPos());
    event->accept();
}

}  // namespace kavlora
