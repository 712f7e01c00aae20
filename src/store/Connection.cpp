#include "Connection.h"

#include <optional>
#include <string_view>

#include "AsciiText.h"
#include "Conversions.h"
#include "Database.h"
#include "Errors.h"
#include "LocalEngine.h"
#include "LocalRefusal.h"
#include "Messages.h"
#include "TextCodec.h"

namespace kavlora {

#ifdef _WIN32
const char* const kLocalDatabasePath = "C:\\ZENVORA\\DATABASE\\ECZANE_AKTARIM.FDB";
#else
const char* const kLocalDatabasePath = KAVLORA_DATABASE_FOLDER "/ECZANE_AKTARIM.FDB";
#endif
const char* const kServerDatabasePath = "C:\\ZENVORA\\DATABASE\\ECZANE_AKTARIM.FDB";

namespace {

/// Letters beyond ASCII too: a pharmacy's server may carry a Turkish name
/// that its network resolves.
bool IsNameChar(char c) {
    return IsAsciiLetter(c) || IsAsciiDigit(c) || c == '-' || c == '_' || c == '.' ||
           static_cast<unsigned char>(c) >= 0x80;
}

/// What an IPv6 address is written with.
bool IsAddressChar(char c) {
    return IsAsciiDigit(c) || (AsciiLower(c) >= 'a' && AsciiLower(c) <= 'f') || c == ':' || c == '.';
}

bool AllOf(std::string_view text, bool (*allowed)(char)) {
    for (char c : text)
        if (!allowed(c)) return false;
    return !text.empty();
}

/// What comes before the engine's own text: for a database on this
/// computer the cause and the step where the file tells them, never the
/// network's advice; for a server the advice the message always gave.
std::string RefusalText(const std::string& name, const DatabaseError& error) {
    // "server/port:path" has a slash before its colon, as a local path may.
    const bool onServer = IsServerName(name.substr(0, name.find(':')));
    if (name.empty() || onServer || !IsLocalDatabaseName(name)) return ConnectionFailureText();
    const std::optional<std::string> cause = LocalRefusal(name, error);
    return Cp("Database Bağlantısı Sağlanamadı\r") + (cause ? *cause + "\r\r" : std::string());
}

}  // namespace

bool IsServerName(const std::string& name) {
    const std::string_view whole(name);
    const std::size_t slash = whole.find('/');
    const std::string_view host = whole.substr(0, slash);
    if (slash != std::string_view::npos && !AllOf(whole.substr(slash + 1), IsNameChar)) return false;
    if (host.size() > 2 && host.front() == '[' && host.back() == ']')
        return AllOf(host.substr(1, host.size() - 2), IsAddressChar);
    // One letter before ":path" reads as a drive letter, a local path.
    return host.size() > 1 && host.front() != '-' && host.front() != '.' && AllOf(host, IsNameChar);
}

bool IsServerDatabaseName(const std::string& databaseName) {
    const std::size_t colon = databaseName.find(':');
    return colon != std::string::npos && IsServerName(databaseName.substr(0, colon));
}

std::string DatabaseNameFor(const DatabaseLocation& location) {
    if (!location.argument.empty()) return location.argument;
    if (location.databaseSetting == "2" && !location.serverName.empty()) {
        if (!IsServerName(location.serverName))
            throw DatabaseError(Cp("Servername ayarı bir sunucu adı değil: ") +
                                Utf8ToCp1254(location.serverName));
        return location.serverName + ":" + kServerDatabasePath;
    }
    return kLocalDatabasePath;
}

std::string ConnectionFailureText() {
    return Cp("Database Bağlantısı Sağlanamadı\r"
              "Eğer Sisteminizde Firewall Varsa Programa Geçiş İzni Veriniz\r"
              "Ağ Protokollerini Ve Ip Ayarlarınızı Kontrol Ediniz\r"
              "Dovrakis Programındaki Ayarları Kontrol Ediniz\r"
              "Veya Destek Aldığınız Firmaya Başvurunuz\r\r");
}

void ConnectDatabase(Database& database, const DatabaseLocation& location, const Credentials& credentials) {
    std::string name;
    try {
        name = DatabaseNameFor(location);
        database.open({name, credentials.userName, credentials.password});
    } catch (const DatabaseError& error) {
        database.close();
        // Which database, and so which server, could not be reached.
        const std::string where = name.empty() ? "" : "\r\r" + Cp("Veritabanı: ") + Utf8ToCp1254(name);
        ShowMessageBox({Cp("Database Bağlantı Hatası"), RefusalText(name, error) + error.what() + where,
                        MessageIcon::None, MessageButtons::Ok, MessageResult::Ok});
        throw ProgramStop();
    }
}

}  // namespace kavlora
