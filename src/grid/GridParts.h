#pragma once

// The pieces TDAOGrid puts in place of the table view's own: the title
// row, the indicator column, the top-left corner button and the cell
// delegate. Each only hands its drawing and mouse work to the grid.

#include <functional>
#include <QHeaderView>
#include <QStyledItemDelegate>
#include <QWidget>

namespace kavlora {

class TDAOGrid;

/// The title row: titles drawn as 3-D buttons, the strip right of the last
/// column, title hints, and the row's height as the grid computes it.
class GridTitleRow : public QHeaderView {
public:
    explicit GridTitleRow(TDAOGrid& grid);
    QSize sizeHint() const override;

protected:
    void paintSection(QPainter* painter, const QRect& rect, int logicalIndex) const override;
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    bool viewportEvent(QEvent* event) override;

private:
    TDAOGrid& grid_;
};

/// The indicator column (11 pixels): an arrow at the current row; a press
/// makes that row current. Frozen columns are drawn beside it, in its strip,
/// so a press in them only makes the row current too.
class GridIndicator : public QHeaderView {
public:
    explicit GridIndicator(TDAOGrid& grid);
    QSize sizeHint() const override;

protected:
    void paintSection(QPainter* painter, const QRect& rect, int logicalIndex) const override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    /// Hints over the frozen cells drawn in this strip.
    bool viewportEvent(QEvent* event) override;

private:
    TDAOGrid& grid_;
};

/// Answers a tooltip event of `viewport` with a hint placed over its cell:
/// `hintAt` gives the hint at a point of the viewport (empty for none) and
/// sets the cell it belongs to. A hint that cannot be made is not shown.
bool AnswerHintEvent(QEvent* event, QWidget* viewport, const std::function<QString(QPoint, QRect&)>& hintAt);

/// The cell where the title row meets the indicator column.
class GridCornerButton : public QWidget {
public:
    explicit GridCornerButton(TDAOGrid& grid);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    TDAOGrid& grid_;
};

/// Draws each data cell through the grid.
class GridCellDelegate : public QStyledItemDelegate {
public:
    GridCellDelegate(TDAOGrid& grid, QObject* parent);
    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;

private:
    TDAOGrid& grid_;
};

}  // namespace kavlora
