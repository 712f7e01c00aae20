#pragma once

#include <QString>
#include <QTime>

namespace kavlora {

/// A capture notice as the browser window reads it: its first line ("Reçete
/// Kaydedildi", "Reçete Silindi"), the name of its line "Hasta Adı : ...",
/// and the drug lines the window counted.
struct CaptureNotice {
    QString title;
    QString patient;  ///< empty when the notice has no such line
    int drugLines = 0;  ///< of a saved prescription; 0 for a deletion
    int findings = 0;   ///< what the self-check found on the page

    /// Reads a notice's text (lines separated by "\r").
    static CaptureNotice Read(const QString& text);
};

/// The status bar's line of the last capture: "14:32 Reçete Kaydedildi —
/// AYŞE IŞIK, 3 ilaç", without the dash and name when the notice names
/// nobody and without the drugs when it has none; findings follow as
/// ", 2 uyarı".
QString LastCaptureText(const QTime& at, const CaptureNotice& notice);

}  // namespace kavlora
