// kavlora-replay: replays saved pages through the program's page capture, as
// one browser window would see them complete, against a real database.
//
//   kavlora-replay [--kind N] [--charset NAME] [--] DATABASE PAGE...
//   kavlora-replay [--charset NAME] --page-text PAGE
//
// Pages are read as a browser reads them; one that declares no character set
// and is not UTF-8 is read as windows-1254, the web application's code page,
// and told on standard error. --charset stands for the character set the
// server's header named, which a saved file has lost.
// Capture notices go to standard output, message boxes to standard error, and
// so does what the self-check finds on a saved page, a line each beginning
// "Uyarı: " (findings leave the exit status as it is).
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
#include "Conversions.h"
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
    "Kullanım: kavlora-replay [--kind N] [--charset AD] [--] VERİTABANI SAYFA...\n"
    "          kavlora-replay [--charset AD] --page-text SAYFA\n"
    "          kavlora-replay --help | --version\n"
    "\n"
    "Kaydedilmiş web sayfalarını, bir tarayıcı penceresi onları sırayla açmış gibi\n"
    "programın reçete aktarımından geçirir ve VERİTABANI'na yazar. Kayıt\n"
    "bildirimleri standart çıktıya, ileti kutuları standart hataya yazılır.\n"
    "\n"
    "  --kind N           pencerenin reçete türü (0: SSK, varsayılan)\n"
    "  --charset AD       sayfaların karakter kümesi (windows-1254, ISO-8859-9,\n"
    "                     UTF-8...); sayfaların bildirdiğinin yerine geçer\n"
    "  --page-text SAYFA  sayfanın okuyucuların gördüğü metnini yazar\n"
    "  --help             bu yardımı gösterir\n"
    "  --version          sürümü gösterir\n"
    "  --                 seçeneklerin sonu\n"
    "\n"
    "Karakter kümesini bildirmeyen ve UTF-8 olmayan bir sayfa Windows-1254 (Türkçe)\n"
    "olarak okunur ve standart hataya bunu söyleyen bir uyarı yazılır.\n"
    "\n"
    "Kaydedilen bir reçetede sayfanın gösterdiğiyle aktarılan tutmadığında (barkodu\n"
    "bulunmayan ilaç, hiç aktarılmayan reçete, tutmayan genel toplam, okunamayan\n"
    "başlık değeri) standart hataya her biri için \"Uyarı: \" ile başlayan bir satır\n"
    "yazılır; çıkış kodunu değiştirmez.\n"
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

/// The page text of a saved page file, its bytes read in `charset` (an iconv
/// name) when given; nothing when it cannot be read or the page has no BODY.
/// A file read as windows-1254 for want of a declared character set is told
/// on standard error.
std::optional<std::string> PageTextOf(const std::string& path, const std::optional<std::string>& charset) {
    const auto bytes = ReadFile(path);
    if (!bytes) return std::nullopt;
    const kavlora::DecodedHtml html = kavlora::DecodeHtmlBytes(*bytes, charset);
    if (html.readAsWindows1254) {
        std::cerr << "Uyarı: " << path
                  << " karakter kümesini bildirmiyor ve UTF-8 değil; Windows-1254 (Türkçe) olarak okundu.\n";
    }
    return kavlora::SerializePageText(html.utf8);
}

/// `text` with its control characters other than line breaks and tabs
/// written as \xNN: a page's text must not drive the support person's terminal.
std::string EscapedControls(const std::string& text) {
    std::string shown;
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        if ((byte < 0x20 && c != '\n' && c != '\r' && c != '\t') || byte == 0x7F) {
            static const char kHex[] = "0123456789ABCDEF";
            shown += {'\\', 'x', kHex[byte >> 4], kHex[byte & 0x0F]};
        } else {
            shown += c;
        }
    }
    return shown;
}

void WriteLine(std::ostream& out, const std::string& cp1254) {
    out << EscapedControls(kavlora::Cp1254ToUtf8(kavlora::LineFeeds(cp1254))) << '\n' << std::flush;
}

int PrintPageText(const std::string& path, const std::optional<std::string>& charset) {
    const auto text = PageTextOf(path, charset);
    if (!text) {
        std::cerr << "kavlora-replay: " << path << " okunamadı.\n";
        return kWrongArguments;
    }
    const std::string utf8 = EscapedControls(kavlora::Cp1254ToUtf8(*text));
    std::fwrite(utf8.data(), 1, utf8.size(), stdout);
    return 0;
}

struct Arguments {
    int kind = 0;
    std::optional<std::string> charset;   ///< the iconv name --charset gives
    std::optional<std::string> pageText;  ///< the page of --page-text
    std::string database;
    std::vector<std::string> pages;
};

/// The prescription kind `value` names, 0 to 255.
std::optional<int> KindOf(const std::string& value) {
    char* end = nullptr;
    const long kind = std::strtol(value.c_str(), &end, 10);
    if (value.empty() || *end != '\0' || kind < 0 || kind > 255) return std::nullopt;
    return static_cast<int>(kind);
}

/// Takes the option `name` and its `value` into `parsed`; false when it is no
/// option of ours or its value is wrong.
bool TakeOption(const std::string& name, const std::string& value, Arguments& parsed) {
    if (name == "--kind") {
        const auto kind = KindOf(value);
        if (kind) parsed.kind = *kind;
        return kind.has_value();
    }
    if (name == "--charset") {
        parsed.charset = kavlora::IconvCharsetName(value);
        if (!parsed.charset) std::cerr << "kavlora-replay: bilinmeyen karakter kümesi: " << value << '\n';
        return parsed.charset.has_value();
    }
    if (name != "--page-text") return false;
    parsed.pageText = value;
    return true;
}

/// The options, each with its value, then the database and its pages, or
/// only the options when one is --page-text.
std::optional<Arguments> Parse(const std::vector<std::string>& args) {
    Arguments parsed;
    std::size_t i = 0;
    for (; i + 1 < args.size() && args[i].starts_with("--") && args[i] != "--"; i += 2) {
        if (!TakeOption(args[i], args[i + 1], parsed)) return std::nullopt;
    }
    if (parsed.pageText) return i == args.size() ? std::optional(parsed) : std::nullopt;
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
    const kavlora::Credentials credentials = kavlora::ReadCredentials(kavlora::TakeEnvironmentPassword());

    kavlora::Database database;
    kavlora::Transaction generatorTransaction(database);
    kavlora::Query generator(database, generatorTransaction);
    try {
        kavlora::ConnectDatabase(database, {"", "", args.database}, credentials);
    } catch (const kavlora::ProgramStop&) {
        return kWrongArguments;
    }
    {
        kavlora::PageCapture capture(
            database, generator,
            [](kavlora::PrescriptionKind, const std::string& text, const std::string&) { WriteLine(std::cout, text); });
        capture.prescriptionKind = static_cast<kavlora::PrescriptionKind>(args.kind);
        for (const std::string& page : args.pages) {
            const auto text = PageTextOf(page, args.charset);
            if (!text)
                std::cerr << "kavlora-replay: " << page << " okunamadı; okunamayan bir sayfa olarak işlendi.\n";
            kavlora::Guarded([&] { capture.ProcessCompletedPage(text); });
            for (const std::string& finding : capture.findings().Lines())
                WriteLine(std::cerr, kavlora::Cp("Uyarı: ") + finding);
        }
    }
    return boxes > 0 ? 1 : 0;
}

}  // namespace

int main(int argc, char** argv) {
    const std::vector<std::string> args(argv + 1, argv + argc);
    if (kavlora::AnswerStandardOption(args, "kavlora-replay", kUsage)) return 0;
    int status = kWrongArguments;
    const auto parsed = Parse(args);
    if (!parsed) {
        Usage();
    } else if (parsed->pageText) {
        status = PrintPageText(*parsed->pageText, parsed->charset);
    } else {
        QCoreApplication app(argc, argv);  // settings and the keychain need one
        status = Replay(*parsed);
    }
    kavlora::ShutdownDatabaseClient();
    return status;
}
