#include "BrowserPage.h"

#include <QAuthenticator>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QInputDialog>
#include <QStandardPaths>
#include <QSslCertificate>
#include <QUuid>
#include <QWebEngineCertificateError>
#include <QWebEngineHistory>
#include <QWebEngineProfile>
#include <QWebEngineScript>
#include <QWebEngineScriptCollection>
#include <QWebEngineSettings>
#include <QWebEngineView>
#include <utility>

#include "Conversions.h"
#include "Messages.h"
#include "PlainText.h"
#include "QtText.h"
#include "SignInDialog.h"
#include "StartAddress.h"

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

/// Boxes one document may open: a page that opens them in a loop would
/// otherwise never let the pharmacist back into the window.
constexpr int kDocumentDialogLimit = 10;

/// What is wrong with a certificate, in the pharmacist's words.
QString CertificateProblem(const QWebEngineCertificateError& error) {
    switch (error.type()) {
        case QWebEngineCertificateError::CertificateAuthorityInvalid:
            return QStringLiteral("sertifikayı bu bilgisayarın güvendiği bir sertifika yetkilisi vermemiş");
        case QWebEngineCertificateError::CertificateCommonNameInvalid:
            return QStringLiteral("sertifika başka bir ad için verilmiş");
        case QWebEngineCertificateError::CertificateDateInvalid:
            return QStringLiteral("sertifikanın süresi dolmuş ya da henüz başlamamış");
        case QWebEngineCertificateError::CertificateRevoked:
            return QStringLiteral("sertifika geri çekilmiş");
        default:
            return QStringLiteral("sertifika geçersiz (%1)").arg(error.description());
    }
}

QString CertificatePage(const QWebEngineCertificateError& error) {
    const QList<QSslCertificate> chain = error.certificateChain();
    const QSslCertificate certificate = chain.isEmpty() ? QSslCertificate() : chain.first();
    const auto escaped = [](const QString& text) { return text.toHtmlEscaped(); };
    return QStringLiteral(
               "<!DOCTYPE html><html lang=\"tr\"><head><meta charset=\"utf-8\">"
               "<title>Güvenli bağlantı kurulamadı</title></head><body>"
               "<h1>Güvenli bağlantı kurulamadı</h1>"
               "<p>%1 adresindeki site kimliğini kanıtlayamadı: %2.</p>"
               "<p>Sertifikanın sahibi: %3<br>Sertifikayı veren: %4</p>"
               "<p>Sayfa yüklenmedi ve bu siteye devam edilemez. Destek aldığınız firmayı arayın.</p>"
               "</body></html>")
        .arg(escaped(error.url().toString()), escaped(CertificateProblem(error)),
             escaped(certificate.subjectDisplayName()), escaped(certificate.issuerDisplayName()));
}

}  // namespace

template <class Box, class Result>
Result BrowserPage::WithDialog(Box box, Result refused) {
    if (++documentDialogs_ > kDocumentDialogLimit) {
        if (documentDialogs_ == kDocumentDialogLimit + 1) emit DialogsStopped();
        return refused;
    }
    ++dialogsShown_;
    ++dialogsOpen_;
    struct Closed {
        int& open;
        ~Closed() { --open; }
    } closed{dialogsOpen_};
    return box();
}

void ReadPageHtml(QWebEnginePage& page, const std::function<void(const QString&)>& answer) {
    // In a world of the program's own, which the page's scripts cannot change.
    static const QString script = QStringLiteral(
        "(document.doctype ? new XMLSerializer().serializeToString(document.doctype) : '') + "
        "(document.documentElement ? document.documentElement.outerHTML : '')");
    page.runJavaScript(script, QWebEngineScript::ApplicationWorld,
                       [answer](const QVariant& html) { answer(html.toString()); });
}

QString UserDataFolder() { return QStandardPaths::writableLocation(QStandardPaths::AppDataLocation); }

namespace {

QWebEngineProfile* programProfile = nullptr;

/// The web engine ends itself in a routine of the application object's end.
/// The profile goes first, while the engine still stands: routines run
/// last added first, and this one is added after the engine's.
void ReleaseProgramProfile() { delete std::exchange(programProfile, nullptr); }

/// Removes what sites stored in the profile's folder in earlier runs (local
/// and session storage, databases, workers and the rest), which may hold
/// patient data; the lasting cookies (a remembered login) and the sites'
/// HTTPS rules stay. Done before the engine opens the folder.
void ForgetSiteDataOfEarlierRuns(const QString& storage) {
    static const QStringList kept = {QStringLiteral("Cookies"), QStringLiteral("Cookies-journal"),
                                     QStringLiteral("TransportSecurity")};
    const QDir folder(storage);
    for (const QFileInfo& entry : folder.entryInfoList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden)) {
        if (kept.contains(entry.fileName())) continue;
        if (entry.isDir() && !entry.isSymLink())
            QDir(entry.filePath()).removeRecursively();
        else
            QFile::remove(entry.filePath());
    }
}

}  // namespace

QWebEngineProfile* ProgramProfile() {
    if (!programProfile) {
        const QString storage = QDir(UserDataFolder()).filePath(QStringLiteral("tarayici"));
        ForgetSiteDataOfEarlierRuns(storage);
        auto* made = new QWebEngineProfile(QStringLiteral("tarayici"), QCoreApplication::instance());
        made->setPersistentStoragePath(storage);
        // No page is kept on disk: the cache lives in memory, and the pages an
        // earlier version cached on disk go.
        made->setHttpCacheType(QWebEngineProfile::MemoryHttpCache);
        QDir(made->cachePath()).removeRecursively();
        // Cookies a site marks as lasting are kept; session cookies end with the program.
        made->setPersistentCookiesPolicy(QWebEngineProfile::AllowPersistentCookies);
        // A page opens a window from the user's click; the web application's
        // own pages may open theirs unasked (each page says, as it is opened).
        made->settings()->setAttribute(QWebEngineSettings::JavascriptCanOpenWindows, false);
        // Turkish pages from the sites; the engine's own pages follow the
        // program's locale (Turkish since start-up).
        made->setHttpAcceptLanguage(QStringLiteral("tr-TR,tr"));
        programProfile = made;
        qAddPostRoutine(ReleaseProgramProfile);
    }
    return programProfile;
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
    connect(this, &QWebEnginePage::loadFinished, this, [this](bool ok) {
        navigationUnderWay_ = false;
        NoteHistory();
        // Only a load that failed on it shows it: an image's certificate leaves the page be.
        const QString refused = std::exchange(certificatePage_, QString());
        if (!ok && !refused.isEmpty()) setHtml(refused);
    });
    // A link within the page makes an entry without a load.
    connect(this, &QWebEnginePage::urlChanged, this, &BrowserPage::NoteHistory);
    connect(this, &QWebEnginePage::authenticationRequired, this, &BrowserPage::SignIn);
    connect(this, &QWebEnginePage::certificateError, this, &BrowserPage::RefuseCertificate);
}

void BrowserPage::RefuseCertificate(const QWebEngineCertificateError& error) {
    QWebEngineCertificateError refused = error;
    refused.rejectCertificate();
    certificatePage_ = CertificatePage(error);
}

void BrowserPage::SignIn(const QUrl& url, QAuthenticator* authenticator) {
    SignInDialog dialog(url.host(), authenticator->realm(), QWebEngineView::forPage(this));
    if (WithDialog([&] { return dialog.exec(); }, int{QDialog::Rejected}) != QDialog::Accepted) {
        *authenticator = QAuthenticator();  // no sign-in: the site's own refusal is shown
        return;
    }
    authenticator->setUser(dialog.userName->text());
    authenticator->setPassword(dialog.password->text());
}

QStringList BrowserPage::chooseFiles(FileSelectionMode mode, const QStringList& oldFiles, const QStringList&) {
    QWidget* parent = QWebEngineView::forPage(this);
    const QString start = oldFiles.isEmpty() ? QString() : oldFiles.first();
    const QFileDialog::Options options = QFileDialog::DontUseNativeDialog;
    return WithDialog([&] {
        if (mode == FileSelectOpenMultiple)
            return QFileDialog::getOpenFileNames(parent, QStringLiteral("Dosya Seç"), start, QString(), nullptr,
                                                 options);
        const QString file =
            QFileDialog::getOpenFileName(parent, QStringLiteral("Dosya Seç"), start, QString(), nullptr, options);
        return file.isEmpty() ? QStringList() : QStringList{file};
    }, QStringList());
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
        // The engine asks before each window a page's script opens: a page of
        // another site gets one only from a click, and its window.open
        // otherwise gives null.
        settings()->setAttribute(QWebEngineSettings::JavascriptCanOpenWindows, IsSskAddress(url, SskHost()));
        formHistory_.NavigationRequested(type);
        emit LeavingDocument();
        navigationUnderWay_ = true;
        documentDialogs_ = 0;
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


void BrowserPage::javaScriptAlert(const QUrl&, const QString& text) {
    WithDialog([&] { return ShowMessageBox(PageBox(text, MessageButtons::Ok)); }, MessageResult::Ok);
}

bool BrowserPage::javaScriptConfirm(const QUrl&, const QString& text) {
    return WithDialog([&] { return ShowMessageBox(PageBox(text, MessageButtons::OkCancel)); },
                      MessageResult::Cancel) == MessageResult::Ok;
}

bool BrowserPage::javaScriptPrompt(const QUrl&, const QString& text, const QString& value, QString* result) {
    return WithDialog([&] {
        bool ok = false;
        *result = QInputDialog::getText(QWebEngineView::forPage(this), ToQString(ProgramTitle()), AsPlainText(text),
                                        QLineEdit::Normal, value, &ok);
        return ok;
    }, false);
}

}  // namespace kavlora
