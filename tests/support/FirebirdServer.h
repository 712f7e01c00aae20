#pragma once

#include <string>
#include <sys/types.h>

#include "TempDatabase.h"

namespace kavlora::testing {

/// How a test server runs.
struct ServerOptions {
    std::string aliases;     ///< lines of databases.conf ("name = path")
    std::string serverMode;  ///< ServerMode of firebird.conf; empty: Firebird's default
    std::string lockFolder;  ///< FIREBIRD_LOCK; empty: a folder of its own
};

/// A real Firebird server of our own on a free loopback port, with its own
/// configuration and security database in a temporary folder, and two users
/// made for the test with random passwords: user() may create databases,
/// clerk() may only attach. Stopped with the object.
class FirebirdServer {
public:
    explicit FirebirdServer(const ServerOptions& options = {});
    ~FirebirdServer();
    FirebirdServer(const FirebirdServer&) = delete;
    FirebirdServer& operator=(const FirebirdServer&) = delete;

    /// "127.0.0.1/PORT", the server part of a database name.
    std::string address() const;
    const std::string& user() const { return user_; }
    const std::string& password() const { return password_; }
    const std::string& clerk() const { return clerk_; }
    const std::string& clerkPassword() const { return clerkPassword_; }
    const std::filesystem::path& folder() const { return dir_.path(); }

    /// Stops the server at once, as a crash or a power cut would, and starts
    /// it again on the same port.
    void kill();
    void start();

private:
    void writeConfiguration(const ServerOptions& options);
    void createSecurityDatabase();

    TempDir dir_;
    int port_ = 0;
    pid_t pid_ = -1;
    std::string user_ = "KAVTEST";
    std::string password_;
    std::string clerk_ = "KAVCLERK";
    std::string clerkPassword_;
    std::string lockFolder_;
};

}  // namespace kavlora::testing
