#include "Settings.h"

#include <QSettings>
#include <cstdlib>
#include <cstring>

#include "Edition.h"
#include "Keychain.h"
#include "QtText.h"

namespace kavlora {

DatabaseLocation ReadDatabaseLocation(const std::string& argument) {
    const QSettings system(QSettings::SystemScope, QStringLiteral("ZENTRIVO"), QStringLiteral("ECZANE"));
    DatabaseLocation location;
    // Locations are file-system and host names: UTF-8 bytes, as the client takes them.
    location.databaseSetting = system.value(QStringLiteral("Database")).toString().toStdString();
    location.serverName = system.value(QStringLiteral("Servername")).toString().toStdString();
    location.argument = argument;
    return location;
}

QString ReadDatabaseUser() {
    const QString name = UserSettings().value(QStringLiteral("DatabaseUser")).toString();
    return name.isEmpty() ? QStringLiteral("SYSDBA") : name;
}

std::optional<QString> TakeEnvironmentPassword() {
    char* text = std::getenv("ISC_PASSWORD");
    if (!text) return std::nullopt;
    const QString password = QString::fromLocal8Bit(text);
    explicit_bzero(text, std::strlen(text));
    unsetenv("ISC_PASSWORD");
    return password;
}

Credentials ReadCredentials(const std::optional<QString>& environmentPassword) {
    const QString user = ReadDatabaseUser();
    // The Firebird client's own convention comes first, so a service can run
    // without a keychain.
    const QString password = environmentPassword ? *environmentPassword : ReadKeychainPassword(user);
    return {FromQString(user), FromQString(password)};
}

}  // namespace kavlora
