// TDAOGrid's footer band: taken from the bottom of the grid's client area
// (the view's bottom margin), with one static text or a cell under each
// column.
#include <QHeaderView>
#include <QPainter>
#include <QScrollBar>
#include <algorithm>

#include "DAOGrid.h"
#include "FooterRules.h"
#include "GridParts.h"

namespace kavlora {

/// Draws the footer band through the grid; it lies under the rows, above the
/// horizontal scroll bar, from the indicator column to the right edge.
class GridFooterBand : public QWidget {
public:
    explicit GridFooterBand(TDAOGrid& grid) : QWidget(&grid), grid_(grid) {
        setObjectName(QStringLiteral("FooterBand"));
        hide();
    }

protected:
    void paintEvent(QPaintEvent* /*event*/) override {
        QPainter painter(this);
        grid_.PaintFooter(painter, rect());
    }

private:
    TDAOGrid& grid_;
};

namespace {

/// One bevel `width` pixels wide inside `r`; returns the rest (nothing drawn for bvNone).
QRect DrawBevel(QPainter& painter, QRect r, TBevelCut cut, int width) {
    const auto colors = FooterBevelColors(cut);
    if (!colors) return r;
    for (int i = 0; i < width && r.width() > 0 && r.height() > 0; ++i) {
        painter.setPen(colors->topLeft);
        painter.drawLine(r.left(), r.top(), r.right(), r.top());
        painter.drawLine(r.left(), r.top(), r.left(), r.bottom());
        painter.setPen(colors->bottomRight);
        painter.drawLine(r.left() + 1, r.bottom(), r.right(), r.bottom());
        painter.drawLine(r.right(), r.top() + 1, r.right(), r.bottom());
        r.adjust(1, 1, -1, -1);
    }
    return r;
}

/// Fills `r` with `color` and frames it: outer bevel, border in `color`, inner
/// bevel. Returns the area inside the frame.
QRect DrawFooterCell(QPainter& painter, const QRect& r, const FooterFrame& frame, const QColor& color) {
    painter.fillRect(r, color);
    QRect inside = DrawBevel(painter, r, frame.outer, frame.bevelWidth);
    const int border = std::max(frame.borderWidth, 0);
    inside.adjust(border, border, -border, -border);
    return DrawBevel(painter, inside, frame.inner, frame.bevelWidth);
}

}  // namespace

int TDAOGrid::FooterHeight() const {
    if (footerType_ == foNone) return 0;
    int lines = 0;
    for (int i = 0; i < columns_.Count(); ++i)
        if (const TDAOColumn* column = columns_.DAOColumn(i))
            lines = std::max(lines, static_cast<int>(column->FooterValue().size()));
    return FooterBandHeight(DefaultRowHeight(), lines);
}

QWidget* TDAOGrid::FooterBand() const { return footerBand_; }

void TDAOGrid::FooterChanged() {
    if (!footerBand_) {
        if (footerType_ == foNone) return;
        footerBand_ = new GridFooterBand(*this);
        connect(horizontalScrollBar(), &QAbstractSlider::valueChanged, footerBand_, [this] { footerBand_->update(); });
        connect(titleRow_, &QHeaderView::sectionResized, footerBand_, [this] { footerBand_->update(); });
        connect(titleRow_, &QHeaderView::sectionMoved, footerBand_, [this] { footerBand_->update(); });
    }
    const int height = FooterHeight();
    if (height != footerHeight_) {
        footerHeight_ = height;
        updateGeometries();
    }
    footerBand_->update();
}

void TDAOGrid::PlaceFooter() {
    // The view sets its margins for the title row and the indicator on every
    // layout; the band's margin at the bottom is put back after it.
    QMargins margins = viewportMargins();
    if (margins.bottom() != footerHeight_) {
        margins.setBottom(footerHeight_);
        setViewportMargins(margins);
    }
    if (!footerBand_) return;
    footerBand_->setVisible(footerHeight_ > 0);
    if (footerHeight_ == 0) return;
    const QRect rows = viewport()->geometry();
    const int left = contentsRect().left();
    footerBand_->setGeometry(left, rows.bottom() + 1, rows.right() + 1 - left, footerHeight_);
    footerBand_->raise();
    footerBand_->update();
}

void TDAOGrid::PaintFooter(QPainter& painter, const QRect& band) const {
    painter.save();
    const FooterFrame gridFrame{footerBevelOuter_, footerBevelInner_, footerBevelWidth_, footerBorderWidth_};
    if (footerType_ == foStatic) {
        const QRect inside = DrawFooterCell(painter, band, gridFrame, footerColor_);
        painter.setClipRect(inside);
        painter.setFont(footerFont_);
        painter.setPen(footerFont_.color());
        painter.drawText(inside, Qt::AlignLeft | Qt::AlignTop, footerString_);
        painter.restore();
        return;
    }
    painter.fillRect(band, footerColor_);
    const int rowLine = DefaultRowHeight();
    const auto paintCell = [&](int col, const QRect& cell, const QRect& clip) {
        painter.save();
        painter.setClipRect(clip);
        const TDAOColumn* own = columns_.DAOColumn(col);
        const FooterFrame frame = own ? FooterFrame{own->FooterBevelOuter(), own->FooterBevelInner(),
                                                    own->FooterBevelWidth(), own->FooterBorderWidth()}
                                      : gridFrame;
        const QRect inside = DrawFooterCell(painter, cell, frame, own ? own->FooterColor() : footerColor_);
        if (own) {
            painter.setClipRect(inside, Qt::IntersectClip);
            painter.setFont(own->FooterFont());
            painter.setPen(own->FooterFont().color());
            const Qt::Alignment horizontal = columns_[col].Alignment() & Qt::AlignHorizontal_Mask;
            const QStringList& lines = own->FooterValue();
            for (qsizetype i = 0; i < lines.size(); ++i) {
                const QRect lineRect(cell.left() + 3, cell.top() + 3 + static_cast<int>(i) * rowLine,
                                     cell.width() - 6, rowLine);
                painter.drawText(lineRect, int(horizontal | Qt::AlignTop | Qt::TextSingleLine), lines[i]);
            }
        }
        painter.restore();
    };
    // Frozen columns stand in the indicator's strip, left of the rows.
    int frozenLeft = indicator_->x() - footerBand_->x() + IndicatorPartWidth();
    for (int col = 0; col < std::min(fixedCols_, columns_.Count()); ++col) {
        if (!columns_[col].Visible()) continue;
        const QRect cell(frozenLeft, band.top(), columns_[col].Width() + ColLine(), band.height());
        paintCell(col, cell, band);
        frozenLeft = cell.right() + 1;
    }
    // The band starts at the grid's client edge; the scrolled cells at the rows' left.
    const int offset = viewport()->geometry().left() - footerBand_->x();
    const QRect scrolled(offset, band.top(), band.width() - offset, band.height());
    for (int col = 0; col < columns_.Count(); ++col) {
        if (isColumnHidden(col)) continue;
        const QRect cell(offset + columnViewportPosition(col), band.top(), columnWidth(col), band.height());
        if (cell.right() < offset || cell.left() > band.right()) continue;
        paintCell(col, cell, scrolled);
    }
    painter.restore();
}

}  // namespace kavlora
