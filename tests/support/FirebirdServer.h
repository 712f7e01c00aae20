#pragma once

#include <string>
#include <sys/types.h>

#include "TempDatabase.h"

namespace kavlora::testing {

/// A real Firebird server of our own on a free loopback port, with its own
/// configuration and security database in a temporary folder, and one user
/// made for the test with a random password. Stopped with the object.
class FirebirdServer {
public:
    /// `aliases` lines go to the server's databases.conf ("name = path").
    explicit FirebirdServer(const std::string& aliases = "");
    ~FirebirdServer();
    FirebirdServer(const FirebirdServer&) = delete;
    FirebirdServer& operator=(const FirebirdServer&) = delete;

    /// "127.0.0.1/PORT", the server part of a database name.
    std::string address() const;
    const std::string& user() const { return user_; }
    const std::string& password() const { return password_; }
    const std::filesystem::path& folder() const { return dir_.path(); }

private:
    void writeConfiguration(const std::string& aliases);
    void createSecurityDatabase();
    void start();

    TempDir dir_;
    int port_ = 0;
    pid_t pid_ = -1;
    std::string user_ = "KAVTEST";
    std::string password_;
};

}  // namespace kavlora::testing
