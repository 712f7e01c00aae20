/*
 * Keeps rows, a cursor and one separate buffer for the row being changed. append and edit fill the
 * buffer, the setters write to it, and post moves it into the rows; reads come from the buffer
 * while a row is open. first, next and a further append post an open row by themselves.
 */
#include "MemTable.h"

#include <stdexcept>

namespace kavlora {

MemTable::MemTable(std::vector<FieldDef> fields) : fields_(std::move(fields)) {}

void MemTable::clear() {
    rows_.clear();
    current_ = 0;
    state_ = State::Browse;
}

void MemTable::append() {
    if (state_ != State::Browse) post();
    buffer_.assign(fields_.size(), Value{});
    state_ = State::Insert;
}

void MemTable::edit() {
    if (state_ != State::Browse) return;
    if (rows_.empty()) {
        append();
        return;
    }
    // Past the end, after a full loop for instance, the last row is the one opened.
    if (eof()) current_ = rows_.size() - 1;
    buffer_ = rows_[current_];
    state_ = State::Edit;
}

void MemTable::post() {
    if (state_ == State::Insert) {
        rows_.push_back(std::move(buffer_));
        current_ = rows_.size() - 1;
    } else if (state_ == State::Edit) {
        rows_[current_] = std::move(buffer_);
    }
    state_ = State::Browse;
}

void MemTable::deleteCurrent() {
    if (state_ != State::Browse) {
        // Only the buffer is given up: a row under edit keeps its stored values, and an appended
        // one was not yet among the rows.
        state_ = State::Browse;  // an open row is dropped, as a cancel would
        return;
    }
    if (eof()) return;
    // The cursor index stays, so a loop that deletes must not also call next, or it skips a row.
    rows_.erase(rows_.begin() + static_cast<std::ptrdiff_t>(current_));
}

void MemTable::first() {
    post();
    current_ = 0;
}

void MemTable::next() {
    post();
    if (!eof()) ++current_;
}

std::size_t MemTable::fieldIndex(const std::string& name) const {
    for (std::size_t i = 0; i < fields_.size(); ++i) {
        if (fields_[i].name == name) return i;
    }
    throw std::invalid_argument("no field " + name);
}

MemTable::Value* MemTable::writable(const std::string& field) {
    const std::size_t index = fieldIndex(field);
    // Without this check a value would go into a buffer that the next append or edit overwrites.
    if (state_ == State::Browse) throw std::logic_error("row is not open for change");
    return &buffer_[index];
}

const MemTable::Value* MemTable::readable(const std::string& field) const {
    const std::size_t index = fieldIndex(field);
    // An open row is readable even when the table has no rows yet, and eof() does not count it.
    if (state_ != State::Browse) return &buffer_[index];
    return eof() ? nullptr : &rows_[current_][index];
}

void MemTable::setText(const std::string& field, const std::string& value) {
    Value* target = writable(field);
    const FieldDef& def = fields_[fieldIndex(field)];
    target->text = def.width > 0 && value.size() > def.width ? value.substr(0, def.width) : value;
}

void MemTable::setNumber(const std::string& field, double value) { writable(field)->number = value; }

std::string MemTable::text(const std::string& field) const {
    const Value* value = readable(field);
    return value ? value->text : std::string();
}

double MemTable::number(const std::string& field) const {
    const Value* value = readable(field);
    return value ? value->number : 0;
}

}  // namespace kavlora
