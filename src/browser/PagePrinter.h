#pragma once

#include <QObject>
#include <QPrinter>

class QWebEngineView;

namespace kavlora {

struct PageDialogs;

/// Prints the page of one view: page setup, print preview and print on one
/// printer, which keeps the user's page setup and outlives every print. The
/// page's own print (window.print()) is the print command. A page prints
/// with margins of at least 10 mm and, when wider than the paper, made
/// smaller until its width fits. The view prints asynchronously; one print
/// at a time.
class PagePrinter : public QObject {
    Q_OBJECT

public:
    /// `dialogs` must outlive the printer.
    PagePrinter(QWebEngineView* view, const PageDialogs& dialogs);

    void SetUpPage();
    void Preview();
    /// Asks for the printer and prints; a failed print is reported in the
    /// standard error box.
    void Print();

    bool printing() const { return printing_; }
    QPrinter& printer() { return printer_; }

signals:
    void printFinished(bool success);

private:
    /// Draws the page onto `printer` and returns when the view is done.
    void PaintPreview(QPrinter* printer);
    /// Fits the page to `printer`'s paper and has the engine make its pages
    /// for that paper, which Printed then prints.
    void PrintOn(QPrinter* printer);
    /// Prints the engine's pages `pdf` (empty when it made none) on `printer`.
    void Printed(const QByteArray& pdf, QPrinter& printer);

    QWebEngineView* view_;
    const PageDialogs& dialogs_;
    QPrinter printer_;
    bool printing_ = false;
};

}  // namespace kavlora
