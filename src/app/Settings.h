#pragma once

#include <QString>
#include <string>

#include "Connection.h"

namespace kavlora {

/// The database location: "Database" and "Servername" of the system-wide
/// settings ZENTRIVO/ECZANE (read, never written; the registry key
/// HKEY_LOCAL_MACHINE\Software\ZENTRIVO\ECZANE on Windows) and the
/// command-line argument (UTF-8 bytes as the file system has them; empty
/// when none).
DatabaseLocation ReadDatabaseLocation(const std::string& argument);

/// The database user of the user settings (UserSettings), key
/// "DatabaseUser"; SYSDBA when not set.
QString ReadDatabaseUser();

/// The database user and its password: the environment variable
/// ISC_PASSWORD when set, else the keychain, else none.
Credentials ReadCredentials();

}  // namespace kavlora
