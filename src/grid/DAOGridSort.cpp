// TDAOGrid's title buttons and sorting: button states, the title press and
// release, the sort glyph, and sorting the data set by re-running its
// statement with a rewritten ORDER BY clause.
#include <QFile>
#include <QImage>
#include <QMouseEvent>
#include <QPainter>
#include <QScopedValueRollback>
#include <QScrollBar>
#include <algorithm>

#include "DAOGrid.h"
#include "DataSet.h"
#include "GridParts.h"
#include "Messages.h"
#include "QtText.h"
#include "SortStatement.h"
#include "TitleButtonRules.h"

namespace kavlora {
namespace {

constexpr SortGlyph kGlyphs[] = {SortGlyph::Up, SortGlyph::Down, SortGlyph::InvertedUp, SortGlyph::InvertedDown};

/// The glyph with its olive background made transparent.
QPixmap TransparentGlyph(QImage image) {
    image = image.convertToFormat(QImage::Format_ARGB32);
    const QRgb olive = qRgb(128, 128, 0);
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if ((image.pixel(x, y) & 0xFFFFFF) == (olive & 0xFFFFFF)) image.setPixel(x, y, qRgba(0, 0, 0, 0));
    return QPixmap::fromImage(image);
}

/// The grid draws nothing while the data set is re-opened under it (the
/// data set's controls are switched off), and again afterwards however it ends.
class DrawingHeld {
public:
    explicit DrawingHeld(QWidget& widget) : widget_(widget), was_(widget.updatesEnabled()) {
        widget_.setUpdatesEnabled(false);
    }
    ~DrawingHeld() { widget_.setUpdatesEnabled(was_); }
    DrawingHeld(const DrawingHeld&) = delete;
    DrawingHeld& operator=(const DrawingHeld&) = delete;

private:
    QWidget& widget_;
    bool was_;
};

}  // namespace

// ---- glyphs

void TDAOGrid::LoadSortGlyphs() {
    for (const SortGlyph glyph : kGlyphs) {
        const QString path = QStringLiteral(":/kavlora/glyphs/%1.bmp").arg(QLatin1String(SortGlyphName(glyph)));
        if (!QFile::exists(path)) continue;
        const QImage image(path);
        if (!image.isNull()) sortGlyphs_[static_cast<std::size_t>(glyph)] = TransparentGlyph(image);
    }
}

QPixmap TDAOGrid::SortGlyphBitmap(const QString& name) const {
    for (const SortGlyph glyph : kGlyphs)
        if (name == QLatin1String(SortGlyphName(glyph))) return sortGlyphs_[static_cast<std::size_t>(glyph)];
    return {};
}

void TDAOGrid::PaintTitleCell(QPainter& painter, const QRect& cell, int col) const {
    // With BackOrder the row is higher than the titles: they keep their
    // height at its top and the rest is the space above the rows.
    QRect title = cell;
    const int plain = backOrder_ ? TitleHeight() : 0;
    if (backOrder_ && cell.height() > plain) {
        title.setHeight(plain);
        PaintBackOrderSpace(painter, QRect(cell.left(), title.bottom() + 1, cell.width(), cell.height() - plain), true);
    }
    PaintTitle(painter, title, col);
    PaintSortGlyph(painter, title.adjusted(0, 0, -ColLine(), -RowLine()), col);
}

void TDAOGrid::PaintSortGlyph(QPainter& painter, const QRect& framed, int col) const {
    if (titleBtn_ != tbSorted || !dataSet_ || !dataSet_->active() || col < 0 || col >= columns_.Count() ||
        sortFieldName_.isEmpty() || columns_[col].FieldName() != sortFieldName_)
        return;
    const QPixmap& glyph = sortGlyphs_[static_cast<std::size_t>(SortGlyphFor(sortDescending_, pressedTitle_ >= 0))];
    if (glyph.isNull()) return;
    painter.save();
    painter.setClipRect(framed);
    painter.drawPixmap(SortGlyphPos(framed), glyph);
    painter.restore();
}

// ---- title buttons

bool TDAOGrid::TitleButtonDown(int col) const {
    return col >= 0 && col < static_cast<int>(titleDown_.size()) && titleDown_[static_cast<std::size_t>(col)];
}

void TDAOGrid::setTitleButtonDown(int col, bool down) {
    if (!SetTitleButtonState(titleDown_, titleBtn_, col, down)) return;
    titleRow_->viewport()->update();
    corner_->update();  // frozen titles
}

bool TDAOGrid::TitleButtonPress(QMouseEvent* event, int col, QWidget* from) {
    if (titleBtn_ == tbNone || col < 0 || col >= columns_.Count() || event->button() != Qt::LeftButton ||
        !dataSet_ || !dataSet_->active())
        return false;
    pressedTitle_ = col;
    if (titleBtn_ != tbTraceSelect) setTitleButtonDown(col, !TitleButtonDown(col));
    titleRow_->viewport()->update();  // the sort glyph shows pressed
    RaiseMouse(OnTitleMouseDown, event, from);
    return true;
}

void TDAOGrid::TitleReleased(QMouseEvent* event, int col) {
    if (event->button() != Qt::LeftButton || pressedTitle_ < 0) return;
    const int pressed = pressedTitle_;
    if (col == pressed && titleBtn_ == tbSorted && dataSet_ && dataSet_->active() && pressed < columns_.Count()) {
        const QString name = columns_[pressed].FieldName();
        Guarded([&] { setSortFieldName(name); });
    }
    if (titleBtn_ == tbSorted || titleBtn_ == tbDownUp) setTitleButtonDown(pressed, false);
    pressedTitle_ = -1;
    titleRow_->viewport()->update();
    corner_->update();
}

void TDAOGrid::TraceSelect(int col) {
    if (titleBtn_ == tbTraceSelect && !TitleButtonDown(col)) setTitleButtonDown(col, true);
}

// ---- sorting

void TDAOGrid::setSortFieldName(const QString& name) {
    if (!dataSet_ || !dataSet_->active()) {
        sortFieldName_ = name;
        return;
    }
    SortBy(name);
}

void TDAOGrid::AfterDataSetOpened() {
    if (titleBtn_ == tbTraceSelect) TraceSelect(SelectedIndex());
    // Re-applying the sort when the data set opens. It must neither reverse
    // the order nor re-enter itself:
    // - Re-entry: our own sort re-opens the data set, which brings us back
    //   here; `sorting_` is set for the whole of a sort and stops that.
    // - Reversal: a statement that a sort of ours left (or one already naming
    //   the field ascending) is sorted by the field already: the order is
    //   read from it and the data set is left as it opened. A statement of
    //   another order (the program put in a new one) is sorted ascending,
    //   exactly as a first sort would.
    if (titleBtn_ != tbSorted || sorting_ || sortFieldName_.isEmpty()) return;
    auto* query = qobject_cast<QueryDataSet*>(dataSet_.data());
    const DataField* field = query ? query->findField(FromQString(sortFieldName_)) : nullptr;
    if (!field) return;
    const std::string name = FromQString(sortFieldName_);
    const bool text = field->dataType() == FieldType::Text;
    const SortedStatement once = SortStatementBy(query->sql(), name, text);
    if (once.descending || SortStatementBy(once.sql, name, text).sql == query->sql()) {
        sortDescending_ = !once.descending;
        return;
    }
    SortBy(sortFieldName_);
}

bool TDAOGrid::SortBy(const QString& fieldName) {
    // Only a data set defined by a statement can be sorted; the others keep their order.
    auto* query = qobject_cast<QueryDataSet*>(dataSet_.data());
    if (!query || !query->active() || sorting_) return false;
    DataField* field = query->findField(FromQString(fieldName));
    if (!field) return false;

    clearSelection();
    const std::string oldSql = query->sql();
    const SortedStatement sorted =
        SortStatementBy(oldSql, FromQString(fieldName), field->dataType() == FieldType::Text);
    QString parseSql = ToQString(sorted.sql);
    bool allowSort = true;  // the data sets have no calculated fields
    if (OnSort) OnSort(field, ToQString(oldSql), parseSql, allowSort);
    if (!allowSort) return false;

    if (!ReopenWith(*query, FromQString(parseSql))) return false;
    sortFieldName_ = fieldName;
    sortDescending_ = sorted.descending;
    titleRow_->viewport()->update();
    return true;
}

bool TDAOGrid::ReopenWith(QueryDataSet& query, const std::string& sql) {
    const DataSet::Bookmark row = query.bookmark();
    const int col = SelectedIndex();
    const int scrolled = horizontalScrollBar()->value();
    const std::string oldSql = query.sql();
    bool done = true;
    {
        const QScopedValueRollback<bool> sorting(sorting_, true);
        const DrawingHeld held(*this);
        try {
            query.setSql(sql);
            query.open();
        } catch (...) {
            done = false;
            query.setSql(oldSql);
            query.open();  // a failure here is the data set's own and goes to the caller
        }
        // The row at the remembered place, when the result still reaches it
        // (reading no further than that place).
        if (row > 0) {
            query.ensureRow(row);
            query.gotoBookmark(row);
        }
        if (col >= 0 && col < columns_.Count() && !isColumnHidden(col)) MoveToColumn(col);
        horizontalScrollBar()->setValue(scrolled);
    }
    ApplyDisplayFormats();
    return done;
}

}  // namespace kavlora
