#pragma once

#include <cstdint>
#include <string>

namespace kavlora {

/// Free space below which Kavlora neither attaches to a local database nor
/// writes to it: room for the database to grow by a day's prescriptions and
/// for the engine's tables in the lock folder.
inline constexpr std::uint64_t kDiskMarginBytes = 32u << 20;

/// Each engine table in the lock folder is kept with disk blocks for this
/// many times its size, so that it can grow without touching a hole.
inline constexpr int kLockTableGrowth = 4;

/// The embedded engine keeps its lock and monitoring tables in files of the
/// lock folder, mapped into every process that shares the database. The
/// engine makes them sparse: a page first touched when the disk is full has
/// no block behind it, and the kernel kills whichever process touched it
/// (SIGBUS), the pharmacy's software as well as Kavlora.
///
/// So, for a local database (the folder of its file and the lock folder the
/// engine uses): refuses, with a Turkish message naming the disk and what to
/// do, when either folder's disk has less than kDiskMarginBytes free;
/// then gives every table in the lock folder blocks for its whole size and
/// its growth, which also covers the processes that attach later. Throws
/// DatabaseError. A file system that cannot preallocate keeps the margin only.
void KeepRoomForEngine(const std::string& databaseFolder, const std::string& lockFolder);

}  // namespace kavlora
