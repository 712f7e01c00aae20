#include "Connection.h"

#include "Conversions.h"
#include "Database.h"
#include "Errors.h"
#include "Messages.h"

namespace kavlora {

#ifdef _WIN32
const char* const kLocalDatabasePath = "C:\\ZENVORA\\DATABASE\\ECZANE_AKTARIM.FDB";
#else
const char* const kLocalDatabasePath = KAVLORA_DATABASE_FOLDER "/ECZANE_AKTARIM.FDB";
#endif
const char* const kServerDatabasePath = "C:\\ZENVORA\\DATABASE\\ECZANE_AKTARIM.FDB";

std::string DatabaseNameFor(const DatabaseLocation& location) {
    if (!location.argument.empty()) return location.argument;
    if (location.databaseSetting == "2" && !location.serverName.empty())
        return location.serverName + ":" + kServerDatabasePath;
    return kLocalDatabasePath;
}

std::string ConnectionFailureText() {
    return Cp("Database Bağlantısı Sağlanamadı\r"
              "Eğer Sisteminizde Firewall Varsa Programa Geçiş İzni Veriniz\r"
              "Ağ Protokollerini Ve Ip Ayarlarınızı Kontrol Ediniz\r"
              "Dovrakis Programındaki Ayarları Kontrol Ediniz\r"
              "Veya Destek Aldığınız Firmaya Başvurunuz\r\r");
}

void ConnectDatabase(Database& database, Transaction& defaultTransaction,
                     const DatabaseLocation& location, const Credentials& credentials) {
    try {
        database.open({DatabaseNameFor(location), credentials.userName, credentials.password});
        database.setDefaultTransaction(&defaultTransaction);
        defaultTransaction.start();
    } catch (const DatabaseError& error) {
        database.close();
        ShowMessageBox({Cp("Database Bağlantı Hatası"), ConnectionFailureText() + error.what(),
                        MessageIcon::None, MessageButtons::Ok, MessageResult::Ok});
        throw ProgramStop();
    }
}

}  // namespace kavlora
