#include "PdfSheets.h"

#include <QBuffer>
#include <QPainter>
#include <QPdfDocument>
#include <QPrinter>

namespace kavlora {

bool PrintPdfSheets(const QByteArray& pdf, QPrinter& printer) {
    QBuffer data;
    data.setData(pdf);
    data.open(QIODevice::ReadOnly);
    QPdfDocument document;
    document.load(&data);  // at once: the buffer holds all of it
    if (document.status() != QPdfDocument::Status::Ready || document.pageCount() == 0) return false;

    // The painter's origin at the sheet's corner, not inside the margins.
    const bool fullPage = printer.fullPage();
    printer.setFullPage(true);
    QPainter painter;
    bool printed = painter.begin(&printer);
    const QSize sheet = printer.pageLayout().fullRectPixels(printer.resolution()).size();
    for (int page = 0; printed && page < document.pageCount(); ++page) {
        const QImage drawn = document.render(page, sheet);
        printed = !drawn.isNull() && (page == 0 || printer.newPage());
        if (!printed) break;
        // On white: the page's transparent ground is black underneath, which
        // would darken the edges of the page's content wherever the sheet is
        // scaled.
        QImage paper(sheet, QImage::Format_RGB32);
        paper.fill(Qt::white);
        QPainter(&paper).drawImage(0, 0, drawn);
        painter.drawImage(0, 0, paper);
    }
    if (painter.isActive()) printed = painter.end() && printed;
    printer.setFullPage(fullPage);
    return printed;
}

}  // namespace kavlora
