#pragma once

#include <QWebEnginePage>
#include <functional>

class QWebEngineProfile;

namespace kavlora {

/// The user's data folder (QStandardPaths::AppDataLocation), where the
/// browser keeps what it remembers.
QString UserDataFolder();

/// The program's own web profile, made on first use; it lives as long as
/// the application object. It remembers like a browser: its cache and the
/// cookies a site marks as lasting stay from one run to the next (under
/// UserDataFolder()/tarayici), session cookies end with the program. Scripts
/// may open windows.
QWebEngineProfile* ProgramProfile();

/// The page of every browser control of the program. It reports each
/// navigation, of the page or of one of its frames, before it starts, and
/// asks its window for the page of every new window a script opens.
class BrowserPage : public QWebEnginePage {
    Q_OBJECT

public:
    /// `newWindow` gives the page that shows a new window, or nullptr when
    /// none could be made.
    BrowserPage(std::function<QWebEnginePage*()> newWindow, QObject* parent);

signals:
    /// A navigation is about to start (it is never cancelled).
    void BeforeNavigate2(const QUrl& url);

protected:
    bool acceptNavigationRequest(const QUrl& url, NavigationType type, bool isMainFrame) override;
    QWebEnginePage* createWindow(WebWindowType type) override;

private:
    std::function<QWebEnginePage*()> newWindow_;
};

}  // namespace kavlora
