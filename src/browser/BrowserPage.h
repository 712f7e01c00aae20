#pragma once

#include <QWebEnginePage>
#include <functional>

#include "FormHistory.h"

class QAuthenticator;
class QWebEngineCertificateError;
class QWebEngineProfile;

namespace kavlora {

/// The user's data folder (QStandardPaths::AppDataLocation), where the
/// browser keeps what it remembers and the capture journal lives.
QString UserDataFolder();

/// Asks `page` for the HTML of the document it shows, as the engine holds
/// it now (doctype included), and gives it to `answer`; empty when there is
/// no document. Unlike the engine's toHtml, which gives only an empty
/// document while a load is under way, this also works while the page's last
/// images are still loading or it is being left. `answer` may never be
/// called (the page's renderer ended).
void ReadPageHtml(QWebEnginePage& page, const std::function<void(const QString&)>& answer);

/// The program's own web profile, made on first use; it lives until the
/// application object ends, and goes before the web engine does. The cookies
/// a site marks as lasting stay from one run to the next (under
/// UserDataFolder()/tarayici); session cookies, the HTTP cache (in memory
/// only) and what sites store (cleared at the next start) do not. Scripts
/// may open windows.
QWebEngineProfile* ProgramProfile();

/// The page of every browser control of the program. It reports each
/// navigation, of the page or of one of its frames, before it starts, and
/// when a main document is in place; asks its window for the page of every
/// new window a script opens; asks the user before a reload sends a form
/// again; and shows the page's JavaScript boxes as the program's own.
class BrowserPage : public QWebEnginePage {
    Q_OBJECT

public:
    /// `newWindow` gives the page that shows a new window, or nullptr when
    /// none could be made.
    BrowserPage(std::function<QWebEnginePage*()> newWindow, QObject* parent);

    /// Whether the entry shown was opened by a form submission (a reload
    /// would send the form again).
    bool ShowsFormAnswer() const;

    /// Reload and ReloadAndBypassCache of a page that a form submission
    /// opened run only when the user agrees ("Hayır" is the default); a
    /// script's reload of such a page asks the same question.
    void triggerAction(WebAction action, bool checked = false) override;

    /// Whether one of the page's JavaScript boxes is open: the page's
    /// renderer waits for it and answers nothing else meanwhile.
    bool ShowsDialog() const { return dialogsOpen_ > 0; }
    /// How many of the page's boxes have opened so far.
    int DialogsShown() const { return dialogsShown_; }

signals:
    /// A navigation is about to start (it is never cancelled).
    void BeforeNavigate2(const QUrl& url);
    /// A new navigation of the main frame is about to start: the document
    /// shown is still there and is about to be replaced.
    void LeavingDocument();
    /// A new main document has been parsed (its images may still be loading).
    void DocumentReady();
    /// The document opened more boxes than a page may: the rest are
    /// answered as "İptal" without being shown.
    void DialogsStopped();

protected:
    bool acceptNavigationRequest(const QUrl& url, NavigationType type, bool isMainFrame) override;
    QWebEnginePage* createWindow(WebWindowType type) override;
    void javaScriptConsoleMessage(JavaScriptConsoleMessageLevel level, const QString& message, int line,
                                  const QString& source) override;
    void javaScriptAlert(const QUrl& origin, const QString& text) override;
    bool javaScriptConfirm(const QUrl& origin, const QString& text) override;
    bool javaScriptPrompt(const QUrl& origin, const QString& text, const QString& value, QString* result) override;
    /// Qt's own file dialog, in the program's language.
    QStringList chooseFiles(FileSelectionMode mode, const QStringList& oldFiles,
                            const QStringList& acceptedMimeTypes) override;

private:
    void NoteHistory();
    /// A site's certificate is refused: the page says why, instead of the
    /// engine's page that only names the error at its end.
    void RefuseCertificate(const QWebEngineCertificateError& error);
    /// A site asks for its HTTP sign-in: the user's answer, or cancelled.
    void SignIn(const QUrl& url, QAuthenticator* authenticator);
    /// Whether a main-frame navigation is a script's own reload of the page
    /// shown: the engine reports it as a redirect to the same address, as it
    /// reports a server's redirect, which only comes while a navigation of
    /// its own is under way.
    bool IsScriptReload(const QUrl& url, NavigationType type) const;
    /// Runs one of the page's boxes, counted in ShowsDialog(); a document
    /// past its share of boxes gets `refused` instead.
    template <class Box, class Result>
    Result WithDialog(Box box, Result refused);

    std::function<QWebEnginePage*()> newWindow_;
    FormHistory formHistory_;
    /// The marker the document-ready script writes to the console.
    QString readyMarker_;
    /// A main-frame navigation was accepted and its document is not in place yet.
    bool navigationUnderWay_ = false;
    /// The page that tells of a refused certificate, shown once the engine's own has loaded.
    QString certificatePage_;
    int dialogsOpen_ = 0;
    int dialogsShown_ = 0;
    /// Boxes the document shown has opened.
    int documentDialogs_ = 0;
};

}  // namespace kavlora
