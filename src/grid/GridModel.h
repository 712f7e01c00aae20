#pragma once

#include <QAbstractTableModel>
#include <QPointer>
#include <functional>

namespace kavlora {

class DataSet;
class TDAOGridColumns;

/// How the column collection changes (see GridModel::ChangeColumns).
enum class ColumnChange { Insert, Remove, Move, Reset };

/// The grid's columns over the rows a data set has read so far. Rows come
/// in batches when the view asks for more (canFetchMore / fetchMore), never
/// the whole result at once; rows the data set reads on its own (moving far
/// ahead) are taken in by catchUp(). Opening and closing the data set reset
/// the model. Display text is the field's display text; Qt::UserRole holds
/// the raw value (number, text, date as day count, null as invalid).
class GridModel : public QAbstractTableModel {
    Q_OBJECT

public:
    GridModel(const TDAOGridColumns& columns, QObject* parent = nullptr);
    ~GridModel() override;

    /// Shows `dataSet` (null: none). Resets the model.
    void setDataSet(DataSet* dataSet);

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    /// True while the data set has rows it has not read (a failed read ends
    /// the reading until the data set opens again).
    bool canFetchMore(const QModelIndex& parent) const override;
    /// Reads one batch. The data set shows a failure; nothing is thrown.
    void fetchMore(const QModelIndex& parent) override;

    /// Announces rows the data set read outside fetchMore.
    void catchUp();
    /// Runs `apply` (the change to the column collection) between the
    /// model's begin and end notices: columns first..last inserted or
    /// removed, column `first` moved to position `to`, or everything reset.
    void ChangeColumns(ColumnChange change, int first, int last, int to,
                       const std::function<void()>& apply);
    /// Column properties that show changed (captions, alignment, formats).
    void columnsChanged();

private:
    /// `empty`: the data set is closing (it still holds its rows meanwhile).
    void reset(bool empty);
    void rowsAboutToBeInserted(int first, int last);
    void rowsInserted();
    void rowsAboutToBeRemoved(int first, int last);
    void rowsRemoved();
    void valueChanged(int row, std::size_t field);

    const TDAOGridColumns& columns_;
    QPointer<DataSet> dataSet_;
    QList<QMetaObject::Connection> connections_;
    int rows_ = 0;  ///< rows announced to the views
    int pending_ = 0;  ///< rows being inserted or removed
    bool fetching_ = false;
    int changing_ = 0;  ///< model changes in progress (see canFetchMore)
    bool inserting_ = false;
    bool removing_ = false;
};

}  // namespace kavlora
