#pragma once

#include <QString>
#include <functional>

namespace kavlora {

// What the grid asks of the desktop, replaceable so that tests can record it.

/// The grid's beep (a search that cannot start). Default: QApplication::beep.
void GridBeep();
using BeepFunction = std::function<void()>;
/// Installs a beep and returns the one it replaces (null restores the default).
BeepFunction SetGridBeep(BeepFunction beep);

/// Opens `text` as a document with the desktop's default handler: a local
/// file when a file of that name exists, otherwise the URL the text names.
/// Returns whether the desktop took it.
bool OpenDocument(const QString& text);
using DocumentOpener = std::function<bool(const QString&)>;
/// Installs an opener and returns the one it replaces (null restores the default).
DocumentOpener SetDocumentOpener(DocumentOpener opener);

}  // namespace kavlora
