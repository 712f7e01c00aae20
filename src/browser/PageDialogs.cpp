/*
 * Fills the PageDialogs callbacks with Qt's modal dialogs. Each lambda builds its dialog on the
 * stack and blocks in exec(), so the printer reference has to stay valid only for the call, and
 * the user's choices are in that printer when it returns.
 */
#include "PageDialogs.h"

#include <QFileDialog>
#include <QPrinter>
#include <QPageSetupDialog>
#include <QPrintDialog>
#include <QPrintPreviewDialog>

namespace kavlora {

PageDialogs QtPageDialogs() {
    PageDialogs dialogs;
    dialogs.choosePrinter = [](QPrinter& printer, QWidget* parent) {
        QPrintDialog dialog(&printer, parent);
        return dialog.exec() == QDialog::Accepted;
    };
    dialogs.setUpPage = [](QPrinter& printer, QWidget* parent) {
        QPageSetupDialog dialog(&printer, parent);
        dialog.exec();
    };
    dialogs.preview = [](QPrinter& printer, QWidget* parent, const std::function<void(QPrinter*)>& paint) {
        QPrintPreviewDialog dialog(&printer, parent);
        // The signal comes again when the user changes the paper or its orientation in the
        // preview, so `paint` must be able to run repeatedly.
        QObject::connect(&dialog, &QPrintPreviewDialog::paintRequested, &dialog, paint);
        dialog.exec();
    };
    dialogs.chooseSaveFile = [](QWidget* parent, const QString& suggested, const QString& filter) {
        return QFileDialog::getSaveFileName(parent, QString(), suggested, filter);
    };
    return dialogs;
}

}  // namespace kavlora
