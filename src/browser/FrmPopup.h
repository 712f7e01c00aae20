#pragma once

#include <QWidget>

class QWebEngineView;
class QWebEnginePage;

namespace kavlora {

/// A window that a page of the web application asked for (window.open). It
/// shows the page and nothing else; its pages are never captured. It closes,
/// and is destroyed, when its page reaches "about:blank", which is where the
/// page's own close request (window.close) leads. Destroyed with its owner at
/// the latest.
class TFrmPopup : public QWidget {
    Q_OBJECT

public:
    /// A hidden pop-up owned by `owner`, the window whose page asked for it.
    explicit TFrmPopup(QWidget* owner);
    ~TFrmPopup() override;

    /// At most this many pop-ups are open at once: a page that opens windows
    /// in a loop gets no more (its window.open gives null).
    static constexpr int kMostOpen = 32;
    static bool CanOpenMore();

    /// Answers a page's request for a new window, for the browser window and
    /// every pop-up alike: a new pop-up owned by `owner`, shown, and its page,
    /// which is to show the new window. nullptr when kMostOpen pop-ups are
    /// open, or when the pop-up could not be made (the user has been told).
    static QWebEnginePage* OpenFor(QWidget* owner);

    QWebEngineView* WebBrowser1;

protected:
    void showEvent(QShowEvent* event) override;

private:
    QWebEnginePage* WebBrowser1NewWindow2() { return OpenFor(this); }
    void WebBrowser1DocumentComplete(const QUrl& url);
    /// The page asked to close its window: leave the window to "about:blank".
    void WebBrowser1CloseRequested();

    bool placed_ = false;
};

}  // namespace kavlora
