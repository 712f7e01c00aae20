#pragma once

#include <QString>
#include <string>

namespace kavlora {

/// The one crossing between the store's code page 1254 text and Qt.
QString ToQString(const std::string& cp1254);
/// Characters code page 1254 lacks become "?".
std::string FromQString(const QString& text);

}  // namespace kavlora
