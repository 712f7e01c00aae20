#pragma once

#include <QString>

namespace kavlora {

/// The password the operating system's keychain holds for a database user
/// (service "Kavlora", key = user name). Empty when it holds none or no
/// keychain answers; that is no error. Waits for the keychain in a local
/// event loop.
QString ReadKeychainPassword(const QString& userName);

/// Stores a database user's password in the keychain. Returns false and the
/// keychain's reason when it refused or there is none. Never falls back to a
/// clear-text file.
bool WriteKeychainPassword(const QString& userName, const QString& password, QString& reason);

}  // namespace kavlora
