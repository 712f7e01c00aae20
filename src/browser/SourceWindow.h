#pragma once

class QPlainTextEdit;
class QWebEnginePage;
class QWidget;

namespace kavlora {

/// "Kaynağı Görüntüle": opens a window of `owner`'s, which closes with it,
/// showing the HTML of the page on screen as the engine holds it now (what
/// its scripts changed included). Nothing is sent to the site: a page that
/// answered a form shows that answer.
QPlainTextEdit* OpenSourceWindow(QWebEnginePage* page, QWidget* owner);

}  // namespace kavlora
