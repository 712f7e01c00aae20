#pragma once

#include <optional>
#include <string>

#include "Errors.h"

namespace kavlora {

/// Why the local database file `path` (file-system bytes) could not be
/// opened, and the one step that helps, in Turkish (code page 1254), as far
/// as the file, its folder and the engine's error codes in `error` tell:
/// a folder or file that is not there (or a folder where the file should
/// be), a database shut down for
/// maintenance or held by a Firebird server of another mode, a read-only disk, a file this user may not read and write,
/// a file that is no database or is cut short, one of an older format.
/// Nothing when none of these is the cause.
std::optional<std::string> LocalRefusal(const std::string& path, const DatabaseError& error);

}  // namespace kavlora
