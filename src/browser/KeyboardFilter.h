#pragma once

#include <QObject>
#include <Qt>

class QKeyEvent;
class QWebEngineView;

namespace kavlora {

/// Whether a key typed into a page belongs to the page rather than to the
/// window's shortcuts: Tab, Enter, any Ctrl combination, and Left, Right and
/// Delete of the separate cursor block (not of the keypad). Backspace is not
/// among them.
bool IsPageKey(int key, Qt::KeyboardModifiers modifiers);

/// Whether an enabled action of a top-level window has this key as an
/// application-wide shortcut (the main window's counter repair, Ctrl+F12).
bool IsApplicationShortcut(const QKeyEvent& event);

/// The keyboard filter of one browser control: while the focus is inside
/// `view`, the page keys reach the page and never the window's shortcuts;
/// application-wide shortcuts keep working. It watches the view's focus
/// proxy, the child that takes the keys, and follows it when the view
/// replaces it (a new renderer). Owned by the view.
class KeyboardFilter : public QObject {
    Q_OBJECT

public:
    explicit KeyboardFilter(QWebEngineView* view);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    /// Takes a shortcut check for a page key, so that the key goes on to the page.
    static bool ApplicationEvents1Message(QKeyEvent& event);
    void Watch(QObject* child);

    QWebEngineView* view_;
};

}  // namespace kavlora
