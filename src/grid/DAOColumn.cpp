/*
 * Keeps a grid's columns and tells the grid when one of them changes. A column setter stores its
 * value and reports through Changed, while the collection hands its edits of the list to the
 * grid's ChangeColumns as a callback, together with the index range affected. Unset properties are
 * resolved on reading, from the grid or the bound field. Binding runs through Bind, whose
 * FieldBound hook lets the richer column class pass its display format to the new field.
 */
#include "DAOColumn.h"

#include <algorithm>

#include "DAOGrid.h"
#include "DataSet.h"
#include "QtText.h"

namespace kavlora {

TColumn::TColumn(TDAOGrid& grid) : grid_(&grid) {}

TColumn::~TColumn() = default;

// Searches by address, so a column that is not yet in the collection gets -1.
int TColumn::Index() const {
    const TDAOGridColumns& columns = grid_->Columns();
    for (int i = 0; i < columns.Count(); ++i)
        if (&columns[i] == this) return i;
    return -1;
}

void TColumn::setFieldName(const QString& name) {
    fieldName_ = name;
    BindToGridField();
    Changed(true);
}

// The column only borrows the field pointer, so it has to be bound again when the data set opens
// or closes.
void TColumn::BindToGridField() {
    const DataSet* dataSet = grid_->dataSet();
    Bind(dataSet && dataSet->active() ? dataSet->findField(FromQString(fieldName_)) : nullptr);
}

QString TColumn::TitleCaption() const { return titleCaption_.value_or(fieldName_); }

void TColumn::setTitleCaption(const QString& caption) {
    titleCaption_ = caption;
    Changed(true);  // a wrapped title may change the title row's height
}

void TColumn::setTitleAlignment(Qt::Alignment alignment) {
    titleAlignment_ = alignment;
    Changed(false);
}

TFont TColumn::TitleFont() const { return titleFont_ ? *titleFont_ : grid_->TitleFont(); }

void TColumn::setTitleFont(const TFont& font) {
    titleFont_ = font;
    Changed(true);
}

void TColumn::setTitleColor(const QColor& color) {
    titleColor_ = color;
    Changed(false);
}

int TColumn::Width() const { return width_ ? *width_ : grid_->DefaultColumnWidth(*this); }

void TColumn::setWidth(int width) {
    // A negative width is stored as 0, which still counts as set: after setWidth(-5), Width()
    // returns 0 and not the grid's default.
    width_ = std::max(width, 0);
    Changed(true);
}

Qt::Alignment TColumn::Alignment() const {
    if (alignment_) return *alignment_;
    return field_ ? field_->alignment() : Qt::Alignment(Qt::AlignLeft);
}

void TColumn::setAlignment(Qt::Alignment alignment) {
    alignment_ = alignment;
    Changed(false);
}

TFont TColumn::Font() const { return font_ ? *font_ : grid_->Font(); }

void TColumn::setFont(const TFont& font) {
    font_ = font;
    Changed(true);
}

QColor TColumn::Color() const { return color_ ? *color_ : grid_->Color(); }

void TColumn::setColor(const QColor& color) {
    color_ = color;
    Changed(false);
}

void TColumn::setVisible(bool visible) {
    visible_ = visible;
    Changed(true);
}

// Unset values are copied as unset, so they go on following this column's own grid and field. The
// caption is the exception: it is copied resolved, so a source without one fixes its field name as
// the title here, and a later setFieldName no longer changes it.
void TColumn::Assign(const TColumn& source) {
    if (&source == this) return;
    fieldName_ = source.fieldName_;
    BindToGridField();
    titleAlignment_ = source.titleAlignment_;
    titleFont_ = source.titleFont_;
    titleColor_ = source.titleColor_;
    width_ = source.width_;
    alignment_ = source.alignment_;
    font_ = source.font_;
    color_ = source.color_;
    visible_ = source.visible_;
    readOnly_ = source.readOnly_;
    titleCaption_ = source.TitleCaption();
    Changed(true);
}

void TColumn::Changed(bool layout) const { grid_->ColumnChanged(*this, layout); }

void TColumn::Bind(DataField* field) {
    field_ = field;
    FieldBound();
}

// The footer font is a copy taken now; unlike Font(), it does not follow later changes of the
// grid's font.
TDAOColumn::TDAOColumn(TDAOGrid& grid) : TColumn(grid), footerFont_(grid.Font()) {}

void TDAOColumn::setDisplayFormat(const QString& format) {
    displayFormat_ = format;
    ApplyDisplayFormat();
    Changed(false);
}

void TDAOColumn::ApplyDisplayFormat() const {
    DataField* field = Field();
    if (field && (field->isNumeric() || field->isDateTime())) field->setDisplayFormat(displayFormat_);
}

void TDAOColumn::Assign(const TColumn& source) {
    if (&source == this) return;
    // A plain source has none of these, so the column then keeps its own values.
    if (const auto* own = dynamic_cast<const TDAOColumn*>(&source)) {
        footerValue_ = own->footerValue_;
        footerFont_ = own->footerFont_;
        hint_ = own->hint_;
        allowIncSearch_ = own->allowIncSearch_;
        displayFormat_ = own->displayFormat_;
        footerBevelInner_ = own->footerBevelInner_;
        footerBevelOuter_ = own->footerBevelOuter_;
        footerBevelWidth_ = own->footerBevelWidth_;
        footerBorderWidth_ = own->footerBorderWidth_;
        footerColor_ = own->footerColor_;
        shellExecuteOnDblClick_ = own->shellExecuteOnDblClick_;
    }
    // Binds the field last, which gives it the display format copied above.
    TColumn::Assign(source);
}

TDAOGridColumns::TDAOGridColumns(TDAOGrid& grid) : grid_(grid) {}

TDAOGridColumns::~TDAOGridColumns() = default;

TDAOColumn* TDAOGridColumns::DAOColumn(int index) const { return dynamic_cast<TDAOColumn*>(&(*this)[index]); }

TColumn* TDAOGridColumns::FindByField(const QString& fieldName) const {
    for (const auto& column : items_)
        if (column->FieldName().compare(fieldName, Qt::CaseInsensitive) == 0) return column.get();
    return nullptr;
}

bool TDAOGridColumns::OwnColumnClass() const { return !grid_.DefaultColumns(); }

// The class is chosen when a column is made; existing items keep theirs. Plain new is used because
// std::make_unique cannot reach the protected constructors.
std::unique_ptr<TColumn> TDAOGridColumns::Make() {
    if (OwnColumnClass()) return std::unique_ptr<TColumn>(new TDAOColumn(grid_));
    return std::unique_ptr<TColumn>(new TColumn(grid_));
}

TColumn& TDAOGridColumns::Add() {
    // Must come before Count() is read: with three field columns, the new one goes to index 0, not
    // 3.
    DropFieldColumns();
    auto column = Make();
    TColumn& added = *column;
    const int at = Count();
    grid_.ChangeColumns(ColumnChange::Insert, at, at, 0, [&] { items_.push_back(std::move(column)); });
    return added;
}

void TDAOGridColumns::Delete(int index) {
    if (index < 0 || index >= Count()) return;
    grid_.ChangeColumns(ColumnChange::Remove, index, index, 0,
                        [&] { items_.erase(items_.begin() + index); });
}

void TDAOGridColumns::Clear() {
    // Reset even when the list is already empty, or columns added later would be taken for field
    // columns and dropped.
    fromFields_ = false;
    if (items_.empty()) return;
    grid_.ChangeColumns(ColumnChange::Reset, 0, Count() - 1, 0, [&] { items_.clear(); });
}

// The target is the index after removal: in A B C D, Move(0, 2) takes out A, leaving B C D, and
// inserts it at 2, giving B C A D.
void TDAOGridColumns::Move(int from, int to) {
    if (from < 0 || from >= Count() || to < 0 || to >= Count() || from == to) return;
    grid_.ChangeColumns(ColumnChange::Move, from, from, to, [&] {
        auto column = std::move(items_[static_cast<std::size_t>(from)]);
        items_.erase(items_.begin() + from);
        items_.insert(items_.begin() + to, std::move(column));
    });
}

void TDAOGridColumns::AddForFields() {
    DataSet* dataSet = grid_.dataSet();
    if (!items_.empty() || !dataSet || !dataSet->active() || dataSet->fields().empty()) return;
    std::vector<std::unique_ptr<TColumn>> made;
    for (const auto& field : dataSet->fields()) {
        auto column = Make();
        // Set directly, since setFieldName would report a change to the grid for a column it does
        // not hold yet.
        column->fieldName_ = ToQString(field->fieldName());
        column->Bind(field.get());
        made.push_back(std::move(column));
    }
    // One insert covers the whole batch, 0 to 3 for four fields; the check for empty fields above
    // keeps the range from ending at -1.
    grid_.ChangeColumns(ColumnChange::Insert, 0, static_cast<int>(made.size()) - 1, 0, [&] {
        for (auto& column : made) items_.push_back(std::move(column));
    });
    fromFields_ = true;
}

void TDAOGridColumns::DropFieldColumns() {
    if (fromFields_) Clear();
}

}  // namespace kavlora
