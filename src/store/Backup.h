#pragma once

#include <cstdint>
#include <map>
#include <string>

#include "Database.h"

namespace kavlora {

/// The records Firebird's backup wrote, by table name.
using TableRecords = std::map<std::string, std::int64_t>;

/// Firebird's own backup of the database `params` names into `file`, in
/// gbak's format: by Firebird's gbak for a database on this computer, by
/// the server's backup service (which writes `file` on its own computer)
/// for "server:path". It reads one snapshot, so
/// it is consistent while others write. Gives the records written for each
/// table. Throws DatabaseError; the file may be left half written then.
TableRecords BackUpDatabase(const ConnectionParams& params, const std::string& file);

/// Makes a new database at `params.databaseName` from the backup `file`
/// the same way; an existing file is refused, never replaced. Throws
/// DatabaseError.
void RestoreDatabase(const std::string& file, const ConnectionParams& params);

}  // namespace kavlora
