/*
 * Names backups after their local time, finds them in a folder and picks the ones that retention
 * no longer needs. The name is the only record of a backup's time: BackupName writes it, and
 * BackupsToRemove reads it back through ParseBackupTime. Nothing here deletes a file; the caller
 * gets names without their folder.
 */
#include "BackupSet.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <regex>
#include <set>

#include "DateValue.h"

namespace kavlora {
namespace {

constexpr int kDailyKept = 7;
constexpr int kWeeklyKept = 4;

const std::regex kName("ECZANE-(\\d{8}-\\d{6})\\.fbk");

long DayNumber(const BackupTime& time) { return DaysFromCivil(CivilDate{time.year, time.month, time.day}); }

/// The week (Monday to Sunday) of a day, counted from one that began on a Monday.
long WeekNumber(long day) {
    static const long monday = DaysFromCivil(CivilDate{2024, 1, 1});
    const long since = day - monday;
    // Rounds down for days before the reference Monday too: -1 and -7 give week -1, -8 gives -2.
    // Plain division would put -1 into week 0.
    return since >= 0 ? since / 7 : -((-since + 6) / 7);
}

}  // namespace

std::optional<BackupTime> ParseBackupTime(const std::string& text) {
    BackupTime time{};
    char rest = 0;
    // The trailing %c must stay unread: a sixth number that ends early leaves a character for it,
    // making the count 7.
    if (text.size() != 15 ||
        std::sscanf(text.c_str(), "%4d%2d%2d-%2d%2d%2d%c", &time.year, &time.month, &time.day, &time.hour,
                    &time.minute, &time.second, &rest) != 6)
        return std::nullopt;
    if (time.month < 1 || time.month > 12 || time.day < 1 || time.day > 31 || time.hour > 23 || time.minute > 59 ||
        time.second > 59 || time.year < 1900)
        return std::nullopt;
    return time;
}

std::string BackupName(const BackupTime& time) {
    char name[64];
    std::snprintf(name, sizeof name, "ECZANE-%04d%02d%02d-%02d%02d%02d.fbk", time.year, time.month, time.day, time.hour,
                  time.minute, time.second);
    return name;
}

std::vector<std::string> BackupNamesIn(const std::string& folder) {
    std::vector<std::string> names;
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(folder, error)) {
        const std::string name = entry.path().filename().string();
        if (std::regex_match(name, kName) && entry.is_regular_file(error)) names.push_back(name);
    }
    return names;
}

std::vector<std::string> BackupsToRemove(const std::vector<std::string>& names) {
    std::vector<std::pair<std::string, BackupTime>> backups;
    for (const std::string& name : names) {
        std::smatch match;
        if (!std::regex_match(name, match, kName)) continue;
        // A name with an impossible time, such as month 13, is skipped and so never listed for
        // removal.
        if (const auto time = ParseBackupTime(match[1])) backups.emplace_back(name, *time);
    }
    // The names sort as their times: newest first.
    std::sort(backups.begin(), backups.end(), [](const auto& a, const auto& b) { return a.first > b.first; });
    std::set<long> days, weeks;
    std::vector<std::string> removed;
    for (const auto& [name, time] : backups) {
        const long day = DayNumber(time);
        const long week = WeekNumber(day);
        bool kept = false;
        if (!days.count(day) && static_cast<int>(days.size()) < kDailyKept) kept = days.insert(day).second;
        // The insert stands before "|| kept" so that a backup kept for its day also takes its
        // week's place. With daily backups from 1 to 28 January 2024, the 22nd to 28th stay as
        // days and the 21st, 14th and 7th as weeks.
        if (!weeks.count(week) && static_cast<int>(weeks.size()) < kWeeklyKept) kept = weeks.insert(week).second || kept;
        if (!kept) removed.push_back(name);
    }
    return removed;
}

}  // namespace kavlora
