#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace kavlora {

/// A table held in memory with a cursor, for the lines a page yields.
/// Texts are cut to their field's width when put. Changes go through
/// append or edit, then post.
class MemTable {
public:
    enum class FieldKind { Text, Number };
    struct FieldDef {
        std::string name;
        FieldKind kind;
        std::size_t width = 0;  ///< texts only
    };

    explicit MemTable(std::vector<FieldDef> fields);

    /// Removes every row.
    void clear();
    /// Starts a new row after the last one, every field empty or 0.
    void append();
    /// Opens the current row for change; on an empty table a new row is
    /// appended instead. Nothing happens while a row is already open.
    void edit();
    /// Keeps the open row; the cursor stands on it.
    void post();
    /// Removes the current row; the row after it becomes current.
    void deleteCurrent();
    void first();
    void next();
    bool eof() const { return current_ >= rows_.size(); }
    std::size_t recordCount() const { return rows_.size(); }
    /// 1-based number of the current row, 0 when there is none.
    std::size_t recNo() const { return eof() ? 0 : current_ + 1; }

    void setText(const std::string& field, const std::string& value);
    void setNumber(const std::string& field, double value);
    /// Field values of the current (or open) row; empty / 0 when there is none.
    std::string text(const std::string& field) const;
    double number(const std::string& field) const;

private:
    struct Value {
        std::string text;
        double number = 0;
    };
    using Row = std::vector<Value>;
    enum class State { Browse, Edit, Insert };

    std::size_t fieldIndex(const std::string& name) const;
    Value* writable(const std::string& field);
    const Value* readable(const std::string& field) const;

    std::vector<FieldDef> fields_;
    std::vector<Row> rows_;
    std::size_t current_ = 0;
    State state_ = State::Browse;
    Row buffer_;  ///< the open row while editing or inserting
};

}  // namespace kavlora
