/*
 * Shows each page that asked for its own window in a bare web view, and limits how many such
 * windows exist through one count, raised in the constructor and lowered in the destructor. A
 * request goes to OpenFor, which builds and shows a pop-up and returns its page to carry the new
 * content. A pop-up opened from another is its child and is destroyed with it. A page's close
 * request loads the blank page, and the end of that load closes the window.
 */
#include "FrmPopup.h"

#include <QScreen>
#include <QVBoxLayout>
#include <QWebEngineView>

#include "BrowserPage.h"
#include "KeyboardFilter.h"
#include "Messages.h"

namespace kavlora {
namespace {

const QUrl kBlankPage(QStringLiteral("about:blank"));

int openPopups = 0;

}  // namespace

TFrmPopup::TFrmPopup(QWidget* owner) : QWidget(owner, Qt::Window) {
    ++openPopups;
    setObjectName(QStringLiteral("FrmPopup"));
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("SSK Reçete İşlemleri"));
    resize(600, 450);

    WebBrowser1 = new QWebEngineView(this);
    WebBrowser1->setObjectName(QStringLiteral("WebBrowser1"));
    auto* page = new BrowserPage([this] { return WebBrowser1NewWindow2(); }, WebBrowser1);
    WebBrowser1->setPage(page);
    new KeyboardFilter(WebBrowser1);
    connect(page, &QWebEnginePage::loadFinished, this,
            [this, page] { WebBrowser1DocumentComplete(page->url()); });
    connect(page, &QWebEnginePage::windowCloseRequested, this, &TFrmPopup::WebBrowser1CloseRequested);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(WebBrowser1);
}

TFrmPopup::~TFrmPopup() { --openPopups; }

bool TFrmPopup::CanOpenMore() { return openPopups < kMostOpen; }

QWebEnginePage* TFrmPopup::OpenFor(QWidget* owner) {
    // With 31 open one more is made, bringing the count to 32; the next request gets nullptr.
    if (!CanOpenMore()) return nullptr;
    QWebEnginePage* page = nullptr;
    Guarded([&] {
        auto* popup = new TFrmPopup(owner);
        popup->show();
        page = popup->WebBrowser1->page();
    });
    return page;
}

void TFrmPopup::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // Show events can come again, and centring then would undo a move by the user.
    if (placed_) return;
    placed_ = true;
    // The frame is known once the window is on the screen.
    QRect frame = frameGeometry();
    frame.moveCenter(screen()->availableGeometry().center());
    move(frame.topLeft());
}

void TFrmPopup::WebBrowser1DocumentComplete(const QUrl& url) {
    Guarded([&] {
        // close() only hides the window now; it is destroyed after this event.
        if (url == kBlankPage) close();
    });
}

void TFrmPopup::WebBrowser1CloseRequested() {
    Guarded([this] { WebBrowser1->load(kBlankPage); });
}

}  // namespace kavlora
