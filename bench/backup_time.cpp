// backup-verified-vs-gbak: kavlora-backup on a store of 180,000
// prescriptions (the backup, its restore into a scratch database and the
// counts) against Firebird's `gbak -b` alone on the same file, in the same
// run, each as the command a dealer runs, with the variables the README
// gives, as an ordinary user. Medians of rounds taken in turn.
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

#include "BenchTiming.h"
#include "Database.h"
#include "LocalEngine.h"
#include "StoreFill.h"
#include "TempDatabase.h"

namespace {

namespace fs = std::filesystem;
using kavlora::bench::Clock;
using kavlora::bench::Median;
using kavlora::bench::Milliseconds;

constexpr int kPrescriptions = 180000;
constexpr int kRounds = 5;

/// Runs `command` through the shell and gives the time it took; throws when it fails.
double Timed(const std::string& command) {
    const Clock::time_point start = Clock::now();
    const int status = std::system(command.c_str());
    const double ms = Milliseconds(Clock::now() - start);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) throw std::runtime_error("failed: " + command);
    return ms;
}

std::string Quoted(const fs::path& path) { return "'" + path.string() + "'"; }

int Run() {
    kavlora::testing::TempDatabase store;
    {
        kavlora::Database database;
        database.open(store.params());
        const Clock::time_point fillStart = Clock::now();
        kavlora::bench::FillStore(database, kPrescriptions);
        std::printf("backup: %d prescriptions stored in %.1f s\n", kPrescriptions,
                    Milliseconds(Clock::now() - fillStart) / 1000);
    }
    const fs::path folder = fs::path(store.name()).parent_path();
    const fs::path backups = folder / "yedekler";
    fs::create_directory(backups);
    // Root's backups are refused on a shared database: the commands run as
    // an ordinary user, once this process has let go of the file.
    kavlora::ShutdownDatabaseClient();
    std::string user;
    if (geteuid() == 0) {
        if (std::system(("chown -R nobody:nogroup " + Quoted(folder)).c_str()) != 0)
            throw std::runtime_error("cannot hand the store to nobody");
        user = "setpriv --reuid=nobody --regid=nogroup --clear-groups ";
    }
    const std::string variables = user + "env -u LC_ALL LC_CTYPE=C.UTF-8 FIREBIRD=" +
                                  Quoted(kavlora::KavloraFirebirdRoot()) + " FIREBIRD_LOCK=" +
                                  Quoted(kavlora::LockFolderFor(store.name())) + " ISC_PASSWORD= ";
    std::vector<double> ours, gbak;
    for (int round = 0; round < kRounds; ++round) {
        const fs::path gbakFile = backups / ("gbak-" + std::to_string(round) + ".fbk");
        const std::string time = "20261218-0300" + std::string(round < 10 ? "0" : "") + std::to_string(round);
        const auto runOurs = [&] {
            ours.push_back(Timed(variables + "'" KAVLORA_BACKUP "' --time " + time + " " + Quoted(store.name()) + " " +
                                 Quoted(backups) + " >/dev/null"));
        };
        const auto runGbak = [&] {
            gbak.push_back(Timed(variables + "gbak -b -user SYSDBA " + Quoted(store.name()) + " " + Quoted(gbakFile)));
        };
        if (round % 2 == 0) {
            runOurs();
            runGbak();
        } else {
            runGbak();
            runOurs();
        }
        fs::remove(gbakFile);
    }
    const std::uintmax_t size = fs::file_size(store.name());
    std::printf("backup/verified median %.0f ms, gbak -b %.0f ms (%d rounds, database %ju MB)\n", Median(ours),
                Median(gbak), kRounds, size >> 20);
    std::printf("backup-verified-vs-gbak: %.2f (goal <= 2.5)\n", Median(ours) / Median(gbak));
    return 0;
}

}  // namespace

int main() {
    try {
        return Run();
    } catch (const std::exception& error) {
        std::fprintf(stderr, "backup benchmark: %s\n", error.what());
        return 1;
    }
}
