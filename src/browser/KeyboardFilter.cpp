/*
 * Lets a web page keep keys that the window would otherwise take as shortcuts. Qt first offers a
 * key to the focused widget as a ShortcutOverride, and accepting that event makes Qt deliver an
 * ordinary key press instead of firing the shortcut. One filter object sits both on the view,
 * where it notices new children, and on the child widgets, where the keys arrive.
 */
#include "KeyboardFilter.h"

#include <QAction>
#include <QApplication>
#include <QChildEvent>
#include <QKeyEvent>
#include <QWebEngineView>

namespace kavlora {

bool IsPageKey(int key, Qt::KeyboardModifiers modifiers) {
    switch (key) {
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
    case Qt::Key_Return:
    case Qt::Key_Enter:
        return true;
    default:
        break;
    }
    // Tested before the keypad check, so Ctrl with the keypad's Left is a page key although Left
    // alone on the keypad is not.
    if (modifiers.testFlag(Qt::ControlModifier)) return true;
    const bool cursorBlock = !modifiers.testFlag(Qt::KeypadModifier);
    return cursorBlock && (key == Qt::Key_Left || key == Qt::Key_Right || key == Qt::Key_Delete);
}

bool IsApplicationShortcut(const QKeyEvent& event) {
    const QKeySequence typed(event.keyCombination());
    for (const QWidget* window : QApplication::topLevelWidgets()) {
        for (const QAction* action : window->actions()) {
            if (action->shortcutContext() == Qt::ApplicationShortcut && action->isEnabled() &&
                action->shortcuts().contains(typed))
                return true;
        }
    }
    return false;
}

KeyboardFilter::KeyboardFilter(QWebEngineView* view) : QObject(view), view_(view) {
    view->installEventFilter(this);
    Watch(view->focusProxy());
}

void KeyboardFilter::Watch(QObject* child) {
    if (child && child->isWidgetType()) child->installEventFilter(this);
}

bool KeyboardFilter::eventFilter(QObject* watched, QEvent* event) {
    if (watched == view_) {
        // The focus proxy is not set yet when its widget joins the view.
        if (event->type() == QEvent::ChildAdded) Watch(static_cast<QChildEvent*>(event)->child());
        return false;
    }
    if (event->type() == QEvent::ShortcutOverride)
        return ApplicationEvents1Message(*static_cast<QKeyEvent*>(event));
    return false;
}

bool KeyboardFilter::ApplicationEvents1Message(QKeyEvent& event) {
    // Ctrl+F12 passes IsPageKey through its Ctrl, so an enabled application-wide action has to be
    // looked for as well, or its shortcut would stop working inside a page.
    if (!IsPageKey(event.key(), event.modifiers()) || IsApplicationShortcut(event)) return false;
    event.accept();
    return true;
}

}  // namespace kavlora
