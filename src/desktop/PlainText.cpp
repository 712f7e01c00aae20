#include "PlainText.h"

namespace kavlora {

QString AsPlainText(const QString& text) {
    if (text.isEmpty()) return text;
    // Each line break its own <br>: Qt's own conversion makes a blank line a
    // paragraph break, which the view shows as no line at all.
    QString lines = text.toHtmlEscaped();
    lines.replace(u'\n', QStringLiteral("<br>"));
    return QStringLiteral("<p style=\"white-space:pre-wrap\">") + lines + QStringLiteral("</p>");
}

}  // namespace kavlora
