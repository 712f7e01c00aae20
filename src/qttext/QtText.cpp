/*
 * Both conversions pass through UTF-8, the form shared with TextCodec, and hand over sizes
 * explicitly, so a NUL character does not end the text here.
 */
#include "QtText.h"

#include "TextCodec.h"

namespace kavlora {

QString ToQString(const std::string& cp1254) {
    const std::string utf8 = Cp1254ToUtf8(cp1254);
    return QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size()));
}

std::string FromQString(const QString& text) {
    const QByteArray utf8 = text.toUtf8();
    return Utf8ToCp1254(std::string(utf8.constData(), static_cast<std::size_t>(utf8.size())));
}

}  // namespace kavlora
