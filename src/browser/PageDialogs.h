#pragma once

#include <QString>
#include <functional>

class QPrinter;
class QWidget;

namespace kavlora {

/// The questions the page commands of the browser window ask the user. A
/// window starts with Qt's modal dialogs (QtPageDialogs); tests answer
/// without a modal box.
struct PageDialogs {
    /// The print dialog on `printer`: true to print as chosen.
    std::function<bool(QPrinter& printer, QWidget* parent)> choosePrinter;
    /// The page setup dialog on `printer`.
    std::function<void(QPrinter& printer, QWidget* parent)> setUpPage;
    /// The print preview of `printer`; `paint` draws the page onto the printer
    /// it is given and returns when it is done.
    std::function<void(QPrinter& printer, QWidget* parent, const std::function<void(QPrinter*)>& paint)>
        preview;
    /// The save dialog, starting at `suggested` and showing the files that
    /// `filter` names (all when empty): the file chosen, empty when the user
    /// cancelled.
    std::function<QString(QWidget* parent, const QString& suggested, const QString& filter)> chooseSaveFile;
};

PageDialogs QtPageDialogs();

}  // namespace kavlora
