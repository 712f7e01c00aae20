#pragma once

namespace kavlora {

/// `kavlora --set-password`: reads the database user's password from the
/// terminal without echo and stores it in the keychain. Needs a
/// QCoreApplication, opens no window and no database. Returns the exit code:
/// 0 stored, 1 not stored (the reason is on standard error).
int RunSetPassword();

}  // namespace kavlora
