#include "Application.h"

#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

#include "Edition.h"
#include "Messages.h"

namespace kavlora {

void SetUpApplication(QCoreApplication& application) {
    NameApplication(EditionAsked());
    QLocale::setDefault(QLocale(QLocale::Turkish, QLocale::Turkey));
    auto* translator = new QTranslator(&application);
    if (translator->load(QLocale(), QStringLiteral("qt"), QStringLiteral("_"),
                         QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QCoreApplication::installTranslator(translator);
}

namespace {

constexpr const char* kPlatformVariable = "QT_QPA_PLATFORM";

/// Whether X is chosen for the application object about to be made.
bool ChooseXOnWayland() {
    if (!qEnvironmentVariableIsEmpty(kPlatformVariable) || qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY") ||
        qEnvironmentVariableIsEmpty("DISPLAY"))
        return false;
    // Wayland stays behind X, should the X server not take us.
    qputenv(kPlatformVariable, "xcb;wayland");
    return true;
}

}  // namespace

std::unique_ptr<GuardedApplication> MakeApplication(int& argc, char** argv) {
    const bool choseX = ChooseXOnWayland();
    auto application = std::make_unique<GuardedApplication>(argc, argv);
    // Qt reads the variable only while the object is made.
    if (choseX) qunsetenv(kPlatformVariable);
    return application;
}

bool GuardedApplication::notify(QObject* receiver, QEvent* event) {
    bool handled = false;
    Guarded([&] { handled = QApplication::notify(receiver, event); });
    return handled;
}

}  // namespace kavlora
