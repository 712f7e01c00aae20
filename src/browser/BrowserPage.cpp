#include "BrowserPage.h"

#include <QCoreApplication>
#include <QDir>
#include <QStandardPaths>
#include <QWebEngineHistory>
#include <QWebEngineProfile>
#include <QWebEngineSettings>

#include "Conversions.h"
#include "Messages.h"

namespace kavlora {
namespace {

/// Asks whether a page that a form opened may send its form again.
bool ConfirmFormResend() {
    const MessageRequest question{
        Cp("Uyarı"),
        Cp("Bu sayfa bir formun gönderilmesiyle açıldı. Sayfa yenilenirse form yeniden gönderilir "
           "ve aynı işlem (örneğin bir reçetenin kaydı) ikinci kez yapılabilir.\r\r"
           "Form yeniden gönderilsin mi?"),
        MessageIcon::Question, MessageButtons::YesNo, MessageResult::No};
    return ShowMessageBox(question) == MessageResult::Yes;
}

}  // namespace

QString UserDataFolder() { return QStandardPaths::writableLocation(QStandardPaths::AppDataLocation); }

QWebEngineProfile* ProgramProfile() {
    static QWebEngineProfile* const profile = [] {
        auto* made = new QWebEngineProfile(QStringLiteral("tarayici"), QCoreApplication::instance());
        made->setPersistentStoragePath(QDir(UserDataFolder()).filePath(QStringLiteral("tarayici")));
        made->setHttpCacheType(QWebEngineProfile::DiskHttpCache);
        // Cookies a site marks as lasting are kept; session cookies end with the program.
        made->setPersistentCookiesPolicy(QWebEngineProfile::AllowPersistentCookies);
        made->settings()->setAttribute(QWebEngineSettings::JavascriptCanOpenWindows, true);
        // Turkish pages from the sites; the engine's own pages follow the
        // program's locale (Turkish since start-up).
        made->setHttpAcceptLanguage(QStringLiteral("tr-TR,tr"));
        return made;
    }();
    return profile;
}

BrowserPage::BrowserPage(std::function<QWebEnginePage*()> newWindow, QObject* parent)
    : QWebEnginePage(ProgramProfile(), parent), newWindow_(std::move(newWindow)) {
    connect(this, &QWebEnginePage::loadFinished, this, &BrowserPage::NoteHistory);
}

bool BrowserPage::ShowsFormAnswer() const { return formHistory_.OpenedByForm(history()->currentItemIndex()); }

void BrowserPage::triggerAction(WebAction action, bool checked) {
    const bool reload = action == Reload || action == ReloadAndBypassCache;
    if (reload && ShowsFormAnswer() && !ConfirmFormResend()) return;
    QWebEnginePage::triggerAction(action, checked);
}

void BrowserPage::NoteHistory() {
    QList<QUrl> entries;
    for (const QWebEngineHistoryItem& item : history()->items()) entries.append(item.url());
    formHistory_.Update(entries, history()->currentItemIndex());
}

bool BrowserPage::acceptNavigationRequest(const QUrl& url, NavigationType type, bool isMainFrame) {
    // The engine reports a script's reload as a redirect to the address shown;
    // on a page that a form opened it would send the form again.
    if (isMainFrame && type == NavigationTypeRedirect && ShowsFormAnswer() &&
        url.adjusted(QUrl::RemoveFragment) == this->url().adjusted(QUrl::RemoveFragment)) {
        // Asked once the engine's call has returned.
        QMetaObject::invokeMethod(this, [this] { triggerAction(Reload); }, Qt::QueuedConnection);
        return false;
    }
    if (isMainFrame) formHistory_.NavigationRequested(type);
    emit BeforeNavigate2(url);
    return true;
}

QWebEnginePage* BrowserPage::createWindow(WebWindowType) { return newWindow_(); }

}  // namespace kavlora
