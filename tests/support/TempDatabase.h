#pragma once

#include <filesystem>
#include <string>

#include "Database.h"

namespace kavlora::testing {

/// A temporary folder removed with the object.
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

}  // namespace kavlora::testing
