#pragma once

#include <cstdint>
#include <string>

namespace kavlora {

/// The program's version, shown in the main window's caption.
inline constexpr const char* kProgramVersion = KAVLORA_VERSION;
/// The value of generator DBVERSIYON this program was built for.
inline constexpr std::int64_t kRequiredDatabaseVersion = 100;

/// The warning shown when the database has another version than
/// kRequiredDatabaseVersion: code page 1254, five lines separated by "\r".
std::string VersionMismatchText(std::int64_t databaseVersion);

}  // namespace kavlora
