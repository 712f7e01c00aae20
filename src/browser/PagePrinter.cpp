#include "PagePrinter.h"

#include <QEventLoop>
#include <QWebEngineView>

#include "Conversions.h"
#include "Messages.h"
#include "PageDialogs.h"

namespace kavlora {

PagePrinter::PagePrinter(QWebEngineView* view, const PageDialogs& dialogs)
    : QObject(view), view_(view), dialogs_(dialogs) {
    connect(view, &QWebEngineView::printFinished, this, [this](bool success) {
        printing_ = false;
        emit printFinished(success);
    });
}

void PagePrinter::SetUpPage() {
    if (printing_) return;
    dialogs_.setUpPage(printer_, view_->window());
}

void PagePrinter::Preview() {
    if (printing_) return;
    dialogs_.preview(printer_, view_->window(), [this](QPrinter* printer) { PaintPreview(printer); });
}

void PagePrinter::PaintPreview(QPrinter* printer) {
    // The preview dialog wants its pages drawn before paintRequested returns.
    QEventLoop done;
    connect(this, &PagePrinter::printFinished, &done, &QEventLoop::quit);
    printing_ = true;
    view_->print(printer);
    done.exec();
}

void PagePrinter::Print() {
    if (printing_ || !dialogs_.choosePrinter(printer_, view_->window())) return;
    printing_ = true;
    connect(
        this, &PagePrinter::printFinished, this,
        [](bool success) {
            Guarded([success] {
                if (!success) ShowErrorBox(Cp("Sayfa yazdırılamadı."));
            });
        },
        Qt::SingleShotConnection);
    view_->print(&printer_);
}

}  // namespace kavlora
