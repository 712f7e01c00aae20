#pragma once
// The Firebird client's calls as the store makes them: its master interface,
// and its exceptions as DatabaseError. For the store's own files only.
#include <firebird/Interface.h>

#include "Errors.h"

namespace kavlora {

Firebird::IMaster* Master();

/// One status object for one client call; disposed on scope exit.
class Status {
public:
    Status() : wrapper_(Master()->getStatus()) {}
    ~Status() { wrapper_.dispose(); }
    Status(const Status&) = delete;
    Status& operator=(const Status&) = delete;
    Firebird::ThrowStatusWrapper* operator&() { return &wrapper_; }

private:
    Firebird::ThrowStatusWrapper wrapper_;
};

/// The client's exception as a DatabaseError, its text in code page 1254.
DatabaseError ToDatabaseError(const Firebird::FbException& exception);

/// Runs one client call; the client's exception becomes our DatabaseError.
template <class Call>
decltype(auto) CallClient(Call&& call) {
    Status status;
    try {
        return call(&status);
    } catch (const Firebird::FbException& exception) {
        throw ToDatabaseError(exception);
    }
}

}  // namespace kavlora
