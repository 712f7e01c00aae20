// TDAOGrid's incremental search: the floating field over the current
// column's title, the search at each change of its text, and the colours of
// the current row while it is shown.
#include <QKeyEvent>
#include <QLineEdit>
#include <QPainter>

#include "DAOGrid.h"
#include "DataSet.h"
#include "GridHooks.h"
#include "GridInputRules.h"
#include "GridParts.h"
#include "GridRules.h"
#include "Messages.h"

namespace kavlora {

/// The search field. It keeps the keys that edit its text (Left, Right, Home,
/// End, Backspace and the characters it accepts) and ends the search on Enter
/// and Esc; every other key goes to the grid's key handling first, so that
/// Up, Down, Page Up and Page Down move the grid's current row.
class IncSearchEdit : public QLineEdit {
public:
    explicit IncSearchEdit(TDAOGrid& grid) : QLineEdit(&grid), grid_(grid) {
        setObjectName(QStringLiteral("IncSearchEdit"));
        hide();
        connect(this, &QLineEdit::textChanged, this, [this](const QString& text) {
            if (!quiet_) Guarded([&] { grid_.IncSearchTextChanged(text); });
        });
    }

    /// Empties the field without searching.
    void Reset() {
        quiet_ = true;
        clear();
        quiet_ = false;
    }

protected:
    void keyPressEvent(QKeyEvent* event) override {
        Guarded([&] { HandleKey(event); });
    }

private:
    void HandleKey(QKeyEvent* event) {
        const int key = event->key();
        switch (key) {
        case Qt::Key_Escape:
            grid_.EndIncSearch(false);
            return;
        case Qt::Key_Return:
        case Qt::Key_Enter:
            grid_.EndIncSearch(true);
            return;
        case Qt::Key_Left:
        case Qt::Key_Right:
        case Qt::Key_Home:
        case Qt::Key_End:
        case Qt::Key_Backspace:
            QLineEdit::keyPressEvent(event);
            return;
        default:
            break;
        }
        const QString text = event->text();
        const bool typing = !(event->modifiers() & (Qt::ControlModifier | Qt::AltModifier)) && text.size() == 1 &&
                            text.front().isPrint();
        if (typing) {
            if (grid_.IncSearchAccepts(text))
                QLineEdit::keyPressEvent(event);
            else
                GridBeep();  // the text stays as it was
            return;
        }
        grid_.HandleKey(event);
        if (!isVisible()) return;  // the grid's key ended the search
        if (key == Qt::Key_Up || key == Qt::Key_Down)
            selectAll();
        else
            QLineEdit::keyPressEvent(event);
    }

    TDAOGrid& grid_;
    bool quiet_ = false;
};

bool TDAOGrid::IncSearching() const { return incSearchEdit_ && !incSearchEdit_->isHidden(); }

QLineEdit* TDAOGrid::IncSearchEditor() const { return incSearchEdit_; }

void TDAOGrid::StartIncSearch(const QString& typed) {
    if (!CanStartIncSearch()) {
        GridBeep();
        return;
    }
    // Created once and kept: a child of the grid, so that it lies in the
    // grid's coordinates and goes with it.
    if (!incSearchEdit_) incSearchEdit_ = new IncSearchEdit(*this);
    if (!IncSearching()) {
        incSearchStart_ = dataSet_->bookmark();
        selectionModel()->clearSelection();
        incSearchEdit_->Reset();
        PlaceIncSearchEdit();
        incSearchEdit_->show();
        incSearchEdit_->raise();
        incSearchEdit_->setFocus();
        viewport()->update();
        if (OnShowIncEditor) OnShowIncEditor(*this);
    }
    if (typed.isEmpty()) return;
    if (IncSearchAccepts(typed))
        incSearchEdit_->insert(typed);
    else
        GridBeep();
}

void TDAOGrid::PlaceIncSearchEdit() {
    const int col = SelectedIndex();
    if (!incSearchEdit_ || col < 0) return;
    incSearchEdit_->setFont(font());
    // Over the title cell of the current column, as wide as the column.
    const int x = titleRow_->x() + titleRow_->sectionViewportPosition(col);
    incSearchEdit_->setGeometry(x, titleRow_->y(), columnWidth(col), incSearchEdit_->sizeHint().height());
}

void TDAOGrid::EndIncSearch(bool keepRow) {
    if (!IncSearching()) return;
    if (!keepRow && dataSet_ && dataSet_->active()) {
        dataSet_->gotoBookmark(incSearchStart_);
        FollowDataSet();
    }
    // The focus goes back first: a focused field that hides hands the focus
    // on as a Tab would, and Tab moves the grid's current cell.
    setFocus();
    incSearchEdit_->hide();
    viewport()->update();
    if (OnHideIncEditor) OnHideIncEditor(*this);
}

bool TDAOGrid::IncSearchAccepts(const QString& text) const {
    const int col = SelectedIndex();
    const DataField* field = col >= 0 ? columns_[col].Field() : nullptr;
    if (!field) return false;
    const InputKind kind = field->isNumeric() ? InputKind::Number
                           : field->isDateTime() ? InputKind::Date
                                                 : InputKind::Text;
    for (const QChar c : text)
        if (!SearchFieldAccepts(kind, c)) return false;
    return true;
}

void TDAOGrid::IncSearchTextChanged(const QString& text) {
    const int col = SelectedIndex();
    DataField* field = col >= 0 ? columns_[col].Field() : nullptr;
    if (!field || !dataSet_ || !dataSet_->active()) {
        GridBeep();
        return;
    }
    if (OnIncSearch) {
        bool moveCaretBack = false;
        OnIncSearch(*this, field, text, moveCaretBack);
        if (moveCaretBack) incSearchEdit_->cursorBackward(false);
        return;
    }
    if (text.isEmpty()) return;  // nothing to look for: the row stays
    // Our data sets have no lookup fields, so every field is searched in the
    // grid's own data set.
    QString wanted = text;
    if (field->dataType() != FieldType::Text)
        wanted = SearchTextOver(field->displayText(), text, columns_[col].Alignment() & Qt::AlignRight);
    if (!dataSet_->locate(field->fieldName(), wanted, true, true)) GridBeep();
}

bool TDAOGrid::IncSearchRow(int row) const { return IncSearching() && row == currentIndex().row(); }

void TDAOGrid::PaintIncSearchCell(QPainter& painter, const QRect& content, TColumn& column, DataField* field) const {
    auto& self = const_cast<TDAOGrid&>(*this);
    if (OnGetDefaultDrawCell && !OnGetDefaultDrawCell(self, content, column)) return;
    painter.fillRect(content, incSearchLineColor_);
    painter.setClipRect(content);
    const TFont font = column.Font();
    const QFontMetrics metrics(font);
    const QRect textRect = content.adjusted(2, 2, -2, 0);
    QString text = field ? field->displayText() : QString();
    if (drawingEllipse_)
        text = ShortenTitle(text, [&](const QString& shown) { return metrics.horizontalAdvance(shown) <= textRect.width(); });
    const Qt::Alignment alignment = TitleTextAlignment(text, metrics.horizontalAdvance(text), textRect.width(),
                                                       column.Alignment() & Qt::AlignHorizontal_Mask);
    painter.setFont(font);
    painter.setPen(incSearchLineFontColor_);
    painter.drawText(textRect, int(alignment | Qt::AlignTop | Qt::TextSingleLine), text);
}

}  // namespace kavlora
