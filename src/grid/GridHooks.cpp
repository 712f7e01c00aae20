/*
 * Sends beeps and document requests through two replaceable function slots shared by the whole
 * process, with the desktop as the fallback for an empty slot. Each setter swaps the slot's
 * content and returns the old one, so that a caller can put it back.
 */
#include "GridHooks.h"

#include <QApplication>
#include <QDesktopServices>
#include <QFileInfo>
#include <QUrl>
#include <utility>

namespace kavlora {
namespace {

// Being local, the static is built on first use, independent of initialization order between
// files.
BeepFunction& Beep() {
    static BeepFunction beep;
    return beep;
}

DocumentOpener& Opener() {
    static DocumentOpener opener;
    return opener;
}

bool DesktopOpen(const QString& text) {
    const QString trimmed = text.trimmed();
    const QUrl url = QFileInfo::exists(trimmed) ? QUrl::fromLocalFile(QFileInfo(trimmed).absoluteFilePath())
                                                : QUrl::fromUserInput(trimmed);
    return url.isValid() && QDesktopServices::openUrl(url);
}

}  // namespace

void GridBeep() {
    if (const BeepFunction& beep = Beep())
        beep();
    else
        QApplication::beep();
}

BeepFunction SetGridBeep(BeepFunction beep) { return std::exchange(Beep(), std::move(beep)); }

bool OpenDocument(const QString& text) {
    if (const DocumentOpener& opener = Opener()) return opener(text);
    return DesktopOpen(text);
}

DocumentOpener SetDocumentOpener(DocumentOpener opener) {
    return std::exchange(Opener(), std::move(opener));
}

}  // namespace kavlora
