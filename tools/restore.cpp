// kavlora-restore BACKUP NEWDATABASE: makes a new prescription store from a
// backup of kavlora-backup (or gbak). It never writes over a file: the
// pharmacist's dealer puts the new database in place once it is checked.
// Exit status: 0 when the database was made, 1 when it could not be (nothing
// half made is left), 2 for wrong arguments.
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "Backup.h"
#include "Connection.h"
#include "Database.h"
#include "Errors.h"
#include "LocalEngine.h"
#include "TextCodec.h"
#include "ToolOptions.h"

namespace {

const char* const kUsage =
    "Kullanım: kavlora-restore [--] YEDEK YENİ_VERİTABANI\n"
    "          kavlora-restore --help | --version\n"
    "\n"
    "kavlora-backup'ın (ya da gbak'ın) YEDEK dosyasından YENİ_VERİTABANI'nı\n"
    "oluşturur; var olan bir dosyanın üzerine asla yazmaz. Yeni veritabanı\n"
    "klasörünün grubunu alır. Sunucudaki bir veritabanı (sunucu:yol) için\n"
    "kullanıcı ve parola ISC_USER ve ISC_PASSWORD ortam değişkenlerinden alınır.\n"
    "\n"
    "  --help     bu yardımı gösterir\n"
    "  --version  sürümü gösterir\n"
    "  --         seçeneklerin sonu\n"
    "\n"
    "Çıkış kodu: veritabanı oluşturulduysa 0, oluşturulamadıysa 1, yanlış\n"
    "bağımsız değişken için 2.\n";

}  // namespace

int main(int argc, char** argv) {
    // Backups and databases hold patients' data: no one outside the group reads them.
    umask(027);
    std::vector<std::string> args(argv + 1, argv + argc);
    if (kavlora::AnswerStandardOption(args, "kavlora-restore", kUsage)) return 0;
    if (!args.empty() && args[0] == "--") args.erase(args.begin());
    if (args.size() != 2 || args[0].empty() || args[1].empty() || args[0][0] == '-' || args[1][0] == '-') {
        std::fputs(kUsage, stderr);
        return 2;
    }
    const std::string& backup = args[0];
    kavlora::ConnectionParams params;
    params.databaseName = args[1];
    if (const char* user = std::getenv("ISC_USER"); user && *user) params.userName = user;
    if (const char* password = std::getenv("ISC_PASSWORD")) params.password = password;
    const bool local = !kavlora::IsServerDatabaseName(params.databaseName);
    std::error_code error;
    if (local && std::filesystem::exists(std::filesystem::symlink_status(params.databaseName, error))) {
        std::fprintf(stderr, "kavlora-restore: bu adda bir dosya zaten var, ona dokunulmadı: %s\n",
                     params.databaseName.c_str());
        return 1;
    }
    if (local && geteuid() == 0) {
        std::fprintf(stderr,
                     "kavlora-restore: root olarak çalıştırılmaz: veritabanı root'un olur ve eczane programı onu "
                     "açamaz.\nVeritabanı klasörünün grubundaki bir kullanıcıyla çalıştırın.\n");
        return 1;
    }
    int status = 0;
    try {
        kavlora::RestoreDatabase(backup, params);
        std::printf("Veritabanı oluşturuldu: %s\n", params.databaseName.c_str());
    } catch (const kavlora::DatabaseError& failure) {
        // What a failed restore left is its own: the name was free before.
        if (local) std::filesystem::remove(params.databaseName, error);
        std::fprintf(stderr, "kavlora-restore: %s oluşturulamadı:\n%s\n", params.databaseName.c_str(),
                     kavlora::Cp1254ToUtf8(failure.what()).c_str());
        status = 1;
    }
    kavlora::ShutdownDatabaseClient();
    return status;
}
