/*
 * Presents the rows of a data set and the columns of the grid as a Qt table model. The model keeps
 * its own row count, which may lag behind the data set's and moves only together with a Qt notice.
 * Rows read in the meantime are announced by catchUp(), which the insert and remove handlers also
 * call so that positions agree. Flags and a depth counter turn down requests for more rows while a
 * change is being announced.
 */
#include "GridModel.h"

#include <algorithm>
#include <exception>

#include "DAOColumn.h"
#include "DataSet.h"
#include "QtText.h"

namespace kavlora {
namespace {

// Dates leave as their bare number, just like doubles, and null as an invalid QVariant.
QVariant RawValue(const FieldValue& value) {
    switch (value.kind) {
    case FieldValue::Kind::Null:
        return {};
    case FieldValue::Kind::Integer:
        return QVariant::fromValue<qlonglong>(value.integer);
    case FieldValue::Kind::Double:
    case FieldValue::Kind::Date:
        return value.number;
    case FieldValue::Kind::Text:
        return ToQString(value.text);
    }
    return {};
}

/// Marks a change of the model in progress, its notices included.
class Changing {
public:
    // A counter instead of a flag, so that the end of a nested change does not release the outer
    // one.
    explicit Changing(int& depth) : depth_(depth) { ++depth_; }
    ~Changing() { --depth_; }
    Changing(const Changing&) = delete;
    Changing& operator=(const Changing&) = delete;

private:
    int& depth_;
};

}  // namespace

// Only a reference to the columns is held, so they must outlive the model.
GridModel::GridModel(const TDAOGridColumns& columns, QObject* parent)
    : QAbstractTableModel(parent), columns_(columns) {}

GridModel::~GridModel() = default;

// Accepts null, which leaves the model without rows. The old connections go first; otherwise the
// former data set would keep changing this model.
void GridModel::setDataSet(DataSet* dataSet) {
    for (const auto& connection : connections_) disconnect(connection);
    connections_.clear();
    dataSet_ = dataSet;
    if (dataSet) {
        connections_ = {
            connect(dataSet, &DataSet::opened, this, [this] { reset(false); }),
            // While closing, the data set still holds its rows: announce none.
            connect(dataSet, &DataSet::closing, this, [this] { reset(true); }),
            connect(dataSet, &DataSet::rowsAboutToBeInserted, this, &GridModel::rowsAboutToBeInserted),
            connect(dataSet, &DataSet::rowsInserted, this, &GridModel::rowsInserted),
            connect(dataSet, &DataSet::rowsAboutToBeRemoved, this, &GridModel::rowsAboutToBeRemoved),
            connect(dataSet, &DataSet::rowsRemoved, this, &GridModel::rowsRemoved),
            connect(dataSet, &DataSet::valueChanged, this, &GridModel::valueChanged),
            // A data set deleted before the grid leaves an empty model.
            connect(dataSet, &QObject::destroyed, this, [this] { setDataSet(nullptr); }),
        };
    }
    reset(false);
}

void GridModel::reset(bool empty) {
    const Changing changing(changing_);
    beginResetModel();
    rows_ = !empty && dataSet_ && dataSet_->active() ? dataSet_->rowCount() : 0;
    // Forgets an announced insert or removal, so its end signal no longer applies pending_ to the
    // fresh count.
    inserting_ = removing_ = false;
    endResetModel();
}

int GridModel::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : rows_; }

int GridModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : columns_.Count();
}

QVariant GridModel::data(const QModelIndex& index, int role) const {
    // rows_ moves only with the notices, so the row is also checked against what the data set
    // holds right now.
    if (!checkIndex(index, CheckIndexOption::IndexIsValid) || !dataSet_ || !dataSet_->active() ||
        index.row() >= dataSet_->rowCount())
        return {};
    const TColumn& column = columns_[index.column()];
    try {
        switch (role) {
        case Qt::DisplayRole:
            if (DataField* field = column.Field()) return dataSet_->displayTextAt(index.row(), field->index());
            return {};
        case Qt::UserRole:
            if (DataField* field = column.Field()) return RawValue(dataSet_->valueAt(index.row(), field->index()));
            return {};
        case Qt::TextAlignmentRole:
            return QVariant::fromValue(column.Alignment() | Qt::AlignVCenter);
        default:
            return {};
        }
    } catch (const std::exception&) {
        return {};  // a row that cannot be read shows nothing
    }
}

QVariant GridModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal || section < 0 || section >= columns_.Count()) return {};
    switch (role) {
    case Qt::DisplayRole:
        return columns_[section].TitleCaption();
    case Qt::TextAlignmentRole:
        return QVariant::fromValue(columns_[section].TitleAlignment());
    default:
        return {};
    }
}

Qt::ItemFlags GridModel::flags(const QModelIndex& index) const {
    if (!index.isValid()) return Qt::NoItemFlags;
    return Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemNeverHasChildren;
}

// Rows the data set already holds but the model has not announced count as more to fetch, even
// when the source is at its end.
bool GridModel::canFetchMore(const QModelIndex& parent) const {
    // Never while rows are coming in: a view or checker that asks for more
    // from inside an insert notice would read a batch into the middle of it.
    return !parent.isValid() && dataSet_ && dataSet_->active() && !fetching_ && !inserting_ &&
           !removing_ && changing_ == 0 && (!dataSet_->allFetched() || dataSet_->rowCount() > rows_);
}

void GridModel::fetchMore(const QModelIndex& parent) {
    if (!canFetchMore(parent)) return;
    // Reads from the source only when nothing is waiting to be announced; otherwise catchUp()
    // alone serves the request.
    if (dataSet_->rowCount() == rows_) {
        fetching_ = true;
        dataSet_->fetchMore(DataSet::kBatch);
        fetching_ = false;
    }
    catchUp();
}

// Announces the rows held beyond rows_: with 64 known and 128 held, rows 64 to 127. It stands back
// during an insert or removal, since Qt's begin and end notices must not interleave.
void GridModel::catchUp() {
    if (!dataSet_ || !dataSet_->active() || inserting_ || removing_) return;
    const int held = dataSet_->rowCount();
    if (held <= rows_) return;
    const Changing changing(changing_);
    beginInsertRows({}, rows_, held - 1);
    rows_ = held;
    endInsertRows();
}

void GridModel::rowsAboutToBeInserted(int first, int last) {
    catchUp();  // rows read earlier come first, so that `first` is in range
    const int count = std::max(last - first + 1, 1);
    // Qt requires the position to lie between 0 and the current row count, where the count itself
    // means appending.
    first = std::clamp(first, 0, rows_);
    pending_ = count;
    inserting_ = true;  // before the notice: its receivers may ask for more rows
    beginInsertRows({}, first, first + count - 1);
}

void GridModel::rowsInserted() {
    // No insert is open here if a reset came between the two signals; the new rows are then simply
    // caught up.
    if (!inserting_) {
        catchUp();
        return;
    }
    // The count must be raised before the end notice, because its receivers ask rowCount() at
    // once.
    rows_ += pending_;
    endInsertRows();
    inserting_ = false;  // only now: the end notice's receivers may ask for more rows too
    catchUp();
}

void GridModel::rowsAboutToBeRemoved(int first, int last) {
    catchUp();
    // A removal wholly outside the announced rows gets no notice; removing_ stays false and
    // rowsRemoved() leaves the count alone.
    if (first < 0 || first >= rows_ || last < first) return;
    // Clipped to the announced rows, so that pending_ never takes off more than the views know.
    last = std::min(last, rows_ - 1);
    pending_ = last - first + 1;
    removing_ = true;
    beginRemoveRows({}, first, last);
}

void GridModel::rowsRemoved() {
    if (removing_) {
        rows_ -= pending_;
        endRemoveRows();
        removing_ = false;
    }
    catchUp();
}

// Reports the whole row, which spares looking up the columns that show the field.
void GridModel::valueChanged(int row, std::size_t /*field*/) {
    if (row < 0 || row >= rows_ || columns_.Count() == 0) return;
    emit dataChanged(index(row, 0), index(row, columns_.Count() - 1));
}

// `apply` makes the actual change to the columns and runs exactly once. It has to run between the
// begin and end calls because columnCount() reads the columns directly.
void GridModel::ChangeColumns(ColumnChange change, int first, int last, int to,
                              const std::function<void()>& apply) {
    const Changing changing(changing_);
    switch (change) {
    case ColumnChange::Insert:
        beginInsertColumns({}, first, last);
        apply();
        endInsertColumns();
        break;
    case ColumnChange::Remove:
        beginRemoveColumns({}, first, last);
        apply();
        endRemoveColumns();
        break;
    case ColumnChange::Move:
    {
        // Qt counts the destination before the move; moving right means "before to + 1".
        const bool moved = first != to && beginMoveColumns({}, first, first, {}, to > first ? to + 1 : to);
        apply();
        // beginMoveColumns() returns false for a move it rejects, and the end call is only allowed
        // after a begin that succeeded.
        if (moved) endMoveColumns();
        break;
    }
    case ColumnChange::Reset:
        beginResetModel();
        apply();
        endResetModel();
        break;
    }
}

void GridModel::columnsChanged() {
    if (columns_.Count() == 0) return;
    emit headerDataChanged(Qt::Horizontal, 0, columns_.Count() - 1);
    // Without rows there is no valid index to report, so only the header is announced.
    if (rows_ > 0) emit dataChanged(index(0, 0), index(rows_ - 1, columns_.Count() - 1));
}

}  // namespace kavlora
