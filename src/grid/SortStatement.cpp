#include "SortStatement.h"

#include <algorithm>

namespace kavlora {

namespace {

constexpr const char* kOrderBy = "ORDER BY";
constexpr const char* kTurkishOrder = " COLLATE PXW_TURK ";

/// Letters a-z only, so that offsets in the copy are offsets in the text.
std::string AsciiUpper(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(),
                   [](char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; });
    return text;
}

bool IdentifierChar(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '$';
}

/// Whether `upper` names `ascending` after `from`, the field name as a whole word.
bool NamesAscending(const std::string& upper, std::size_t from, const std::string& ascending) {
    for (std::size_t at = upper.find(ascending, from); at != std::string::npos; at = upper.find(ascending, at + 1))
        if (at == 0 || !IdentifierChar(upper[at - 1])) return true;
    return false;
}

}  // namespace

SortedStatement SortStatementBy(const std::string& sql, const std::string& fieldName, bool textField) {
    const std::string upper = AsciiUpper(sql);
    const std::size_t orderBy = upper.find(kOrderBy);
    const std::string ascending = AsciiUpper(fieldName) + (textField ? kTurkishOrder : "") + " ASC";

    SortedStatement sorted;
    sorted.descending = orderBy != std::string::npos && NamesAscending(upper, orderBy, ascending);
    if (orderBy == std::string::npos) {
        sorted.sql = sql;
        // The clause starts a line of its own, as a new line of the statement would.
        if (!sorted.sql.empty() && sorted.sql.back() != '\n' && sorted.sql.back() != ' ') sorted.sql += "\r\n";
        sorted.sql += kOrderBy;
        sorted.sql += ' ';
    } else {
        sorted.sql = sql.substr(0, orderBy + std::char_traits<char>::length(kOrderBy) + 1);
    }
    sorted.sql += fieldName;
    if (textField) sorted.sql += kTurkishOrder;
    sorted.sql += sorted.descending ? " DESC" : " ASC";
    return sorted;
}

}  // namespace kavlora
