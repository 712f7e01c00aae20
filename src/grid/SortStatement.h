#pragma once

#include <string>

namespace kavlora {

/// A statement rewritten to sort by one field, and the order it asks for.
struct SortedStatement {
    std::string sql;
    bool descending = false;
};

/// Rewrites the ORDER BY clause of `sql` to sort by `fieldName`. Text
/// fields sort by the Turkish collation of the database's character set.
/// A statement already sorted ascending by that field (its ORDER BY clause
/// names it followed by " ASC") is sorted descending, anything else
/// ascending. Everything after "ORDER BY" and the one character after it is
/// replaced; a statement without "ORDER BY" gets one at its end.
SortedStatement SortStatementBy(const std::string& sql, const std::string& fieldName, bool textField);

}  // namespace kavlora
