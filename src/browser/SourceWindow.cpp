/*
 * Shows a page's current HTML in a read-only text window. The window opens empty at once and is
 * filled when the engine hands over the HTML, which may be after this function has returned.
 */
#include "SourceWindow.h"

#include <QFontDatabase>
#include <QPlainTextEdit>
#include <QPointer>
#include <QWebEnginePage>

#include "BrowserPage.h"

namespace kavlora {

QPlainTextEdit* OpenSourceWindow(QWebEnginePage* page, QWidget* owner) {
    auto* source = new QPlainTextEdit(owner);
    source->setObjectName(QStringLiteral("SourceView"));
    // A widget with a parent is otherwise drawn inside it; the flag makes it a window of its own
    // while `owner` still deletes it.
    source->setWindowFlag(Qt::Window);
    source->setAttribute(Qt::WA_DeleteOnClose);
    source->setWindowTitle(page->url().toString());
    source->setReadOnly(true);
    source->setLineWrapMode(QPlainTextEdit::NoWrap);
    source->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    source->resize(owner->size());
    // The window may be closed before the engine answers.
    ReadPageHtml(*page, [shown = QPointer(source)](const QString& html) {
        if (shown) shown->setPlainText(html);
    });
    source->show();
    return source;
}

}  // namespace kavlora
