#pragma once

#include <optional>
#include <string>
#include <vector>

namespace kavlora {

/// When a backup was made, by the computer's local clock.
struct BackupTime {
    int year, month, day, hour, minute, second;
};

/// "20261218-143205"; nothing for anything else.
std::optional<BackupTime> ParseBackupTime(const std::string& text);

/// The backup's file name: "ECZANE-20261218-143205.fbk".
std::string BackupName(const BackupTime& time);

/// The names of the backups in `folder` (files named as BackupName makes
/// them); none when it cannot be read.
std::vector<std::string> BackupNamesIn(const std::string& folder);

/// Of the backups `names`, those to remove: kept are the newest of each of
/// the 7 latest days that have a backup and the newest of each of the 4
/// latest weeks (Monday to Sunday) that have one.
std::vector<std::string> BackupsToRemove(const std::vector<std::string>& names);

}  // namespace kavlora
