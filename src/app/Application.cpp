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

bool GuardedApplication::notify(QObject* receiver, QEvent* event) {
    bool handled = false;
    Guarded([&] { handled = QApplication::notify(receiver, event); });
    return handled;
}

}  // namespace kavlora
