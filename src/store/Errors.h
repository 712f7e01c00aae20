#pragma once

#include <algorithm>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace kavlora {

/// A failure reported by the database or its client library. what() is the
/// database's own message text (code page 1254 bytes); code() is its first
/// error code, 0 when the client gave none; carries() finds any of its codes.
class DatabaseError : public std::runtime_error {
public:
    DatabaseError(const std::string& message, long code = 0, std::vector<long> codes = {})
        : std::runtime_error(message), code_(code), codes_(std::move(codes)) {}
    long code() const { return code_; }
    bool carries(long code) const {
        return code == code_ || std::find(codes_.begin(), codes_.end(), code) != codes_.end();
    }

private:
    long code_;
    std::vector<long> codes_;  ///< every error code the client gave, in order
};

/// The database could not be reached again after its attachment was lost,
/// or its disk has no room for a write: a write refused for it may succeed
/// later as it stands.
class DatabaseAway : public DatabaseError {
public:
    using DatabaseError::DatabaseError;
    explicit DatabaseAway(const DatabaseError& error) : DatabaseError(error) {}
};

/// Ends an operation after the user has already been told; the guard at the
/// event-handler boundary drops it without a further message.
class SilentAbort : public std::exception {
public:
    const char* what() const noexcept override { return "silent abort"; }
};

/// The program must stop now with exit code 0 (the connection failed and the
/// user has been told). Caught only by main().
class ProgramStop : public std::exception {
public:
    const char* what() const noexcept override { return "program stop"; }
};

}  // namespace kavlora
