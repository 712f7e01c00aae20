#pragma once

#include <string>
#include <vector>

#include "Database.h"

namespace kavlora {

/// The store's schema script (schema.sql, compiled in).
extern const char* const kSchemaSql;

/// Splits an isql-style script into statements: ";" ends a statement unless
/// "SET TERM" chose another terminator; comments are dropped.
std::vector<std::string> SplitSqlScript(const std::string& script);

/// Creates a new store database at params.databaseName. Refuses, with a
/// DatabaseError, a local path that exists; a database it could not finish
/// is dropped again.
void CreateStoreDatabase(const ConnectionParams& params);

}  // namespace kavlora
