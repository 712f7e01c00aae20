/*
 * Sorts the arguments into a CommandLine in one pass and holds the usage text. Nothing is acted on
 * or printed here, so the caller decides what wins when several options are given.
 */
#include "CommandLine.h"

#include <string_view>

namespace kavlora {

const char* const kUsageText =
    "Kullanım: kavlora [--] [VERİTABANI]\n"
    "          kavlora --set-password\n"
    "          kavlora --help | --version\n"
    "\n"
    "SSK eczane web uygulamasında kaydedilen ve silinen reçeteleri eczanenin\n"
    "Firebird veritabanına aktarır.\n"
    "\n"
    "  VERİTABANI      veritabanının tam adı: yerel bir dosya ya da sunucu:yol;\n"
    "                  verilmezse ayarlardaki konum kullanılır\n"
    "  --set-password  veritabanı kullanıcısının parolasını sorar ve anahtarlıkta saklar\n"
    "  --help          bu yardımı gösterir\n"
    "  --version       sürümü gösterir\n"
    "  --              seçeneklerin sonu (\"--\" ile başlayan bir VERİTABANI için)\n";

CommandLine ParseCommandLine(int argc, const char* const* argv) {
    CommandLine result;
    bool optionsEnded = false;
    for (int i = 1; i < argc; ++i) {
        const std::string_view argument = argv[i];
        if (!optionsEnded && argument == "--") {
            // Only the first "--" is swallowed. A second one counts as an ordinary argument, so
            // "-- --" names a database called "--".
            optionsEnded = true;
        } else if (!optionsEnded && argument.starts_with("--")) {
            if (argument == "--help")
                result.help = true;
            else if (argument == "--version")
                result.version = true;
            else if (argument == "--set-password")
                result.setPassword = true;
            else if (result.unknownOption.empty())
                result.unknownOption = argument;
        } else if (i == 1 || (i == 2 && std::string_view(argv[1]) == "--")) {
            // Position decides: "X" and "-- X" name the database, while in "--help X" the X stands
            // second without a leading "--" and is dropped.
            result.databaseArgument = argument;
        }
    }
    return result;
}

}  // namespace kavlora
