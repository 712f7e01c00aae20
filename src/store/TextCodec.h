#pragma once

#include <string>

namespace kavlora {

/// Code page 1254 bytes to UTF-8. Bytes the code page leaves undefined become "?".
std::string Cp1254ToUtf8(const std::string& text);
/// UTF-8 to code page 1254; characters the code page lacks, and malformed
/// sequences, become "?".
std::string Utf8ToCp1254(const std::string& text);

}  // namespace kavlora
