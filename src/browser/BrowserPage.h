#pragma once

#include <QWebEnginePage>
#include <functional>

#include "FormHistory.h"

class QWebEngineProfile;

namespace kavlora {

/// The user's data folder (QStandardPaths::AppDataLocation), where the
/// browser keeps what it remembers and the capture journal lives.
QString UserDataFolder();

/// The program's own web profile, made on first use; it lives as long as
/// the application object. It remembers like a browser: its cache and the
/// cookies a site marks as lasting stay from one run to the next (under
/// UserDataFolder()/tarayici), session cookies end with the program. Scripts
/// may open windows.
QWebEngineProfile* ProgramProfile();

/// The page of every browser control of the program. It reports each
/// navigation, of the page or of one of its frames, before it starts, asks
/// its window for the page of every new window a script opens, and asks the
/// user before a reload sends a form again.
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

signals:
    /// A navigation is about to start (it is never cancelled).
    void BeforeNavigate2(const QUrl& url);

protected:
    bool acceptNavigationRequest(const QUrl& url, NavigationType type, bool isMainFrame) override;
    QWebEnginePage* createWindow(WebWindowType type) override;

private:
    void NoteHistory();

    std::function<QWebEnginePage*()> newWindow_;
    FormHistory formHistory_;
};

}  // namespace kavlora
