#pragma once

#include <QString>
#include <optional>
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

/// The password the environment gives (ISC_PASSWORD), taken out of it: the
/// variable is removed and its text in the environment the process started
/// with is overwritten, so that neither a process started afterwards (the web
/// engine's) nor /proc/PID/environ shows it. Empty when the variable is not
/// set. Each program takes it first thing, before it starts any process.
std::optional<QString> TakeEnvironmentPassword();

/// The database user and its password: `environmentPassword` when given,
/// else the keychain, else none.
Credentials ReadCredentials(const std::optional<QString>& environmentPassword);

}  // namespace kavlora
