#include "PagePrinter.h"

#include <QEventLoop>
#include <QPointer>
#include <QTimer>
#include <QWebEngineScript>
#include <QWebEngineView>
#include <algorithm>
#include <memory>
#include <utility>

#include "Conversions.h"
#include "Messages.h"
#include "PageDialogs.h"
#include "PdfSheets.h"

namespace kavlora {
namespace {

/// The least margin on each side of the paper, in millimetres: a printer
/// cannot print up to the paper's edge.
constexpr qreal kLeastMargin = 10;

/// How long the page may take to fit itself to the paper; then it prints as
/// it is (the engine never answers for a renderer that ended).
constexpr int kFitDeadlineMs = 5000;

/// The page's own element that fits it to the paper while it prints.
const QString kFitId = QStringLiteral("kavlora-kagida-sigdir");

/// Lays the page out as wide as the paper (%1 CSS pixels), sees how far
/// right it then reaches, and zooms it by as much as makes that fit, for
/// printing only, in the element %2. The page is left as it was on screen.
const QString kFitToPaper = QStringLiteral(R"((function (paper, id) {
    var root = document.documentElement;
    if (!root) return;
    var style = root.getAttribute('style');
    root.style.width = paper + 'px';
    var range = document.createRange();
    range.selectNodeContents(document.body || root);
    var right = range.getBoundingClientRect().right + window.scrollX;
    if (style === null) root.removeAttribute('style'); else root.setAttribute('style', style);
    var fit = document.getElementById(id) || document.createElement('style');
    fit.id = id;
    fit.textContent = right > paper ? '@media print { html { zoom: ' + paper / right + ' !important; } }' : '';
    (document.head || root).appendChild(fit);
})(%1, '%2'))");

/// Takes the element %1 out again.
const QString kUnfit =
    QStringLiteral("(function (fit) { if (fit) fit.remove(); })(document.getElementById('%1'))");

/// Raises each margin of `printer` to kLeastMargin.
void KeepMargins(QPrinter& printer) {
    const QMarginsF set = printer.pageLayout().margins(QPageLayout::Millimeter);
    printer.setPageMargins(QMarginsF(std::max(set.left(), kLeastMargin), std::max(set.top(), kLeastMargin),
                                     std::max(set.right(), kLeastMargin), std::max(set.bottom(), kLeastMargin)),
                           QPageLayout::Millimeter);
}

}  // namespace

PagePrinter::PagePrinter(QWebEngineView* view, const PageDialogs& dialogs)
    : QObject(view), view_(view), dialogs_(dialogs) {
    // The page's own print button (window.print()).
    connect(view, &QWebEngineView::printRequested, this, [this] { Guarded([this] { Print(); }); });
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
    PrintOn(printer);
    done.exec();
}

void PagePrinter::Print() {
    if (printing_ || !dialogs_.choosePrinter(printer_, view_->window())) return;
    connect(
        this, &PagePrinter::printFinished, this,
        [](bool success) {
            Guarded([success] {
                if (!success) ShowErrorBox(Cp("Sayfa yazdırılamadı."));
            });
        },
        Qt::SingleShotConnection);
    PrintOn(&printer_);
}

void PagePrinter::PrintOn(QPrinter* printer) {
    printing_ = true;
    KeepMargins(*printer);
    const qreal paper = printer->pageLayout().paintRect(QPageLayout::Point).width() * 96 / 72;
    auto waiting = std::make_shared<bool>(true);
    // The engine makes the pages with the printer's margins, which the view's
    // own print would stretch over the sheet and cut off at its right and
    // bottom edges.
    const auto print = [self = QPointer(this), printer, waiting] {
        if (!self || !std::exchange(*waiting, false)) return;
        self->view_->page()->printToPdf(
            [self, printer](const QByteArray& pdf) {
                if (self) self->Printed(pdf, *printer);
            },
            printer->pageLayout(), printer->pageRanges());
    };
    view_->page()->runJavaScript(kFitToPaper.arg(paper).arg(kFitId), QWebEngineScript::ApplicationWorld,
                                 [print](const QVariant&) { print(); });
    QTimer::singleShot(kFitDeadlineMs, this, print);
}

void PagePrinter::Printed(const QByteArray& pdf, QPrinter& printer) {
    view_->page()->runJavaScript(kUnfit.arg(kFitId), QWebEngineScript::ApplicationWorld);
    const bool success = !pdf.isEmpty() && PrintPdfSheets(pdf, printer);
    printing_ = false;
    emit printFinished(success);
}

}  // namespace kavlora
