#include "BrowserPage.h"

#include <QCoreApplication>
#include <QDir>
#include <QStandardPaths>
#include <QWebEngineProfile>
#include <QWebEngineSettings>

namespace kavlora {

QString UserDataFolder() { return QStandardPaths::writableLocation(QStandardPaths::AppDataLocation); }

QWebEngineProfile* ProgramProfile() {
    static QWebEngineProfile* const profile = [] {
        auto* made = new QWebEngineProfile(QStringLiteral("tarayici"), QCoreApplication::instance());
        made->setPersistentStoragePath(QDir(UserDataFolder()).filePath(QStringLiteral("tarayici")));
        made->setHttpCacheType(QWebEngineProfile::DiskHttpCache);
        // Cookies a site marks as lasting are kept; session cookies end with the program.
        made->setPersistentCookiesPolicy(QWebEngineProfile::AllowPersistentCookies);
        made->settings()->setAttribute(QWebEngineSettings::JavascriptCanOpenWindows, true);
        return made;
    }();
    return profile;
}

BrowserPage::BrowserPage(std::function<QWebEnginePage*()> newWindow, QObject* parent)
    : QWebEnginePage(ProgramProfile(), parent), newWindow_(std::move(newWindow)) {}

bool BrowserPage::acceptNavigationRequest(const QUrl& url, NavigationType, bool) {
    emit BeforeNavigate2(url);
    return true;
}

QWebEnginePage* BrowserPage::createWindow(WebWindowType) { return newWindow_(); }

}  // namespace kavlora
