#pragma once

#include <QApplication>

namespace kavlora {

/// The program's name for Qt: "Kavlora" names its data folders. No display
/// name: Qt would append it to every window title, and the windows' titles
/// are exactly their own.
void SetProgramIdentity();

/// The application object. No exception may cross the Qt event loop: one that
/// escapes an event handler ends in the guard (kavlora::Guarded) here.
/// Handlers still guard their own bodies; this is the last line.
class GuardedApplication : public QApplication {
public:
    using QApplication::QApplication;
    bool notify(QObject* receiver, QEvent* event) override;
};

}  // namespace kavlora
