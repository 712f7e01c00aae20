#pragma once

#include <QApplication>

namespace kavlora {

/// Sets up the application object as the program runs: named after the
/// edition the environment asks for (NameApplication: the name of the data
/// folders, and only the demo's on every window title), the Turkish locale
/// (the web engine asks for Turkish pages and shows its own pages in Turkish)
/// and Qt's Turkish translations for its own boxes and dialogs. Without the
/// translations installed Qt's English texts stay.
void SetUpApplication(QCoreApplication& application);

/// The application object. No exception may cross the Qt event loop: one that
/// escapes an event handler ends in the guard (kavlora::Guarded) here.
/// Handlers still guard their own bodies; this is the last line.
class GuardedApplication : public QApplication {
public:
    using QApplication::QApplication;
    bool notify(QObject* receiver, QEvent* event) override;
};

}  // namespace kavlora
