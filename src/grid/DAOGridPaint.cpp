// TDAOGrid's drawing: data cells, titles, the title strip, the indicator and
// the corner button. Nothing here may throw: a cell that cannot be drawn
// stays empty.
#include <QPainter>
#include <QPolygon>
#include <QScrollBar>

#include "DAOGrid.h"
#include "DataSet.h"
#include "GridParts.h"
#include "GridRules.h"

namespace kavlora {
namespace {

/// Restores the painter however the drawing ends.
class PainterState {
public:
    // Save and restore are tied to the object's life, so early returns and exceptions in the
    // drawing methods leave the caller's pen, font and clip as they were.
    explicit PainterState(QPainter& painter) : painter_(painter) { painter_.save(); }
    ~PainterState() { painter_.restore(); }
    // A copy would restore the painter a second time for a single save.
    PainterState(const PainterState&) = delete;
    PainterState& operator=(const PainterState&) = delete;

private:
    QPainter& painter_;
};

// The Inner kinds are one bevel and take 1 pixel from each side; the Button kinds are two nested
// bevels and take 2.
enum class Edge { RaisedInner, SunkenInner, RaisedButton, SunkenButton };

/// One 1-pixel bevel: `topLeft` along the top and left, `bottomRight` along the bottom and right.
void Bevel(QPainter& painter, const QRect& r, const QColor& topLeft, const QColor& bottomRight) {
    // The top and left lines stop one pixel short, so the top right and bottom left corners take
    // the `bottomRight` colour. In a 10 by 10 rectangle at 0,0 the top line runs from 0 to 8 and
    // the right line fills column 9.
    painter.setPen(topLeft);
    painter.drawLine(r.left(), r.top(), r.right() - 1, r.top());
    painter.drawLine(r.left(), r.top(), r.left(), r.bottom() - 1);
    painter.setPen(bottomRight);
    painter.drawLine(r.left(), r.bottom(), r.right(), r.bottom());
    painter.drawLine(r.right(), r.top(), r.right(), r.bottom());
}

/// A 3-D frame inside `r`; returns the area inside it.
QRect DrawEdge(QPainter& painter, const QRect& r, Edge edge) {
    switch (edge) {
    case Edge::RaisedInner:
        Bevel(painter, r, clBtnHighlight, clBtnShadow);
        return r.adjusted(1, 1, -1, -1);
    case Edge::SunkenInner:
        Bevel(painter, r, clBtnShadow, clBtnHighlight);
        return r.adjusted(1, 1, -1, -1);
    case Edge::RaisedButton:
        Bevel(painter, r, cl3DLight, cl3DDkShadow);
        Bevel(painter, r.adjusted(1, 1, -1, -1), clBtnHighlight, clBtnShadow);
        return r.adjusted(2, 2, -2, -2);
    case Edge::SunkenButton:
        Bevel(painter, r, clBtnShadow, clBtnHighlight);
        Bevel(painter, r.adjusted(1, 1, -1, -1), cl3DDkShadow, cl3DLight);
        return r.adjusted(2, 2, -2, -2);
    }
    return r;
}

/// Draws the right and bottom grid lines of a cell in `color` and returns
/// the cell without them.
QRect CellLines(QPainter& painter, QRect cell, int colLine, int rowLine, const QColor& color) {
    // A 100 by 20 cell at 0,0 with both lines of 1 gets lines at x 99 and y 19 and comes back as
    // 99 by 19.
    painter.setPen(color);
    if (colLine > 0) {
        painter.drawLine(cell.right(), cell.top(), cell.right(), cell.bottom());
        cell.setRight(cell.right() - colLine);
    }
    if (rowLine > 0) {
        // The cell has already lost its column line here, so `colLine` is added back to carry the
        // row line into the corner.
        painter.drawLine(cell.left(), cell.bottom(), cell.right() + colLine, cell.bottom());
        cell.setBottom(cell.bottom() - rowLine);
    }
    return cell;
}

}  // namespace

// A cell counts as selected if it is the current one, if it lies in the current row under
// dgRowSelect, or if its row is selected under dgMultiSelect. Even then it is highlighted only
// while the grid has the focus or dgAlwaysShowSelection is set.
bool TDAOGrid::Highlighted(int row, int col) const {
    const QModelIndex current = currentIndex();
    const bool selected = (current.row() == row && ((options_ & dgRowSelect) || current.column() == col)) ||
                          ((options_ & dgMultiSelect) && selectionModel()->isRowSelected(row, {}));
    return selected && (hasFocus() || (options_ & dgAlwaysShowSelection));
}

// Settles the colours first, then takes one of three ways: an icon, the incremental search look,
// or text. The first two return early, so OnDrawColumnCell and the dots apply to text cells only.
// Frozen columns are drawn here as well, called from the indicator strip.
void TDAOGrid::PaintDataCell(QPainter& painter, const QRect& cell, int row, int col) const {
    PainterState state(painter);
    try {
        if (col < 0 || col >= columns_.Count()) return;
        // The lines come before the checks on the data, so a cell without a row to show still has
        // its grid lines.
        const QRect content = CellLines(painter, cell, ColLine(), RowLine(), RowLineColor(color_));
        if (!dataSet_ || !dataSet_->active() || row < 0 || row >= dataSet_->rowCount()) return;
        TColumn& column = columns_[col];
        DataField* field = column.Field();
        const bool highlight = Highlighted(row, col);
        TFont font = column.Font();
        QColor background = column.Color();
        if (highlight) {
            font.setColor(clHighlightText);
            background = clHighlight;
        }

        // The fields read the drawn row while the program decides on colours and while the text is read.
        DataSet::ActiveRow drawn(*dataSet_, row);
        // Called after the highlight colours are set, so the program starts from the colours the
        // cell would have and can replace them.
        if (OnGetCellParams) OnGetCellParams(const_cast<TDAOGrid&>(*this), field, font, background, highlight, col, row);

        if (OnGetIconIndex && !dataSet_->isEmpty()) {
            // An index still negative after the event means no icon, and the cell goes on to its
            // text. An index past the end of the image list leaves just the background, without
            // text.
            int index = -1;
            OnGetIconIndex(const_cast<TDAOGrid&>(*this), column, index);
            if (index >= 0) {
                painter.fillRect(content, background);
                if (index < static_cast<int>(imageList_.size())) {
                    const QPixmap& icon = imageList_[static_cast<std::size_t>(index)];
                    painter.setClipRect(content);
                    painter.drawPixmap(content.x() + (content.width() - icon.width()) / 2,
                                       content.y() + (content.height() - icon.height()) / 2, icon);
                }
                return;
            }
        }
        // The check follows the icon branch, so icon cells look the same during a search.
        if (IncSearchRow(row)) {
            PaintIncSearchCell(painter, content, column, field);
            return;
        }
        // Frozen cells drop the background and text colour chosen so far, including the highlight
        // and the program's own. Other font changes, such as bold, remain.
        if (col < fixedCols_) {
            background = fixedColor_;
            font.setColor(column.Font().color());
        }
        painter.fillRect(content, background);
        painter.setClipRect(content);

        const QString text = field ? field->displayText() : QString();
        const QFontMetrics metrics(font);
        if (defaultDrawing_) {
            painter.setFont(font);
            painter.setPen(font.color());
            const Qt::Alignment horizontal = column.Alignment() & Qt::AlignHorizontal_Mask;
            painter.drawText(content.adjusted(2, 2, -2, 0), int(horizontal | Qt::AlignTop | Qt::TextSingleLine), text);
        }
        // The program draws over the default text, or on the bare background when default drawing
        // is off.
        if (OnDrawColumnCell) OnDrawColumnCell(const_cast<TDAOGrid&>(*this), painter, content, col, column, highlight);
        if (drawingEllipse_ && defaultDrawing_ && field) {
            const QString dots = QStringLiteral("...");
            const auto strip = EllipsisFor(content, metrics.horizontalAdvance(text), metrics.horizontalAdvance(dots));
            if (strip) {
                // The text is already drawn at full length, so the strip is cleared first or the
                // dots would lie on top of letters. Font and pen are set again because the event
                // above had the painter in its hands.
                painter.fillRect(strip->strip, background);
                painter.setFont(font);
                painter.setPen(font.color());
                painter.drawText(QRect(strip->textAt, strip->strip.bottomRight()), Qt::AlignLeft | Qt::AlignTop, dots);
            }
        }
    } catch (...) {
        // A row the data set cannot give is drawn empty.
    }
}

// Draws the frame and background, then the caption. The steps depend on each other: the caption
// must be final before it is measured, and it is aligned by its full width before being shortened.
void TDAOGrid::PaintTitle(QPainter& painter, const QRect& cell, int col) const {
    PainterState state(painter);
    try {
        if (col < 0 || col >= columns_.Count()) return;
        const TColumn& column = columns_[col];
        const QRect framed = CellLines(painter, cell, ColLine(), RowLine(), clBlack);
        // `titleDown_` may be shorter than the column list; a column beyond its end counts as not
        // pressed.
        const bool down = col < static_cast<int>(titleDown_.size()) && titleDown_[static_cast<std::size_t>(col)];
        // A pressed title is sunken even when `ctl3D_` is off.
        QRect inner = down ? DrawEdge(painter, framed, Edge::SunkenInner)
                           : ctl3D_ ? DrawEdge(painter, framed, Edge::RaisedInner) : framed;
        painter.fillRect(inner, column.TitleColor());

        QString text = column.TitleCaption();
        // The event gets the whole cell and the caption before measuring, so a caption changed
        // there is aligned and shortened like the column's own.
        if (OnDrawTitle) OnDrawTitle(col, cell, text);
        // Only the caption moves, as the background is already filled. The frame took 1 pixel, so
        // a shift of 2 reaches 1 pixel past `framed`; the clip below cuts that off and keeps the
        // grid lines intact.
        if (down) inner.translate(2, 2);

        const TFont font = TitleFontOf(column);
        const QFontMetrics metrics(font);
        const QRect textRect = inner.adjusted(1, 1, -1, -1);
        const Qt::Alignment alignment = TitleTextAlignment(text, metrics.horizontalAdvance(text), textRect.width(),
                                                           column.TitleAlignment() & Qt::AlignHorizontal_Mask);
        int flags = int(alignment | Qt::AlignTop);
        // Wrapped captions are never shortened: with `multiCaption_` set, `drawingEllipse_` has no
        // effect on titles.
        if (multiCaption_)
            flags |= Qt::TextWordWrap;
        else if (drawingEllipse_)
            text = ShortenTitle(text, [&](const QString& shown) {
                return metrics.horizontalAdvance(shown) <= textRect.width();
            });
        painter.setClipRect(inner.intersected(framed));
        painter.setFont(font);
        painter.setPen(font.color());
        painter.drawText(textRect, flags, text);
    } catch (...) {
    }
}

void TDAOGrid::PaintTitleStrip(QPainter& painter, const QRect& headerRect) const {
    PainterState state(painter);
    int last = -1;
    for (int i = 0; i < columns_.Count(); ++i)
        if (!isColumnHidden(i)) last = i;
    // With no visible column the strip starts at 0 and fills the whole header.
    const int end = last < 0 ? 0 : titleRow_->sectionViewportPosition(last) + titleRow_->sectionSize(last);
    // right() is the last pixel inside the rectangle. For a header 400 wide at 0, titles ending at
    // 400 leave nothing to draw, and titles ending at 399 leave a strip of one pixel.
    if (end >= headerRect.right() + 1) return;
    const QRect strip(end, headerRect.top(), headerRect.right() + 1 - end, headerRect.height());
    if (!longCaption_) {
        painter.fillRect(strip, color_);
        return;
    }
    painter.fillRect(strip, clBtnFace);
    const QRect inside = CellLines(painter, strip, ColLine(), RowLine(), clBlack);
    // The raised frame needs both grid lines; with either missing the strip stays a flat face.
    if (ColLine() && RowLine()) DrawEdge(painter, inside, Edge::RaisedInner);
}

void TDAOGrid::PaintRowLineTails(QPainter& painter) const {
    // The tails belong to the long title strip: without titles there is none.
    if (!longCaption_ || !(options_ & dgTitles) || !RowLine() || model_->rowCount() == 0) return;
    int last = -1;
    for (int i = 0; i < columns_.Count(); ++i)
        if (!isColumnHidden(i)) last = i;
    const int end = last < 0 ? 0 : columnViewportPosition(last) + columnWidth(last);
    const int right = viewport()->width() - 1;
    if (end > right) return;
    painter.setPen(RowLineColor(color_));
    // rowAt gives -1 where no row lies. At the top that falls back to row 0; at the bottom it
    // means the rows end above the edge, so the last row of the model is used.
    const int first = std::max(rowAt(0), 0);
    int lastRow = rowAt(viewport()->height() - 1);
    if (lastRow < 0) lastRow = model_->rowCount() - 1;
    for (int row = first; row <= lastRow; ++row) {
        // The last pixel of the row, the same height at which CellLines draws the row line, so the
        // tail continues it without a step.
        const int y = rowViewportPosition(row) + rowHeight(row) - 1;
        painter.drawLine(end, y, right, y);
    }
}

void TDAOGrid::PaintIndicator(QPainter& painter, const QRect& cell, int row) const {
    PainterState state(painter);
    try {
        // Without a current cell in the grid, the data set's current row gets the arrow; with no
        // data set either, no row does.
        const bool current = currentIndex().isValid() ? currentIndex().row() == row
                                                      : dataSet_ && dataSet_->currentRow() == row;
        // Asked before anything is drawn: a handler that sets `handled` owns the whole cell, grid
        // lines included.
        if (OnDrawIndicator) {
            bool handled = false;
            OnDrawIndicator(const_cast<TDAOGrid&>(*this), cell, painter, row, current, handled);
            if (handled) return;
        }
        const QRect framed = CellLines(painter, cell, ColLine(), RowLine(), clBlack);
        painter.fillRect(framed, fixedColor_);
        if (ctl3D_) DrawEdge(painter, framed, Edge::RaisedInner);
        if (!current) return;
        // The current-row arrow: a small black triangle pointing right.
        const QPoint centre = framed.center();
        // Around a centre of 6,10 the points are 4,6, then 8,10, then 4,14: five pixels wide and
        // nine high.
        const QPolygon arrow({QPoint(centre.x() - 2, centre.y() - 4), QPoint(centre.x() + 2, centre.y()),
                              QPoint(centre.x() - 2, centre.y() + 4)});
        painter.setPen(clBlack);
        painter.setBrush(clBlack);
        painter.drawPolygon(arrow);
    } catch (...) {
    }
}

void TDAOGrid::PaintCorner(QPainter& painter, const QRect& rect) const {
    PainterState state(painter);
    const QRect framed = CellLines(painter, rect, ColLine(), RowLine(), clBlack);
    // With `runTimePropEditor_` the corner looks like a button and follows `cornerPressed_`,
    // whatever `ctl3D_` says. Otherwise it matches the indicator cells below it.
    if (runTimePropEditor_) {
        painter.fillRect(framed, clBtnFace);
        DrawEdge(painter, framed, cornerPressed_ ? Edge::SunkenButton : Edge::RaisedButton);
        return;
    }
    painter.fillRect(framed, fixedColor_);
    if (ctl3D_) DrawEdge(painter, framed, Edge::RaisedInner);
}

}  // namespace kavlora
