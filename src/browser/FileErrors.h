#pragma once

#include <QString>

namespace kavlora {

/// Why a file or folder could not be written, for the user, from the
/// system's error number (errno): the usual causes in words of their own,
/// any other in the system's text.
QString FileErrorText(int error);

}  // namespace kavlora
