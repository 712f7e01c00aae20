#include "Settings.h"

#include <QSettings>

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

Credentials ReadCredentials() {
    const QString user = ReadDatabaseUser();
    // The Firebird client's own convention comes first, so a service can run
    // without a keychain.
    const QString password = qEnvironmentVariableIsSet("ISC_PASSWORD")
                                 ? qEnvironmentVariable("ISC_PASSWORD")
                                 : ReadKeychainPassword(user);
    return {FromQString(user), FromQString(password)};
}

}  // namespace kavlora
