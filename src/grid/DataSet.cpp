/*
 * Holds the fetched rows of a data set in memory, each packed into one string, and hands them out
 * as typed values or display text. Opening takes the field list from openSource(), then rows
 * arrive in batches through fetchRow(), which either a query or a table in memory supplies. Moving
 * to a row not yet read pulls further batches first, so a long result is read only as far as it is
 * needed. Views follow along through signals sent around each insertion and removal, and
 * afterScroll tells of a new current row. Edits change the packed rows only and are not passed
 * back to the source.
 */
#include "DataSet.h"

#include <cstring>
#include <exception>
#include <stdexcept>

#include "DisplayFormat.h"
#include "Messages.h"
#include "QtText.h"

namespace kavlora {

namespace {

// A row is packed as one tag byte per field followed by its value: 8 bytes
// for numbers and dates, a 4-byte length and the bytes for text.
enum Tag : char { kNull, kInteger, kDouble, kText, kDate };

// Copied bytewise because values in a packed row follow one another without padding, so a number
// may start at an unaligned address.
template <typename T>
void PutRaw(std::string& out, T value) {
    char bytes[sizeof(T)];
    std::memcpy(bytes, &value, sizeof(T));
    out.append(bytes, sizeof(T));
}

// `at` must stand on a value that PutRaw wrote with the same type; it is left just behind that
// value, ready for the next read.
template <typename T>
T GetRaw(const std::string& in, std::size_t& at) {
    T value;
    std::memcpy(&value, in.data() + at, sizeof(T));
    at += sizeof(T);
    return value;
}

// A null is its tag alone. A row of null, integer 7 and text "abc" takes 1 + 9 + 8 = 18 bytes. No
// field offsets are stored, so a field is found by stepping over those before it.
void Pack(std::string& out, const FieldValue& value) {
    switch (value.kind) {
        case FieldValue::Kind::Null: out.push_back(kNull); break;
        case FieldValue::Kind::Integer: out.push_back(kInteger); PutRaw(out, value.integer); break;
        case FieldValue::Kind::Double: out.push_back(kDouble); PutRaw(out, value.number); break;
        case FieldValue::Kind::Date: out.push_back(kDate); PutRaw(out, value.number); break;
        case FieldValue::Kind::Text:
            out.push_back(kText);
            PutRaw(out, static_cast<std::uint32_t>(value.text.size()));
            out += value.text;
            break;
    }
}

std::string PackRow(const std::vector<FieldValue>& values) {
    std::string row;
    for (const FieldValue& value : values) Pack(row, value);
    return row;
}

/// Steps over one packed value; when `into` is given, reads it.
void Unpack(const std::string& row, std::size_t& at, FieldValue* into) {
    const char tag = row[at++];
    switch (tag) {
        case kInteger: {
            const auto value = GetRaw<std::int64_t>(row, at);
            if (into) into->kind = FieldValue::Kind::Integer, into->integer = value;
            break;
        }
        case kDouble:
        case kDate: {
            const auto value = GetRaw<double>(row, at);
            if (into) {
                into->kind = tag == kDouble ? FieldValue::Kind::Double : FieldValue::Kind::Date;
                into->number = value;
            }
            break;
        }
        case kText: {
            const auto length = GetRaw<std::uint32_t>(row, at);
            // The text is taken before `at` moves on, since `at` still marks its first byte here.
            if (into) into->kind = FieldValue::Kind::Text, into->text.assign(row, at, length);
            at += length;
            break;
        }
        default: break;
    }
}

// `fieldCount` must be the number of values the row was packed with, because the string itself
// carries no count.
std::vector<FieldValue> UnpackRow(const std::string& row, std::size_t fieldCount) {
    std::vector<FieldValue> values(fieldCount);
    std::size_t at = 0;
    for (FieldValue& value : values) Unpack(row, at, &value);
    return values;
}

/// A read that failed reaches the user as any failure does: through the guard.
void ShowReadFailure(const std::exception_ptr& failure) {
    Guarded([&failure] { std::rethrow_exception(failure); });
}

}  // namespace

// --- DataField -------------------------------------------------------------

DataField::DataField(DataSet& dataSet, std::size_t index, FieldDef def)
    : dataSet_(&dataSet), index_(index), def_(std::move(def)), name_(ToQString(def_.name)) {}

Qt::Alignment DataField::alignment() const {
    // An alignment set on the field wins over the one its type suggests.
    if (alignment_) return *alignment_;
    return isNumeric() ? Qt::AlignRight : Qt::AlignLeft;
}

int DataField::displayWidth() const {
    switch (def_.type) {
        case FieldType::Text: return static_cast<int>(def_.size);
        case FieldType::Date: return 18;
        default: return 10;
    }
}

FieldValue DataField::value() const {
    const int row = dataSet_->activeRow();
    // Without a row to read, the field gives an empty value, which the conversions below turn into
    // 0 or empty text.
    if (row < 0) return {};
    return dataSet_->valueAt(row, index_);
}

bool DataField::isNull() const { return value().kind == FieldValue::Kind::Null; }

std::int64_t DataField::asInteger() const {
    const FieldValue v = value();
    switch (v.kind) {
        case FieldValue::Kind::Integer: return v.integer;
        case FieldValue::Kind::Double:
        // The cast drops the fraction: 2.9 gives 2 and -2.9 gives -2.
        case FieldValue::Kind::Date: return static_cast<std::int64_t>(v.number);
        // Text must be a whole number apart from outer blanks: " 12 " gives 12, while "12a" and
        // "1.5" give 0.
        case FieldValue::Kind::Text: return ToQString(v.text).trimmed().toLongLong();
        default: return 0;
    }
}

double DataField::asFloat() const {
    const FieldValue v = value();
    switch (v.kind) {
        case FieldValue::Kind::Integer: return static_cast<double>(v.integer);
        case FieldValue::Kind::Double:
        case FieldValue::Kind::Date: return v.number;
        // A decimal comma is accepted as well as a point, so "1,5" gives 1.5.
        case FieldValue::Kind::Text: return ToQString(v.text).trimmed().replace(QLatin1Char(','), QLatin1Char('.')).toDouble();
        default: return 0;
    }
}

DateValue DataField::asDateTime() const {
    const FieldValue v = value();
    return v.kind == FieldValue::Kind::Null ? 0 : asFloat();
}

std::string DataField::asString() const {
    const FieldValue v = value();
    // Stored text is returned byte for byte; other kinds come out as displayed, so a display
    // format changes this result too.
    if (v.kind == FieldValue::Kind::Text) return v.text;
    return FromQString(displayTextOf(v));
}

QString DataField::displayText() const { return displayTextOf(value()); }

QString DataField::displayTextOf(const FieldValue& v) const {
    switch (v.kind) {
        case FieldValue::Kind::Null: return {};
        case FieldValue::Kind::Text: return ToQString(v.text);
        // Dates go through the formatter even when no format is set, unlike the numbers below.
        case FieldValue::Kind::Date: return FormatDateTime(displayFormat_, v.number);
        case FieldValue::Kind::Integer:
            return displayFormat_.isEmpty() ? QString::number(v.integer)
                                            : FormatFloat(displayFormat_, static_cast<double>(v.integer));
        case FieldValue::Kind::Double:
            return displayFormat_.isEmpty() ? FloatText(v.number) : FormatFloat(displayFormat_, v.number);
    }
    return {};
}

// --- DataSet ---------------------------------------------------------------

DataSet::DataSet(QObject* parent) : QObject(parent) {}

DataSet::~DataSet() = default;

void DataSet::open() {
    if (active_) return;
    // Asked before any member changes, so a source that throws here leaves the data set closed.
    std::vector<FieldDef> defs = openSource();
    fields_.clear();
    for (std::size_t i = 0; i < defs.size(); ++i)
        fields_.push_back(std::make_unique<DataField>(*this, i, std::move(defs[i])));
    rows_.clear();
    exhausted_ = false;
    active_ = true;
    // No row is current yet, which makes setCurrent(0) below a real move that sends afterScroll.
    current_ = -1;
    std::exception_ptr failure;
    readRows(kBatch, failure);
    atEof_ = rows_.empty();
    // Sent when the fields and the first batch are in place but before a row is current.
    emit opened();
    if (!rows_.empty()) setCurrent(0);
    // Told once the data set stands on the rows that came, not half-open.
    if (failure) ShowReadFailure(failure);
}

void DataSet::close() {
    if (!active_) return;
    // Sent while the rows and fields still exist, so listeners can read them one last time.
    emit closing();
    active_ = false;
    closeSource();
    rows_.clear();
    rows_.shrink_to_fit();
    // Field pointers handed out by findField() end here; they must be looked up again after the
    // next open().
    fields_.clear();
    current_ = -1;
    drawn_.reset();
    atEof_ = true;
}

// Case is ignored, and the first of several fields with the same name is found. A closed data set
// has no fields, so the result is null.
DataField* DataSet::findField(const std::string& name) const {
    const QString wanted = ToQString(name);
    for (const auto& field : fields_)
        if (field->name().compare(wanted, Qt::CaseInsensitive) == 0) return field.get();
    return nullptr;
}

DataField& DataSet::fieldByName(const std::string& name) const {
    DataField* field = findField(name);
    if (!field) throw std::out_of_range("Field '" + name + "' not found");
    return *field;
}

// Returns the number of rows added, even when the source failed partway; the failure is shown once
// those rows are in. The reading loops take 0 as their end.
int DataSet::fetchMore(int count) {
    std::exception_ptr failure;
    const int read = readRows(count, failure);
    if (failure) ShowReadFailure(failure);
    return read;
}

// Collects the whole batch before announcing it, because the signal needs the exact range: with
// 100 rows held and 30 read, it names 100 to 129. A failure is handed back instead of thrown, so
// the caller can finish its own state before showing it.
int DataSet::readRows(int count, std::exception_ptr& failure) {
    // A view asking for more while it hears of the last batch gets nothing:
    // the rows would otherwise land before the batch being announced.
    if (allFetched() || count <= 0 || fetching_) return 0;
    fetching_ = true;
    // Clears the flag on every way out, including an exception from a listener; left set, it would
    // block all further reading.
    struct Done {
        bool& flag;
        ~Done() { flag = false; }
    } done{fetching_};
    std::vector<std::string> batch;
    std::vector<FieldValue> values;
    try {
        while (static_cast<int>(batch.size()) < count) {
            if (!fetchRow(values)) {
                exhausted_ = true;
                break;
            }
            // Gives each packed row exactly one value per field, which valueAt() and UnpackRow()
            // count on.
            values.resize(fields_.size());
            batch.push_back(PackRow(values));
        }
    } catch (...) {
        // A source that fails gives nothing more; what came is kept.
        exhausted_ = true;
        failure = std::current_exception();
    }
    if (batch.empty()) return 0;
    const int first = rowCount();
    emit rowsAboutToBeInserted(first, first + static_cast<int>(batch.size()) - 1);
    rows_.insert(rows_.end(), std::make_move_iterator(batch.begin()), std::make_move_iterator(batch.end()));
    emit rowsInserted();
    return static_cast<int>(batch.size());
}

void DataSet::ensureRow(int row) {
    // Ends when the row is there or a read adds nothing, so the caller must still compare the row
    // with rowCount().
    while (row >= rowCount() && fetchMore(kBatch) > 0) {
    }
}

void DataSet::setCurrent(int row) {
    // Staying on the same row sends no signal. Callers that put another row at the same number set
    // current_ to -1 first.
    if (row == current_) return;
    current_ = row;
    emit afterScroll();
}

// A row outside the range lands on the nearest one. With five rows in all, moveTo(5) sets atEof_
// and stands on row 4, which is how next() on the last row reports the end.
void DataSet::moveTo(int row) {
    if (!active_) return;
    ensureRow(row);
    if (rows_.empty()) {
        atEof_ = true;
        return;
    }
    // Set before setCurrent(), so listeners of afterScroll already see the new state.
    atEof_ = row >= rowCount();
    setCurrent(std::clamp(row, 0, rowCount() - 1));
}

void DataSet::first() { moveTo(0); }

void DataSet::fetchAll() {
    // Larger batches mean fewer pairs of insertion signals for the views.
    while (fetchMore(kBatch * 16) > 0) {
    }
}

void DataSet::last() {
    if (!active_) return;
    fetchAll();
    // Stands on the last row with atEof_ false. With no rows this is moveTo(-1), which only sets
    // atEof_.
    moveTo(rowCount() - 1);
}

void DataSet::next() { moveTo(current_ + 1); }


FieldValue DataSet::valueAt(int row, std::size_t field) const {
    if (row < 0 || row >= rowCount() || field >= fields_.size()) return {};
    const std::string& packed = rows_[static_cast<std::size_t>(row)];
    std::size_t at = 0;
    // Earlier fields are stepped over without building their values; reading field 3 passes 0, 1
    // and 2.
    for (std::size_t i = 0; i < field; ++i) Unpack(packed, at, nullptr);
    FieldValue value;
    Unpack(packed, at, &value);
    return value;
}

QString DataSet::displayTextAt(int row, std::size_t field) const {
    if (field >= fields_.size()) return {};
    return fields_[field]->displayTextOf(valueAt(row, field));
}

// Sets drawn_ for the lifetime of this object and then restores the earlier value, so these can be
// nested. The current row stays put and no afterScroll is sent.
DataSet::ActiveRow::ActiveRow(DataSet& dataSet, int row) : dataSet_(dataSet), previous_(dataSet.drawn_) {
    dataSet_.drawn_ = row;
}

DataSet::ActiveRow::~ActiveRow() { dataSet_.drawn_ = previous_; }

// Compares the displayed text, so a field's display format matters. Rows are fetched as the search
// goes; without a match it reads all the source gives and leaves the current row alone.
bool DataSet::locate(const std::string& field, const QString& text, bool caseInsensitive, bool partial) {
    DataField* target = findField(field);
    if (!target || !active_) return false;
    const Qt::CaseSensitivity sensitivity = caseInsensitive ? Qt::CaseInsensitive : Qt::CaseSensitive;
    for (int row = 0;; ++row) {
        ensureRow(row);
        if (row >= rowCount()) return false;
        const QString shown = displayTextAt(row, target->index());
        if (partial ? shown.startsWith(text, sensitivity) : shown.compare(text, sensitivity) == 0) {
            moveTo(row);
            return true;
        }
    }
}

void DataSet::gotoBookmark(Bookmark mark) {
    // The mark is used as a row number, so inserting or deleting a row above it makes it point to
    // a different row.
    if (bookmarkValid(mark)) moveTo(mark);
}

void DataSet::insertRow(int row) {
    if (!active_) return;
    // A number past the end appends: 99 with three rows held becomes 3.
    row = std::clamp(row, 0, rowCount());
    emit rowsAboutToBeInserted(row, row);
    rows_.insert(rows_.begin() + row, PackRow(std::vector<FieldValue>(fields_.size())));
    emit rowsInserted();
    // Forces afterScroll even if this number was current before, since it now names the new row.
    current_ = -1;
    setCurrent(row);
}

void DataSet::deleteRow(int row) {
    if (!active_ || row < 0 || row >= rowCount()) return;
    emit rowsAboutToBeRemoved(row, row);
    rows_.erase(rows_.begin() + row);
    emit rowsRemoved();
    // The following row slides into the gap and becomes current; after deleting the last one, the
    // row before it does.
    const int stay = std::min(row, rowCount() - 1);
    current_ = -1;
    atEof_ = rows_.empty();
    if (stay >= 0) setCurrent(stay);
    else emit afterScroll();
}

void DataSet::setValue(int row, std::size_t field, const FieldValue& value) {
    if (row < 0 || row >= rowCount() || field >= fields_.size()) return;
    std::string& packed = rows_[static_cast<std::size_t>(row)];
    // The whole row is repacked, because a text of another length shifts all the fields behind it.
    std::vector<FieldValue> values = UnpackRow(packed, fields_.size());
    values[field] = value;
    packed = PackRow(values);
    emit valueChanged(row, field);
}

// --- QueryDataSet ----------------------------------------------------------

QueryDataSet::QueryDataSet(Database& database, Transaction& transaction, QObject* parent)
    : DataSet(parent), query_(database, transaction) {}

void QueryDataSet::setSql(const std::string& sql) {
    // open() does nothing on an active data set, so the new statement runs only because this
    // closes first. The caller has to open again.
    close();
    query_.setSql(sql);
}

std::vector<FieldDef> QueryDataSet::openSource() {
    if (!query_.transaction().active()) query_.transaction().start();
    query_.close();
    query_.open();
    // The freshly opened query already stands on its first row, so the first fetchRow() must not
    // step on.
    taken_ = false;
    std::vector<FieldDef> defs;
    for (std::size_t i = 0; i < query_.fieldCount(); ++i)
        defs.push_back({query_.fieldName(i), query_.fieldType(i), query_.fieldWidth(i)});
    return defs;
}

bool QueryDataSet::fetchRow(std::vector<FieldValue>& values) {
    // The query moves on only when the next row is asked for, so a cursor
    // failing there loses no row that came. A commit of its transaction
    // closes it, and the rows read so far stay.
    if (!query_.isOpen()) return false;
    // For rows A and B, the first call reads A in place, the second steps to B, and the third
    // steps to the end and returns false.
    if (taken_) query_.next();
    taken_ = false;
    if (query_.eof()) return false;
    values.resize(query_.fieldCount());
    for (std::size_t i = 0; i < values.size(); ++i) values[i] = query_.value(i);
    taken_ = true;
    return true;
}

void QueryDataSet::closeSource() { query_.close(); }

// --- MemoryDataSet ---------------------------------------------------------

MemoryDataSet::MemoryDataSet(std::vector<FieldDef> fields, std::vector<std::vector<FieldValue>> rows,
                             QObject* parent)
    : DataSet(parent), fields_(std::move(fields)), rows_(std::move(rows)) {}

std::vector<FieldDef> MemoryDataSet::openSource() {
    // Each opening hands out the rows from the start again. The base class packs its own copies,
    // so edits made there are gone after closing and reopening.
    next_ = 0;
    return fields_;
}

bool MemoryDataSet::fetchRow(std::vector<FieldValue>& values) {
    if (next_ >= rows_.size()) return false;
    values = rows_[next_++];
    return true;
}

}  // namespace kavlora
