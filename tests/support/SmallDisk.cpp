/*
 * Builds a small ext4 file system with shell commands: an image file in the temporary folder,
 * formatted and mounted through a loop device. The constructor does not throw when mounting is
 * impossible but leaves the reason in unavailable_, and the destructor reads that same string to
 * tell whether there is a mount to undo. fill() and makeRoom() work on one file, "fill", in the
 * mounted folder.
 */
#include "SmallDisk.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <stdexcept>
#include <vector>

namespace kavlora::testing {

namespace fs = std::filesystem;

SmallDisk::SmallDisk(int megabytes) : mount_(dir_.path() / "Eczane Diski") {
    if (geteuid() != 0) {
        unavailable_ = "mounting a file system needs root";
        return;
    }
    const fs::path image = dir_.path() / "disk.img";
    fs::create_directory(mount_);
    const std::string command = "truncate -s " + std::to_string(megabytes) + "M '" + image.string() +
                                "' && mkfs.ext4 -q '" + image.string() + "' && mount -o loop '" + image.string() +
                                "' '" + mount_.string() + "'";
    if (std::system(command.c_str()) != 0) unavailable_ = "no loop device to mount an ext4 image on";
}

// The body runs before dir_ is destroyed, so the image and the mount point are deleted only after
// the umount; -l detaches the mount even while a file on it is open.
SmallDisk::~SmallDisk() {
    if (!unavailable_.empty()) return;
    [[maybe_unused]] const int unmounted = std::system(("umount -l '" + mount_.string() + "'").c_str());
}

// Run as root, this also uses up the blocks ext4 reserves for root, so an ordinary user finds none
// left either.
void SmallDisk::fill() {
    const int fd = open((mount_ / "fill").c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0600);
    if (fd < 0) return;
    // Large writes first, then ever smaller ones for the last partial blocks.
    for (std::size_t chunk = 1 << 20; chunk >= 512; chunk /= 2) {
        const std::vector<char> zeros(chunk, 1);
        while (write(fd, zeros.data(), zeros.size()) == static_cast<ssize_t>(zeros.size())) {
        }
    }
    fsync(fd);
    close(fd);
}

void SmallDisk::makeReadOnly() {
    if (std::system(("mount -o remount,ro '" + mount_.string() + "'").c_str()) != 0)
        throw std::runtime_error("cannot mount " + mount_.string() + " read-only");
}

void SmallDisk::makeRoom() {
    fs::remove(mount_ / "fill");
    sync();
}

}  // namespace kavlora::testing
