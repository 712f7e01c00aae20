// kavlora-createdb PATH: makes a new, empty prescription store.
// A local PATH uses the embedded engine; "server:path" asks a Firebird
// server, with the user and password of ISC_USER and ISC_PASSWORD.
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "Database.h"
#include "Errors.h"
#include "Schema.h"
#include "TextCodec.h"
#include "ToolOptions.h"

namespace {

const char* const kUsage =
    "Kullanım: kavlora-createdb [--] YOL\n"
    "          kavlora-createdb --help | --version\n"
    "\n"
    "YOL'da boş bir reçete veritabanı oluşturur; var olan bir dosyaya dokunmaz.\n"
    "YOL yerel bir dosya ya da sunucu:yol biçiminde bir Firebird sunucusundaki\n"
    "veritabanıdır; sunucuda ISC_USER ve ISC_PASSWORD ortam değişkenlerindeki\n"
    "kullanıcı ve parola kullanılır.\n"
    "\n"
    "  --help     bu yardımı gösterir\n"
    "  --version  sürümü gösterir\n"
    "  --         seçeneklerin sonu (\"-\" ile başlayan bir YOL için)\n";

/// The path of the arguments, or nothing when they name none or more than one.
const std::string* PathArgument(const std::vector<std::string>& args) {
    const bool ended = !args.empty() && args[0] == "--";
    const std::size_t first = ended ? 1 : 0;
    if (args.size() != first + 1 || args[first].empty() || (!ended && args[first][0] == '-')) return nullptr;
    return &args[first];
}

}  // namespace

int main(int argc, char** argv) {
    const std::vector<std::string> args(argv + 1, argv + argc);
    if (kavlora::AnswerStandardOption(args, "kavlora-createdb", kUsage)) return 0;
    const std::string* path = PathArgument(args);
    if (!path) {
        std::fputs(kUsage, stderr);
        return 2;
    }
    kavlora::ConnectionParams params;
    params.databaseName = *path;
    if (const char* user = std::getenv("ISC_USER"); user && *user) params.userName = user;
    if (const char* password = std::getenv("ISC_PASSWORD")) params.password = password;
    int status = 0;
    try {
        kavlora::CreateStoreDatabase(params);
        std::printf("Veritabanı oluşturuldu: %s\n", path->c_str());
    } catch (const kavlora::DatabaseError& error) {
        std::fprintf(stderr, "kavlora-createdb: %s oluşturulamadı:\n%s\n", path->c_str(),
                     kavlora::Cp1254ToUtf8(error.what()).c_str());
        status = 1;
    }
    kavlora::ShutdownDatabaseClient();
    return status;
}
