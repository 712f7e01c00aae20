#pragma once

#include <QObject>
#include <QString>
#include <Qt>
#include <cstdint>
#include <exception>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Database.h"

namespace kavlora {

class DataSet;

/// What a field is, as its source reports it. Names are code page 1254.
struct FieldDef {
    std::string name;
    FieldType type = FieldType::Text;
    unsigned size = 0;  ///< declared width of a text field in characters, else 0
};

/// One column of a data set. Values are read from the data set's active row:
/// the current row, or the row the grid is drawing (DataSet::ActiveRow).
class DataField {
public:
    DataField(DataSet& dataSet, std::size_t index, FieldDef def);

    const std::string& fieldName() const { return def_.name; }
    /// The name as a Qt string, for lookups that ignore case.
    const QString& name() const { return name_; }
    FieldType dataType() const { return def_.type; }
    unsigned size() const { return def_.size; }
    std::size_t index() const { return index_; }
    DataSet& dataSet() const { return *dataSet_; }
    bool isNumeric() const { return def_.type == FieldType::Integer || def_.type == FieldType::Double; }
    bool isDateTime() const { return def_.type == FieldType::Date; }

    /// Display pattern such as ",0.00"; used by numeric and date fields only.
    const QString& displayFormat() const { return displayFormat_; }
    void setDisplayFormat(const QString& format) { displayFormat_ = format; }
    /// Numbers right, everything else left, unless set.
    Qt::Alignment alignment() const;
    void setAlignment(Qt::Alignment alignment) { alignment_ = alignment; }
    /// Width in characters the grid gives a column of this field by default.
    int displayWidth() const;

    /// Values of the active row. Null reads as 0, the empty text or day 0;
    /// reading with no active row reads null.
    bool isNull() const;
    std::int64_t asInteger() const;
    double asFloat() const;
    std::string asString() const;  ///< code page 1254
    DateValue asDateTime() const;
    FieldValue value() const;
    /// The text the grid shows for the active row.
    QString displayText() const;
    /// The text the grid shows for `value` with this field's format.
    QString displayTextOf(const FieldValue& value) const;

private:
    DataSet* dataSet_;
    std::size_t index_;
    FieldDef def_;
    QString name_;
    QString displayFormat_;
    std::optional<Qt::Alignment> alignment_;
};

/// Rows of a source (a query, or rows held in memory) for the grid: opened
/// and closed as a whole, read forward in batches as the grid asks for more
/// (never the whole result at once), with a current row. Rows are 0-based
/// here; recNo() is the 1-based record number of the current row, 0 when
/// there is none. A source that cannot open throws (DatabaseError for a
/// query). A read that fails later keeps the rows that came, ends the reading
/// (allFetched()) and shows the failure once in the standard error box:
/// reading never throws.
class DataSet : public QObject {
    Q_OBJECT

public:
    explicit DataSet(QObject* parent = nullptr);
    ~DataSet() override;

    /// Opens the source and stands on the first row (fetching the first
    /// batch). Emits opened(), then afterScroll() when there is a row; a
    /// failing read of the first batch is shown after these.
    void open();
    /// Emits closing() first. Drops the rows and the fields. Never throws.
    void close();
    bool active() const { return active_; }

    const std::vector<std::unique_ptr<DataField>>& fields() const { return fields_; }
    DataField* findField(const std::string& name) const;  ///< ignores case; null when unknown
    /// Throws std::out_of_range with the name when unknown.
    DataField& fieldByName(const std::string& name) const;

    /// Rows read so far (the record count as the grid knows it).
    int rowCount() const { return static_cast<int>(rows_.size()); }
    bool allFetched() const { return !active_ || exhausted_; }
    /// Reads up to `count` further rows; returns how many came.
    int fetchMore(int count);
    /// Reads rows until `row` is read or the source ends.
    void ensureRow(int row);
    /// Reads every row that is left.
    void fetchAll();
    static constexpr int kBatch = 64;

    /// Current row, -1 when the data set is closed or empty.
    int currentRow() const { return current_; }
    int recNo() const { return current_ + 1; }
    bool isEmpty() const { return rows_.empty(); }
    bool eof() const { return atEof_; }
    /// Moves the current row (reading further rows as needed); emits
    /// afterScroll() when the row changes. A row past the end stops on the
    /// last row and sets eof().
    void moveTo(int row);
    void first();
    void last();
    void next();

    /// The value of `field` in `row`, without moving.
    FieldValue valueAt(int row, std::size_t field) const;
    QString displayTextAt(int row, std::size_t field) const;

    /// Makes `row` the row fields read while it lives (the grid sets the row
    /// it draws); the current row does not change.
    class ActiveRow {
    public:
        ActiveRow(DataSet& dataSet, int row);
        ~ActiveRow();
        ActiveRow(const ActiveRow&) = delete;
        ActiveRow& operator=(const ActiveRow&) = delete;

    private:
        DataSet& dataSet_;
        std::optional<int> previous_;
    };
    /// The row fields read: the drawn row inside ActiveRow, else the current one.
    int activeRow() const { return drawn_ ? *drawn_ : current_; }

    /// Finds the first row from the start whose `field` display text equals
    /// `text` (or starts with it when `partial`), ignoring case when asked;
    /// moves there and returns true, or stays and returns false.
    bool locate(const std::string& field, const QString& text, bool caseInsensitive, bool partial);

    /// A row kept for later; rows keep their position until the data set
    /// re-opens or a row is inserted or deleted before them.
    using Bookmark = int;
    Bookmark bookmark() const { return current_; }
    bool bookmarkValid(Bookmark mark) const { return active_ && mark >= 0 && mark < rowCount(); }
    void gotoBookmark(Bookmark mark);

    /// Changes held rows in memory only (the grid's own append, insert,
    /// delete and edit; nothing is written to the source).
    void insertRow(int row);  ///< an empty row at `row` (rowCount() appends), made current
    void deleteRow(int row);
    void setValue(int row, std::size_t field, const FieldValue& value);

signals:
    void opened();
    void closing();
    /// The current row changed (also the first row after opening).
    void afterScroll();
    void rowsAboutToBeInserted(int first, int last);
    void rowsInserted();
    void rowsAboutToBeRemoved(int first, int last);
    void rowsRemoved();
    void valueChanged(int row, std::size_t field);

protected:
    /// Opens the source and reports its fields.
    virtual std::vector<FieldDef> openSource() = 0;
    /// Next row of the source in `values` (one per field), or false at its end.
    virtual bool fetchRow(std::vector<FieldValue>& values) = 0;
    /// Never throws.
    virtual void closeSource() = 0;

private:
    void setCurrent(int row);
    /// Reads up to `count` further rows and returns how many came; a failure
    /// of the source ends the reading and is handed back in `failure`.
    int readRows(int count, std::exception_ptr& failure);

    bool active_ = false;
    bool exhausted_ = false;
    bool fetching_ = false;
    bool atEof_ = true;
    int current_ = -1;
    std::optional<int> drawn_;
    std::vector<std::unique_ptr<DataField>> fields_;
    /// Each row packed into one string (a few dozen bytes for a short row).
    std::vector<std::string> rows_;
};

/// A data set over a select of the store layer: the statement text and its
/// ":NAME" parameters are the query's own.
class QueryDataSet : public DataSet {
    Q_OBJECT

public:
    QueryDataSet(Database& database, Transaction& transaction, QObject* parent = nullptr);

    /// Closes the data set and replaces the statement.
    void setSql(const std::string& sql);
    const std::string& sql() const { return query_.sql(); }
    Param& paramByName(const std::string& name) { return query_.paramByName(name); }
    Param& param(std::size_t index) { return query_.param(index); }

protected:
    std::vector<FieldDef> openSource() override;
    bool fetchRow(std::vector<FieldValue>& values) override;
    void closeSource() override;

private:
    Query query_;
    bool taken_ = false;  ///< the query stands on a row already read
};

/// Rows given in memory (tests of the grid, small lists).
class MemoryDataSet : public DataSet {
    Q_OBJECT

public:
    MemoryDataSet(std::vector<FieldDef> fields, std::vector<std::vector<FieldValue>> rows,
                  QObject* parent = nullptr);

protected:
    std::vector<FieldDef> openSource() override;
    bool fetchRow(std::vector<FieldValue>& values) override;
    void closeSource() override {}

private:
    std::vector<FieldDef> fields_;
    std::vector<std::vector<FieldValue>> rows_;
    std::size_t next_ = 0;
};

}  // namespace kavlora
