#include "Application.h"

#include "Messages.h"

namespace kavlora {

void SetProgramIdentity() { QCoreApplication::setApplicationName(QStringLiteral("Kavlora")); }

bool GuardedApplication::notify(QObject* receiver, QEvent* event) {
    bool handled = false;
    Guarded([&] { handled = QApplication::notify(receiver, event); });
    return handled;
}

}  // namespace kavlora
