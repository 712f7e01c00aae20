#include "BrowserPage.h"

#include <QCoreApplication>
#include <QDir>
#include <QInputDialog>
#include <QStandardPaths>
#include <QUuid>
#include <QWebEngineHistory>
#include <QWebEngineProfile>
#include <QWebEngineScript>
#include <QWebEngineScriptCollection>
#include <QWebEngineSettings>
#include <QWebEngineView>

#include "Conversions.h"
#include "Messages.h"
#include "QtText.h"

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

/// A box of the page's own, as the program's boxes look: its title, the
/// page's text, Turkish buttons.
MessageRequest PageBox(const QString& text, MessageButtons buttons) {
    return {ProgramTitle(), FromQString(text),
            buttons == MessageButtons::Ok ? MessageIcon::None : MessageIcon::Question, buttons,
            MessageResult::Ok};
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
    : QWebEnginePage(ProgramProfile(), parent),
      newWindow_(std::move(newWindow)),
      readyMarker_(QStringLiteral("kavlora-document-ready-") + QUuid::createUuid().toString(QUuid::Id128)) {
    // In a world of its own, where the page's scripts cannot see the marker
    // nor replace the console.
    QWebEngineScript ready;
    ready.setName(QStringLiteral("kavlora-document-ready"));
    ready.setInjectionPoint(QWebEngineScript::DocumentReady);
    ready.setWorldId(QWebEngineScript::ApplicationWorld);
    ready.setRunsOnSubFrames(false);
    ready.setSourceCode(QStringLiteral("console.log('%1');").arg(readyMarker_));
    scripts().insert(ready);
    connect(this, &QWebEnginePage::loadFinished, this, [this] {
        navigationUnderWay_ = false;
        NoteHistory();
    });
    // A link within the page makes an entry without a load.
    connect(this, &QWebEnginePage::urlChanged, this, &BrowserPage::NoteHistory);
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

bool BrowserPage::IsScriptReload(const QUrl& url, NavigationType type) const {
    return type == NavigationTypeRedirect && !navigationUnderWay_ && ShowsFormAnswer() &&
           url.adjusted(QUrl::RemoveFragment) == this->url().adjusted(QUrl::RemoveFragment);
}

bool BrowserPage::acceptNavigationRequest(const QUrl& url, NavigationType type, bool isMainFrame) {
    // On a page that a form opened a script's reload would send the form again.
    if (isMainFrame && IsScriptReload(url, type)) {
        // Asked once the engine's call has returned.
        QMetaObject::invokeMethod(this, [this] { triggerAction(Reload); }, Qt::QueuedConnection);
        return false;
    }
    if (isMainFrame) {
        formHistory_.NavigationRequested(type);
        emit LeavingDocument();
        navigationUnderWay_ = true;
    }
    emit BeforeNavigate2(url);
    return true;
}

QWebEnginePage* BrowserPage::createWindow(WebWindowType) { return newWindow_(); }

void BrowserPage::javaScriptConsoleMessage(JavaScriptConsoleMessageLevel level, const QString& message, int line,
                                           const QString& source) {
    if (message != readyMarker_) return QWebEnginePage::javaScriptConsoleMessage(level, message, line, source);
    navigationUnderWay_ = false;
    emit DocumentReady();
}

template <class Box>
auto BrowserPage::WithDialog(Box box) {
    ++dialogsShown_;
    ++dialogsOpen_;
    struct Closed {
        int& open;
        ~Closed() { --open; }
    } closed{dialogsOpen_};
    return box();
}

void BrowserPage::javaScriptAlert(const QUrl&, const QString& text) {
    WithDialog([&] { return ShowMessageBox(PageBox(text, MessageButtons::Ok)); });
}

bool BrowserPage::javaScriptConfirm(const QUrl&, const QString& text) {
    return WithDialog([&] { return ShowMessageBox(PageBox(text, MessageButtons::OkCancel)); }) == MessageResult::Ok;
}

bool BrowserPage::javaScriptPrompt(const QUrl&, const QString& text, const QString& value, QString* result) {
    return WithDialog([&] {
        bool ok = false;
        *result = QInputDialog::getText(QWebEngineView::forPage(this), ToQString(ProgramTitle()), text, QLineEdit::Normal, value, &ok);
        return ok;
    });
}

}  // namespace kavlora
