/*
 * Turns the schema script into single statements and runs them on a newly created database.
 * SplitSqlScript walks the text once, keeping quoted text whole and dropping comments;
 * CreateStoreDatabase then executes and commits the statements in script order, and drops the
 * database if one fails.
 */
#include "Schema.h"

#include <filesystem>
#include <system_error>

#include "AsciiText.h"
#include "Conversions.h"
#include "Errors.h"
#include "LocalEngine.h"
#include "TextCodec.h"

namespace kavlora {
namespace {

std::string Trim(const std::string& text) {
    const auto first = text.find_first_not_of(" \t\r\n");
    if (first == std::string::npos) return {};
    return text.substr(first, text.find_last_not_of(" \t\r\n") - first + 1);
}

bool StartsWithWords(const std::string& text, const std::string& upperWords) {
    if (text.size() < upperWords.size()) return false;
    for (std::size_t i = 0; i < upperWords.size(); ++i) {
        if (AsciiUpper(text[i]) != upperWords[i]) return false;
    }
    return true;
}

}  // namespace

std::vector<std::string> SplitSqlScript(const std::string& script) {
    std::vector<std::string> statements;
    std::string terminator = ";";
    std::string current;
    const std::size_t n = script.size();
    std::size_t i = 0;
    auto finish = [&] {
        const std::string statement = Trim(current);
        current.clear();
        if (statement.empty()) return;
        if (StartsWithWords(statement, "SET TERM")) {
            // "SET TERM ^ ;" arrives as "SET TERM ^", since the old terminator has ended it, and
            // leaves "^". It steers the splitter only and is never passed on as a statement.
            terminator = Trim(statement.substr(8));
        } else {
            statements.push_back(statement);
        }
    };
    while (i < n) {
        const char c = script[i];
        // Quotes are tested first, so a terminator or comment mark inside them stays plain text. A
        // doubled quote, as in 'it''s', is read as two neighbouring literals and copied unchanged.
        // An unclosed quote takes the rest of the script.
        if (c == '\'' || c == '"') {
            std::size_t end = script.find(c, i + 1);
            end = end == std::string::npos ? n : end + 1;
            current.append(script, i, end - i);
            i = end;
        } else if (script.compare(i, 2, "/*") == 0) {
            const std::size_t end = script.find("*/", i + 2);
            i = end == std::string::npos ? n : end + 2;
        } else if (script.compare(i, 2, "--") == 0) {
            const std::size_t end = script.find('\n', i);
            // Stops at the line feed, which is then copied and keeps the words of both lines
            // apart.
            i = end == std::string::npos ? n : end;
        } else if (script.compare(i, terminator.size(), terminator) == 0) {
            i += terminator.size();
            finish();
        } else {
            current += c;
            ++i;
        }
    }
    // Takes a last statement that has no terminator; blank remains are dropped.
    finish();
    return statements;
}

void CreateStoreDatabase(const ConnectionParams& params) {
    if (IsLocalDatabaseName(params.databaseName)) {
        std::error_code error;
        // Does not follow links, so even a link that points nowhere counts as an existing name.
        const auto status = std::filesystem::symlink_status(params.databaseName, error);
        if (std::filesystem::exists(status))
            throw DatabaseError(Cp("Bu adda bir dosya zaten var, ona dokunulmadı: ") +
                                Utf8ToCp1254(params.databaseName));
    }
    Database database;
    // Stays outside the try block: when creation itself fails, there is no database of ours to
    // drop.
    database.create(params);
    try {
        Transaction transaction(database);
        Query query(database, transaction);
        for (const std::string& statement : SplitSqlScript(kSchemaSql)) {
            transaction.start();
            query.setSql(statement);
            query.execSql();
            transaction.commit();  // each definition must be committed before the next uses it
        }
    } catch (...) {
        // By now the query and the transaction have been destroyed by leaving the try block, so
        // neither is still in use when the database is dropped.
        database.drop();
        throw;
    }
}

}  // namespace kavlora
