// TDAOGrid's external edit controls (one per column, shown over the current
// cell) and its in-place editing of values in the data set's rows.
#include <QApplication>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPointer>
#include <QScrollBar>
#include <cmath>
#include <optional>
#include <utility>

#include "Conversions.h"
#include "DAOGrid.h"
#include "DataSet.h"
#include "DisplayFormat.h"
#include "GridHooks.h"
#include "GridInputRules.h"
#include "Messages.h"
#include "QtText.h"

namespace kavlora {

/// Shows a column's EditControl over the current cell while its column is
/// current, hands Up, Down and Enter typed in it to the grid, hides it when
/// it loses the focus, and keeps it over the cell while the grid scrolls.
class EditControlKeeper : public QObject {
public:
    explicit EditControlKeeper(TDAOGrid& grid) : QObject(&grid), grid_(grid) {
        connect(grid.horizontalScrollBar(), &QAbstractSlider::valueChanged, this, [this] { Follow(); });
        connect(grid.verticalScrollBar(), &QAbstractSlider::valueChanged, this, [this] { Follow(); });
    }

    /// Column `col` became current: the control shown so far goes, the column's own comes.
    void ColumnEntered(int col) {
        Hide();
        const TDAOColumn* column = col >= 0 && col < grid_.Columns().Count() ? grid_.Columns().DAOColumn(col) : nullptr;
        QWidget* control = column ? column->EditControl() : nullptr;
        if (!control) return;
        // A control without a parent would be a window of its own; it joins the grid.
        if (!control->parentWidget()) control->setParent(&grid_);
        shown_ = control;
        control->installEventFilter(this);
        QPalette palette = control->palette();
        palette.setColor(QPalette::Base, column->Color());
        palette.setColor(QPalette::Window, column->Color());
        control->setPalette(palette);
        Place();
        control->show();
        control->raise();
        control->setFocus();
        if (auto* edit = qobject_cast<QLineEdit*>(control)) edit->selectAll();
    }

    void Hide() {
        // Cleared first: taking the focus away below comes back here through the filter.
        const QPointer<QWidget> control = std::exchange(shown_, nullptr);
        if (!control) return;
        // A focused control that hides hands the focus on as a Tab would;
        // the grid takes it instead.
        if (control->hasFocus()) grid_.setFocus();
        control->hide();
    }

    /// Keeps the shown control over the current cell.
    void Follow() {
        if (shown_) Place();
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched != shown_.data()) return false;
        if (event->type() == QEvent::FocusOut) {
            if (static_cast<QFocusEvent*>(event)->reason() != Qt::PopupFocusReason) Hide();
            return false;
        }
        if (event->type() != QEvent::KeyPress) return false;
        auto* key = static_cast<QKeyEvent*>(event);
        switch (key->key()) {
        case Qt::Key_Up:
        case Qt::Key_Down:
        case Qt::Key_Return:
        case Qt::Key_Enter:
            Guarded([&] { grid_.HandleKey(key); });
            Follow();
            return true;
        default:
            return false;
        }
    }

private:
    void Place() {
        QWidget* parent = shown_->parentWidget();
        const QModelIndex current = grid_.currentIndex();
        if (!parent || !current.isValid()) return;
        const QRect cell = grid_.visualRect(current).adjusted(0, 0, -grid_.ColLine(), -grid_.RowLine());
        const QPoint at = parent->mapFromGlobal(grid_.viewport()->mapToGlobal(cell.topLeft()));
        shown_->setGeometry(QRect(at, cell.size()));
    }

    TDAOGrid& grid_;
    QPointer<QWidget> shown_;
};

/// The in-place editor over the cell being edited. Enter writes, Esc drops
/// the text; Up, Down, Tab and the page keys write and then move in the grid.
class GridCellEditor : public QLineEdit {
public:
    explicit GridCellEditor(TDAOGrid& grid) : QLineEdit(grid.viewport()), grid_(grid) {
        setObjectName(QStringLiteral("InplaceEditor"));
        setFrame(false);
        hide();
        connect(this, &QLineEdit::textEdited, this, [this](const QString& text) {
            if (groupThousands) Regroup(text);
        });
    }

    int row = -1;
    int col = -1;
    bool groupThousands = false;  ///< "." between thousands while a number is typed

    /// Gives the focus back to the grid and hides; the focus loss is not a post then.
    void Close() {
        closing_ = true;
        grid_.setFocus();  // before hiding, or the focus moves on as a Tab would
        hide();
        closing_ = false;
    }

protected:
    void keyPressEvent(QKeyEvent* event) override {
        Guarded([&] {
            switch (event->key()) {
            case Qt::Key_Escape:
                grid_.CancelEditor();
                return;
            case Qt::Key_Return:
            case Qt::Key_Enter:
                grid_.PostEditor();
                return;
            case Qt::Key_Up:
            case Qt::Key_Down:
            case Qt::Key_Tab:
            case Qt::Key_Backtab:
            case Qt::Key_PageUp:
            case Qt::Key_PageDown:
                if (grid_.PostEditor()) grid_.HandleKey(event);
                return;
            default:
                QLineEdit::keyPressEvent(event);
            }
        });
    }

    void focusOutEvent(QFocusEvent* event) override {
        QLineEdit::focusOutEvent(event);
        if (closing_ || isHidden() || event->reason() == Qt::PopupFocusReason || !GridAlive()) return;
        // Leaving the cell keeps a valid value and drops one that is not.
        Guarded([&] {
            if (!grid_.PostEditor()) grid_.CancelEditor();
        });
    }

private:
    /// False while the grid is being destroyed: its window closes and takes
    /// the focus from the editor after the grid's own parts are gone.
    bool GridAlive() const {
        const QWidget* viewport = parentWidget();
        return qobject_cast<const TDAOGrid*>(viewport ? viewport->parentWidget() : nullptr) != nullptr;
    }

    void Regroup(const QString& text) {
        // The caret stays after the same digit however many dots come or go.
        int kept = 0;
        for (int i = 0; i < cursorPosition() && i < text.size(); ++i)
            if (text[i] != QLatin1Char('.')) ++kept;
        const QString grouped = GroupThousands(text);
        if (grouped == text) return;
        setText(grouped);
        int position = 0;
        while (position < grouped.size() && kept > 0)
            if (grouped[position++] != QLatin1Char('.')) --kept;
        setCursorPosition(position);
    }

    TDAOGrid& grid_;
    bool closing_ = false;
};

namespace {

/// The text the editor starts with: the value of the current row, unformatted.
QString EditText(const DataField& field) {
    if (field.isNull()) return {};
    switch (field.dataType()) {
    case FieldType::Integer:
        return QString::number(field.asInteger());
    case FieldType::Double:
        return FloatText(field.asFloat());
    case FieldType::Date:
        return DateTimeText(field.asDateTime());
    default:
        return ToQString(field.asString());
    }
}

/// The value `text` makes for `field`; nothing when it makes none.
std::optional<FieldValue> ValueFromText(const DataField& field, const QString& text) {
    FieldValue value;
    switch (field.dataType()) {
    case FieldType::Integer:
    case FieldType::Double: {
        QString reduced = ReduceNumericInput(text);
        if (reduced.isEmpty()) return value;  // null
        bool ok = false;
        const double number = reduced.replace(QLatin1Char(','), QLatin1Char('.')).toDouble(&ok);
        if (!ok) return std::nullopt;  // a sign or a comma alone
        if (field.dataType() == FieldType::Double) {
            value.kind = FieldValue::Kind::Double;
            value.number = number;
            return value;
        }
        if (number != std::trunc(number)) return std::nullopt;
        value.kind = FieldValue::Kind::Integer;
        value.integer = static_cast<std::int64_t>(number);
        return value;
    }
    case FieldType::Date: {
        const DateInput input = DateInputText(text);
        if (input.clear) return value;  // null
        const DateValue date = TextToDate(FromQString(input.text));
        if (date == 0) return std::nullopt;
        value.kind = FieldValue::Kind::Date;
        value.number = date;
        return value;
    }
    default: {
        std::string bytes = FromQString(text);
        if (field.size() > 0 && bytes.size() > field.size()) bytes.resize(field.size());
        value.kind = FieldValue::Kind::Text;
        value.text = std::move(bytes);
        return value;
    }
    }
}

}  // namespace

void TDAOGrid::CurrentCellMoved(const QModelIndex& current, const QModelIndex& previous) {
    const bool columnChanged = current.column() != previous.column();
    if (IncSearching() && columnChanged) PlaceIncSearchEdit();
    if (cellEditor_ && !cellEditor_->isHidden() && (current.row() != cellEditor_->row || current.column() != cellEditor_->col))
        Guarded([&] {
            if (!PostEditor()) CancelEditor();
        });
    // With the editor always shown, the cell that becomes current is edited at
    // once, as long as the grid is where the user works.
    const bool focused = hasFocus() || isAncestorOf(QApplication::focusWidget());
    if ((options_ & dgAlwaysShowEditor) && focused && current.isValid() && !EditorShown())
        Guarded([this] { ShowEditor({}); });
    if (!columnChanged) {
        if (editControls_) editControls_->Follow();
        return;
    }
    const TDAOColumn* column = current.isValid() ? columns_.DAOColumn(current.column()) : nullptr;
    if (!editControls_ && column && column->EditControl()) editControls_ = new EditControlKeeper(*this);
    if (editControls_) editControls_->ColumnEntered(current.column());
}

bool TDAOGrid::CanEdit() const { return (options_ & dgEditing) && !readOnly_; }

bool TDAOGrid::CanEditCell() const {
    if (!CanEdit() || !dataSet_ || !dataSet_->active() || dataSet_->isEmpty()) return false;
    const QModelIndex current = currentIndex();
    if (!current.isValid() || current.row() >= dataSet_->rowCount()) return false;
    const TColumn& column = columns_[current.column()];
    return column.Field() && !column.ReadOnly();
}

bool TDAOGrid::EditKey(int key, Qt::KeyboardModifiers modifiers, const QString& text) {
    if (!CanEdit() || (modifiers & (Qt::ControlModifier | Qt::AltModifier))) return false;
    if (key == Qt::Key_F2) {
        ShowEditor();
        return true;
    }
    const bool typing = text.size() == 1 && text.front().isPrint();
    return typing && ShowEditor(text);
}

QLineEdit* TDAOGrid::InplaceEditor() const { return cellEditor_; }

bool TDAOGrid::EditorShown() const { return cellEditor_ && !cellEditor_->isHidden(); }

bool TDAOGrid::ShowEditor(const QString& typed) {
    if (!CanEditCell()) return false;
    const QModelIndex current = currentIndex();
    TColumn& column = columns_[current.column()];
    DataField* field = column.Field();
    bool allowShowEditor = true;
    if (OnShowEditor) OnShowEditor(*this, field, allowShowEditor);
    if (!allowShowEditor) return false;

    if (!cellEditor_) cellEditor_ = new GridCellEditor(*this);
    GridCellEditor& editor = *cellEditor_;
    const TDAOColumn* own = columns_.DAOColumn(current.column());
    const QString editFormat = own ? own->EditFormat() : QString();
    // A mask only for fields that are not numbers; for numbers a "," in the
    // format asks for grouped thousands instead.
    editor.setInputMask(field->isNumeric() ? QString() : editFormat);
    editor.groupThousands = field->isNumeric() && editFormat.contains(QLatin1Char(','));
    editor.row = current.row();
    editor.col = current.column();
    editor.setFont(column.Font());
    QString text = typed.isEmpty() ? EditText(*field) : typed;
    if (editor.groupThousands) text = GroupThousands(text);
    editor.setText(text);
    editor.setAlignment(column.Alignment() & Qt::AlignHorizontal_Mask);
    editor.setGeometry(visualRect(current).adjusted(0, 0, -ColLine(), -RowLine()));
    editor.show();
    editor.setFocus();
    if (typed.isEmpty())
        editor.selectAll();
    else
        editor.end(false);
    return true;
}

bool TDAOGrid::PostEditor() {
    if (!EditorShown()) return true;
    GridCellEditor& editor = *cellEditor_;
    DataField* field = editor.col >= 0 && editor.col < columns_.Count() ? columns_[editor.col].Field() : nullptr;
    if (!field || !dataSet_ || !dataSet_->active() || editor.row >= dataSet_->rowCount()) {
        CancelEditor();  // the row or the field went away meanwhile
        return false;
    }
    const std::optional<FieldValue> value = ValueFromText(*field, editor.text());
    if (!value) {
        GridBeep();
        return false;
    }
    const FieldValue old = dataSet_->valueAt(editor.row, field->index());
    editor.Close();
    dataSet_->setValue(editor.row, field->index(), *value);
    if (OnUpdateField) OnUpdateField(*this, old, field);
    return true;
}

void TDAOGrid::CancelEditor() {
    if (!EditorShown()) return;
    cellEditor_->Close();
}

}  // namespace kavlora
