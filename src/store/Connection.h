#pragma once

#include <string>

namespace kavlora {

class Database;
class Transaction;

/// Where the database is, as the pharmacy's settings give it: the values
/// "Database" and "Servername" of the system settings and the first
/// command-line argument (each empty when missing). Values are the file
/// system's bytes (UTF-8), handed to the client unchanged.
struct DatabaseLocation {
    std::string databaseSetting;
    std::string serverName;
    std::string argument;
};

/// The database file of a pharmacy on this computer.
extern const char* const kLocalDatabasePath;
/// The same database on the pharmacy's server (the server's own path).
extern const char* const kServerDatabasePath;

/// A host name, IPv4 address or bracketed IPv6 address, with an optional
/// "/port" or "/service": what the client reads as a server before ":path".
/// A path, a name with a blank or a single letter (a drive) is none.
bool IsServerName(const std::string& name);

/// Whether `databaseName` is "server:path", one the client opens through a
/// server (IsServerName before its first colon).
bool IsServerDatabaseName(const std::string& databaseName);

/// The database name the location selects: the argument when given, else
/// "Servername:path" when "Database" is "2" and a server is named, else the
/// local file. Throws DatabaseError when "Servername" is no server name.
std::string DatabaseNameFor(const DatabaseLocation& location);

/// Credentials for the attachment. The password is never logged or shown.
struct Credentials {
    std::string userName = "SYSDBA";
    std::string password;
};

/// The fixed first part of the connection failure message (code page 1254).
std::string ConnectionFailureText();

/// Attaches the database; no transaction is started, each is started when a
/// read or write needs it and ended after it. On a database error shows the
/// box "Database Bağlantı Hatası" with the fixed text and the database's
/// message, then throws ProgramStop (the program ends with 0).
void ConnectDatabase(Database& database, const DatabaseLocation& location, const Credentials& credentials);

}  // namespace kavlora
