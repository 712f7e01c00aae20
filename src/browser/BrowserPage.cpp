#include "BrowserPage.h"

#include <QCoreApplication>
#include <QWebEngineProfile>
#include <QWebEngineSettings>

namespace kavlora {

QWebEngineProfile* ProgramProfile() {
    static QWebEngineProfile* const profile = [] {
        auto* made = new QWebEngineProfile(QCoreApplication::instance());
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
