#pragma once

#include <QString>
#include <QTextDocument>

namespace kavlora::testing {

/// What a view that reads markup wherever text looks like it (a tooltip, a
/// QLabel left at Qt::AutoText) shows of `text`: its characters as a person
/// reads them, an image as U+FFFC.
inline QString ShownByRichTextView(const QString& text) {
    if (!Qt::mightBeRichText(text)) return text;
    QTextDocument document;
    document.setHtml(text);
    return document.toPlainText();
}

}  // namespace kavlora::testing
