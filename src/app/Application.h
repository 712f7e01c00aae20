#pragma once

#include <QApplication>
#include <memory>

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

/// The program's application object, on X (Qt's xcb platform) when the
/// desktop is Wayland and XWayland runs: the compositor places a Wayland
/// client's windows where it likes, and the main window and the capture
/// notice belong in the bottom right, which an X window manager grants. A
/// platform the user chose (QT_QPA_PLATFORM) stays, and without an X server
/// Qt takes Wayland. Programs the desktop opens for us (a folder, a link)
/// choose their own.
std::unique_ptr<GuardedApplication> MakeApplication(int& argc, char** argv);

}  // namespace kavlora
