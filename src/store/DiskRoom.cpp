#include "DiskRoom.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <optional>

#include "Conversions.h"
#include "Errors.h"
#include "TextCodec.h"

namespace kavlora {
namespace {

namespace fs = std::filesystem;

/// The folder where the file system holding `folder` is mounted: what the
/// user knows the disk by.
fs::path MountPointOf(const fs::path& folder) {
    struct stat info {};
    if (stat(folder.c_str(), &info) != 0) return folder;
    fs::path mount = folder;
    while (mount.has_relative_path()) {
        struct stat parent {};
        if (stat(mount.parent_path().c_str(), &parent) != 0 || parent.st_dev != info.st_dev) break;
        mount = mount.parent_path();
    }
    return mount;
}

/// Free bytes for an ordinary user on the disk of `folder`; none known when it cannot be read.
std::optional<std::uint64_t> FreeBytes(const fs::path& folder) {
    struct statvfs disk {};
    if (statvfs(folder.c_str(), &disk) != 0) return std::nullopt;
    return std::uint64_t{disk.f_bavail} * disk.f_frsize;
}

[[noreturn]] void DiskFull(const fs::path& folder) {
    const std::uint64_t freeBytes = FreeBytes(folder).value_or(0);
    throw DatabaseAway(Cp("Disk dolu: ") + Utf8ToCp1254(MountPointOf(folder).string()) + Cp(" diskinde ") +
                        std::to_string(freeBytes >> 20) + Cp(" MB boş yer kaldı, Kavlora en az ") +
                        std::to_string(kDiskMarginBytes >> 20) + Cp(" MB ister.\rKlasör: ") +
                        Utf8ToCp1254(folder.string()) +
                        Cp("\rBu diskte yer açılana kadar reçete kaydedilmez. Diskteki gereksiz dosyaları silin "
                           "ya da başka bir diske taşıyın, sonra işlemi yeniden yapın."));
}

void RequireMargin(const fs::path& folder) {
    // A folder that cannot be read is named by the engine.
    if (FreeBytes(folder).value_or(kDiskMarginBytes) < kDiskMarginBytes) DiskFull(folder);
}

/// Fills the table's holes and reserves blocks past its end; the engine
/// grows a table by extending the file, which keeps blocks reserved there.
/// The engine's file locks are flock locks, held per open file, so opening
/// and closing the table here leaves them alone. False when the disk has
/// no room for it.
bool AllocateTable(int lockFolder, const char* name) {
    struct stat info {};
    if (fstatat(lockFolder, name, &info, AT_SYMLINK_NOFOLLOW) != 0 || !S_ISREG(info.st_mode) || info.st_size == 0)
        return true;
    const off_t wanted = info.st_size * kLockTableGrowth;
    if (info.st_blocks * 512 >= wanted) return true;  // the usual case: nothing to open
    const int fd = openat(lockFolder, name, O_RDWR | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK);
    if (fd < 0) return true;  // a file this user may not write is the lock folder check's to name
    int failure = 0;
    if (fallocate(fd, 0, 0, info.st_size) != 0 ||
        fallocate(fd, FALLOC_FL_KEEP_SIZE, info.st_size, wanted - info.st_size) != 0)
        failure = errno;
    close(fd);
    return failure != ENOSPC && failure != EDQUOT;
}

}  // namespace

void KeepRoomForEngine(const std::string& databaseFolder, const std::string& lockFolder) {
    RequireMargin(databaseFolder);
    RequireMargin(lockFolder);
    DIR* tables = opendir(lockFolder.c_str());
    if (!tables) return;
    bool room = true;
    while (const dirent* entry = readdir(tables)) {
        if (entry->d_name[0] != '.') room = AllocateTable(dirfd(tables), entry->d_name) && room;
    }
    closedir(tables);
    if (!room) DiskFull(lockFolder);
}

}  // namespace kavlora
