#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "Database.h"

namespace kavlora::testing {

/// A temporary folder removed with the object, unless it holds the engine's
/// lock folder (FIREBIRD_LOCK): that one stays until
/// ShutDownEngineAndRemoveItsFolders(). The engine takes its lock folder once
/// per process, and when a database's last attachment ends after the lock
/// folder's parent is gone it aborts the process.
class TempDir {
public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;
    const std::filesystem::path& path() const { return path_; }

private:
    std::filesystem::path path_;
};

/// A fresh store database (made like kavlora-createdb makes one) in a
/// temporary folder, opened on the embedded engine.
class TempDatabase {
public:
    TempDatabase();
    std::string name() const { return (dir_.path() / "ECZANE_AKTARIM.FDB").string(); }
    ConnectionParams params() const { return {name(), "SYSDBA", ""}; }

private:
    TempDir dir_;
};

/// The start of a command that runs a Firebird tool (isql-fb, gfix) on the
/// local `database` beside Kavlora, with the variables the README gives the
/// pharmacy's software: Kavlora's configuration, the database's lock folder
/// and, for the Turkish locale, C.UTF-8 character classes.
std::string FirebirdToolVariables(const std::string& database);

/// Opens the database, runs `sql` on a transaction of its own and gives the
/// first row's values as text; closes the database again.
std::vector<std::string> FirstRow(const ConnectionParams& params, const std::string& sql);
/// The same for the first value of every row, in the order selected.
std::vector<std::string> FirstColumn(const ConnectionParams& params, const std::string& sql);

/// Shuts the database client down, then removes the folders kept for it.
/// The end of every test and benchmark program that used the engine.
void ShutDownEngineAndRemoveItsFolders();

}  // namespace kavlora::testing
