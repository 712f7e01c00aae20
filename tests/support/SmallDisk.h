#pragma once

#include <filesystem>
#include <string>

#include "TempDatabase.h"

namespace kavlora::testing {

/// A small ext4 file system of its own, mounted from an image file for the
/// life of the object: a disk the test can fill without touching the
/// machine's. Needs root and a loop device; `unavailable()` says why not.
class SmallDisk {
public:
    explicit SmallDisk(int megabytes);
    ~SmallDisk();
    SmallDisk(const SmallDisk&) = delete;
    SmallDisk& operator=(const SmallDisk&) = delete;

    /// Empty when mounted, else what is missing.
    const std::string& unavailable() const { return unavailable_; }
    /// The mounted file system's top folder.
    const std::filesystem::path& path() const { return mount_; }

    /// Writes a file until the disk has no free block left.
    void fill();
    /// Removes what fill() wrote.
    void makeRoom();
    /// Mounts the file system again, read-only.
    void makeReadOnly();

private:
    TempDir dir_;
    std::filesystem::path mount_;
    std::string unavailable_;
};

}  // namespace kavlora::testing
