// kavlora-backup DATABASE FOLDER: a verified backup of the prescription
// store into FOLDER, named by its date and time, keeping the newest daily and
// weekly backups there.
//
// The backup is Firebird's own (gbak's format, one snapshot), made while
// captures go on; it is restored into a database of its own beside it and
// counted before it takes its name, so that a backup in FOLDER is one that
// restores. The path of the new backup is the last line of standard output.
// Exit status: 0 for a verified backup, 1 when it failed (nothing half made
// is left), 2 for wrong arguments.
#include <sys/statvfs.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "Backup.h"
#include "BackupSet.h"
#include "Connection.h"
#include "Database.h"
#include "Errors.h"
#include "LocalEngine.h"
#include "TextCodec.h"
#include "ToolOptions.h"

namespace {

namespace fs = std::filesystem;

const char* const kUsage =
    "Kullanım: kavlora-backup [--time YYYYAAGG-SSDDss] [--] VERİTABANI KLASÖR\n"
    "          kavlora-backup --help | --version\n"
    "\n"
    "VERİTABANI'nın Firebird yedeğini (gbak biçimi) KLASÖR'e alır; reçeteler\n"
    "kaydedilirken de alınabilir. Yedek yanındaki geçici bir veritabanına geri\n"
    "yüklenip RECETE ve RECHAR satırları sayılarak doğrulanır; yalnızca doğrulanan\n"
    "yedek ECZANE-YYYYAAGG-SSDDss.fbk adını alır ve yolu son satırda yazılır.\n"
    "KLASÖR'de son 7 günün ve ondan önceki 4 haftanın her birinin en yeni yedeği\n"
    "kalır, öteki yedekler silinir. Sunucudaki bir veritabanı (sunucu:yol) için\n"
    "komut sunucunun bilgisayarında çalışır ve yedeği sunucu KLASÖR'e yazar;\n"
    "kullanıcı ve parola ISC_USER ve ISC_PASSWORD ortam değişkenlerinden alınır.\n"
    "\n"
    "  --time ZAMAN  yedeğin tarihi ve saati (saat yerine; denemeler için)\n"
    "  --help        bu yardımı gösterir\n"
    "  --version     sürümü gösterir\n"
    "  --            seçeneklerin sonu\n"
    "\n"
    "Çıkış kodu: doğrulanmış yedek için 0, yedek alınamadıysa 1, yanlış bağımsız\n"
    "değişken için 2.\n";

struct Arguments {
    std::string database;
    std::string folder;
    std::optional<kavlora::BackupTime> time;
};

std::optional<Arguments> Parse(const std::vector<std::string>& args) {
    Arguments parsed;
    std::vector<std::string> names;
    bool ended = false;
    for (std::size_t i = 0; i < args.size(); ++i) {
        if (!ended && args[i] == "--") {
            ended = true;
        } else if (!ended && args[i] == "--time" && i + 1 < args.size()) {
            parsed.time = kavlora::ParseBackupTime(args[++i]);
            if (!parsed.time) return std::nullopt;
        } else if (!ended && !args[i].empty() && args[i][0] == '-') {
            return std::nullopt;
        } else {
            names.push_back(args[i]);
        }
    }
    if (names.size() != 2 || names[0].empty() || names[1].empty()) return std::nullopt;
    parsed.database = names[0];
    parsed.folder = names[1];
    return parsed;
}

kavlora::BackupTime Now() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    return {local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, local.tm_hour, local.tm_min, local.tm_sec};
}

/// Fails the backup with `text` (UTF-8) on standard error.
class BackupFailed : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

/// A folder that can take the backup, or why not.
void CheckFolder(const fs::path& folder) {
    std::error_code error;
    if (!fs::is_directory(folder, error))
        throw BackupFailed("Yedek klasörü yok ya da bir klasör değil: " + folder.string() +
                           "\nKlasörü oluşturun ya da diski takın.");
    if (access(folder.c_str(), W_OK | X_OK) != 0)
        throw BackupFailed("Yedek klasörüne yazma izni yok: " + folder.string() + "\n" + std::strerror(errno));
}

/// The backup's database file is at most its size on this computer: the
/// target disk must have that much room, and the check for it comes
/// before anything is written.
void CheckRoom(const fs::path& folder, const std::string& database) {
    std::error_code error;
    const auto size = fs::file_size(database, error);
    struct statvfs disk {};
    if (error || statvfs(folder.c_str(), &disk) != 0) return;
    const std::uintmax_t free = std::uintmax_t{disk.f_bavail} * disk.f_frsize;
    if (free < size)
        throw BackupFailed("Yedek klasörünün diskinde yer yok: " + folder.string() + " diskinde " +
                           std::to_string(free >> 20) + " MB boş, veritabanı " + std::to_string(size >> 20) +
                           " MB.\nDiskte yer açın ya da başka bir disk gösterin.");
}

std::int64_t Count(kavlora::Database& db, const char* table) {
    kavlora::Transaction transaction(db);
    transaction.start();
    kavlora::Query query(db, transaction);
    query.setSql(std::string("SELECT COUNT(*) FROM ") + table);
    query.open();
    const std::int64_t count = query.asInteger(std::size_t{0});
    query.close();
    transaction.commit();
    return count;
}

/// Restores `backup` into `scratch` and checks that it holds what the
/// backup wrote; the scratch database is dropped again.
void Verify(const std::string& backup, const kavlora::ConnectionParams& scratch, const kavlora::TableRecords& written) {
    kavlora::RestoreDatabase(backup, scratch);
    kavlora::Database restored;
    restored.open(scratch);
    std::string mismatch;
    for (const char* table : {"RECETE", "RECHAR"}) {
        const auto found = written.find(table);
        const std::int64_t expected = found == written.end() ? -1 : found->second;
        const std::int64_t count = Count(restored, table);
        if (count != expected)
            mismatch += std::string(table) + ": yedekte " + std::to_string(expected) + ", geri yüklenende " +
                        std::to_string(count) + " satır\n";
    }
    restored.drop();
    if (!mismatch.empty()) throw BackupFailed("Yedek doğrulanamadı:\n" + mismatch);
}

/// The name of `database` on the computer that writes the backup: for a
/// server, `path` there.
std::string OnSameComputer(const std::string& database, const std::string& path) {
    if (!kavlora::IsServerDatabaseName(database)) return path;
    return database.substr(0, database.find(':') + 1) + path;
}

void RemoveQuietly(const fs::path& path) {
    std::error_code ignored;
    fs::remove(path, ignored);
}

int Run(const Arguments& arguments) {
    const bool local = !kavlora::IsServerDatabaseName(arguments.database);
    if (local && geteuid() == 0)
        throw BackupFailed(
            "root olarak yedek alınmaz: root'un bıraktığı kilit dosyaları eczane programını dışarıda bırakır.\n"
            "Veritabanı klasörünün grubundaki bir kullanıcıyla çalıştırın: sudo -u KULLANICI kavlora-backup ...");
    // For a server the folder is on its computer, where this runs too: the
    // server writes the backup, this names or removes it.
    const fs::path folder(arguments.folder);
    CheckFolder(folder);
    CheckRoom(folder, arguments.database);
    const kavlora::BackupTime time = arguments.time.value_or(Now());
    const std::string name = kavlora::BackupName(time);
    const std::string backup = (folder / name).string();
    const std::string unfinished = (folder / ("." + name + ".yaziliyor")).string();
    const std::string scratch = (folder / ("." + name + ".dogrulama.fdb")).string();
    if (fs::exists(backup) || fs::exists(unfinished) || fs::exists(scratch))
        throw BackupFailed("Bu adda bir yedek zaten var, ona dokunulmadı: " + backup);

    kavlora::ConnectionParams source;
    source.databaseName = arguments.database;
    if (const char* user = std::getenv("ISC_USER"); user && *user) source.userName = user;
    if (const char* password = std::getenv("ISC_PASSWORD")) source.password = password;
    kavlora::ConnectionParams scratchParams = source;
    scratchParams.databaseName = OnSameComputer(arguments.database, scratch);
    try {
        const kavlora::TableRecords written = kavlora::BackUpDatabase(source, unfinished);
        Verify(unfinished, scratchParams, written);
        if (std::rename(unfinished.c_str(), backup.c_str()) != 0)
            throw BackupFailed("Yedek adlandırılamadı: " + backup + "\n" + std::strerror(errno));
    } catch (...) {
        RemoveQuietly(unfinished);
        RemoveQuietly(scratch);
        throw;
    }
    for (const std::string& old : kavlora::BackupsToRemove(kavlora::BackupNamesIn(folder.string())))
        RemoveQuietly(folder / old);
    std::printf("%s\n", backup.c_str());
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    // Backups and databases hold patients' data: no one outside the group reads them.
    umask(027);
    const std::vector<std::string> args(argv + 1, argv + argc);
    if (kavlora::AnswerStandardOption(args, "kavlora-backup", kUsage)) return 0;
    const std::optional<Arguments> arguments = Parse(args);
    if (!arguments) {
        std::fputs(kUsage, stderr);
        return 2;
    }
    int status = 1;
    try {
        status = Run(*arguments);
    } catch (const BackupFailed& failure) {
        std::fprintf(stderr, "kavlora-backup: %s\n", failure.what());
    } catch (const kavlora::DatabaseError& error) {
        std::fprintf(stderr, "kavlora-backup: %s veritabanının yedeği alınamadı:\n%s\n", arguments->database.c_str(),
                     kavlora::Cp1254ToUtf8(error.what()).c_str());
    }
    kavlora::ShutdownDatabaseClient();
    return status;
}
