#include "Edition.h"

#include <QGuiApplication>

namespace kavlora {
namespace {

/// The edition NameApplication made the running one.
Edition running = Edition::Program;

QString NameOf(Edition edition) {
    return edition == Edition::Demo ? QStringLiteral("Kavlora Deneme") : QStringLiteral("Kavlora");
}

}  // namespace

Edition EditionAsked() { return qEnvironmentVariableIsEmpty("KAVLORA_DEMO") ? Edition::Program : Edition::Demo; }

void NameApplication(Edition edition) {
    running = edition;
    QCoreApplication::setApplicationName(NameOf(edition));
    // An empty display name appends nothing to a caption.
    QGuiApplication::setApplicationDisplayName(edition == Edition::Demo ? NameOf(edition) : QString());
}

QSettings UserSettings() {
    // The organisation is the name too: the demo's settings stay out of the program's folder.
    return QSettings(QSettings::UserScope, NameOf(running), NameOf(running));
}

}  // namespace kavlora
