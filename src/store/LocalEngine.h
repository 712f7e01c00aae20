#pragma once

#include <cstdint>
#include <optional>

#include <string>

namespace kavlora {

/// A database name without a server part: a path on this computer.
bool IsLocalDatabaseName(const std::string& name);

/// Kavlora's own Firebird configuration folder: `../lib/kavlora/firebird`
/// beside the running program. It runs the embedded engine with
/// ServerMode = SuperClassic, so that several processes (Kavlora, its tools,
/// the pharmacy's software, a local server in the same mode) share one
/// database file instead of the first one locking it for itself.
std::string KavloraFirebirdRoot();

/// The engine's lock folder for a local database: ".firebird-lock" in the
/// database file's real folder, whatever links name it by. Every process
/// that shares the file must use the same lock folder, and every user who
/// may write the database may make files beside it.
std::string LockFolderFor(const std::string& databasePath);

/// What tells one file or folder from another put in its place under the same name.
struct FileIdentity {
    std::uint64_t device = 0;
    std::uint64_t inode = 0;
    bool operator==(const FileIdentity&) const = default;
};

/// The identity of what is at `path`; nothing when there is nothing there.
std::optional<FileIdentity> IdentityOf(const std::string& path);

/// Refuses to write, with a Turkish message saying what to do, when the
/// lock folder `folder` is not the one the engine attached with (`attached`):
/// another lock folder under its name gives the processes attaching from now
/// on a lock table of their own, and two lock tables over one file corrupt
/// it. Throws DatabaseError.
void RefuseReplacedLockFolder(const std::string& folder, const FileIdentity& attached);

/// The engine reads its configuration files and upper-cases names with the
/// C library's character classes, in whichever thread needs them, and writes
/// a double as text with the C library's decimal point. Under Turkish and
/// Azeri rules "i" and "I" are not each other's case, so "security.db" is
/// refused as an illegal line; file names are UTF-8 bytes, which the client
/// converts with the codeset of LC_CTYPE; and the Turkish decimal point is a
/// comma. So LC_CTYPE becomes C.UTF-8 when the current classes break either
/// rule, and LC_NUMERIC "C" when its decimal point is not ".". Qt takes the
/// user's language and formats from the environment, so what the user sees
/// keeps the user's locale. Throws DatabaseError when C.UTF-8 is missing.
void KeepEngineLocale();

/// Keeps the engine's locale (above), points the client library at
/// Kavlora's configuration (FIREBIRD) and, for a local database, at its lock
/// folder (FIREBIRD_LOCK, unless the environment names one already), making
/// that folder when missing. Refuses a disk without room (DiskRoom.h) and root on a database of a shared group,
/// and tells the user once when the folder just made cannot be shared. Must
/// run before the process's first call into the client library; later calls
/// change nothing the client has read already. Throws DatabaseError when the
/// configuration is missing or the lock folder cannot be made or used.
void PrepareDatabaseClient(const std::string& databaseName);

}  // namespace kavlora
