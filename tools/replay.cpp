// kavlora-replay: replays saved pages through the program's page capture, as
// one browser window would see them complete, against a real database.
//
//   kavlora-replay [--kind N] [--] DATABASE PAGE...
//   kavlora-replay --page-text PAGE
//
// Capture notices go to standard output, message boxes to standard error.
// Exit status: 0, 1 when any message box was shown, 2 for wrong arguments
// or a database that cannot be opened.
#include <QCoreApplication>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "Connection.h"
#include "Database.h"
#include "Errors.h"
#include "Messages.h"
#include "PageCapture.h"
#include "PageText.h"
#include "Settings.h"
#include "TextCodec.h"
#include "ToolOptions.h"

namespace {

constexpr int kWrongArguments = 2;

const char* const kUsage =
    "Kullanım: kavlora-replay [--kind N] [--] VERİTABANI SAYFA...\n"
    "          kavlora-replay --page-text SAYFA\n"
    "          kavlora-replay --help | --version\n"
    "\n"
    "Kaydedilmiş web sayfalarını, bir tarayıcı penceresi onları sırayla açmış gibi\n"
    "programın reçete aktarımından geçirir ve VERİTABANI'na yazar. Kayıt\n"
    "bildirimleri standart çıktıya, ileti kutuları standart hataya yazılır.\n"
    "\n"
    "  --kind N         pencerenin reçete türü (0: SSK, varsayılan)\n"
    "  --page-text SAYFA  sayfanın okuyucuların gördüğü metnini yazar\n"
    "  --help           bu yardımı gösterir\n"
    "  --version        sürümü gösterir\n"
    "  --               seçeneklerin sonu\n"
    "\n"
    "Çıkış kodu: 0, bir ileti kutusu gösterildiyse 1, yanlış bağımsız değişken\n"
    "ya da açılamayan veritabanı için 2.\n";

void Usage() { std::cerr << kUsage; }

std::optional<std::string> ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    std::ostringstream bytes;
    bytes << in.rdbuf();
    if (in.bad()) return std::nullopt;
    return bytes.str();
}

/// The page text of a saved page file, or nothing when it cannot be read or
/// the page has no BODY.
std::optional<std::string> PageTextOf(const std::string& path) {
    const auto bytes = ReadFile(path);
    if (!bytes) return std::nullopt;
    return kavlora::SerializePageText(kavlora::DecodeHtmlBytes(*bytes).utf8);
}

void WriteLine(std::ostream& out, const std::string& cp1254) {
    out << kavlora::Cp1254ToUtf8(kavlora::LineFeeds(cp1254)) << '\n' << std::flush;
}

int PrintPageText(const std::string& path) {
    const auto text = PageTextOf(path);
    if (!text) {
        std::cerr << "kavlora-replay: cannot read " << path << '\n';
        return kWrongArguments;
    }
    const std::string utf8 = kavlora::Cp1254ToUtf8(*text);
    std::fwrite(utf8.data(), 1, utf8.size(), stdout);
    return 0;
}

struct Arguments {
    int kind = 0;
    std::string database;
    std::vector<std::string> pages;
};

std::optional<Arguments> Parse(const std::vector<std::string>& args) {
    Arguments parsed;
    std::size_t i = 0;
    if (i < args.size() && args[i] == "--kind") {
        if (i + 1 >= args.size()) return std::nullopt;
        const std::string& value = args[i + 1];
        char* end = nullptr;
        const long kind = std::strtol(value.c_str(), &end, 10);
        if (value.empty() || *end != '\0' || kind < 0 || kind > 255) return std::nullopt;
        parsed.kind = static_cast<int>(kind);
        i += 2;
    }
    if (i < args.size() && args[i] == "--") ++i;
    if (args.size() - i < 2) return std::nullopt;
    parsed.database = args[i];
    parsed.pages.assign(args.begin() + static_cast<std::ptrdiff_t>(i) + 1, args.end());
    return parsed;
}

int Replay(const Arguments& args) {
    int boxes = 0;
    kavlora::SetMessageSink([&boxes](const kavlora::MessageRequest& request) {
        ++boxes;
        WriteLine(std::cerr, request.text);
        return request.defaultButton;
    });

    // The program's own user setting and password (ISC_PASSWORD or the keychain).
    const kavlora::Credentials credentials = kavlora::ReadCredentials();

    kavlora::Database database;
    kavlora::Transaction main(database, kavlora::TransactionEnd::CommitRetaining);
    kavlora::Transaction generatorTransaction(database);
    kavlora::Query generator(database, generatorTransaction);
    try {
        kavlora::ConnectDatabase(database, main, {"", "", args.database}, credentials);
    } catch (const kavlora::ProgramStop&) {
        return kWrongArguments;
    }
    {
        kavlora::PageCapture capture(database, generator,
                                     [](kavlora::PrescriptionKind, const std::string& text) {
                                         WriteLine(std::cout, text);
                                     });
        capture.prescriptionKind = static_cast<kavlora::PrescriptionKind>(args.kind);
        for (const std::string& page : args.pages) {
            const auto text = PageTextOf(page);
            if (!text) std::cerr << "kavlora-replay: cannot read " << page << " (handled as unreadable)\n";
            kavlora::Guarded([&] { capture.ProcessCompletedPage(text); });
        }
    }
    return boxes > 0 ? 1 : 0;
}

}  // namespace

int main(int argc, char** argv) {
    const std::vector<std::string> args(argv + 1, argv + argc);
    if (kavlora::AnswerStandardOption(args, "kavlora-replay", kUsage)) return 0;
    int status = kWrongArguments;
    if (args.size() == 2 && args[0] == "--page-text") {
        status = PrintPageText(args[1]);
    } else if (const auto parsed = Parse(args)) {
        QCoreApplication app(argc, argv);  // settings and the keychain need one
        status = Replay(*parsed);
    } else {
        Usage();
    }
    kavlora::ShutdownDatabaseClient();
    return status;
}
