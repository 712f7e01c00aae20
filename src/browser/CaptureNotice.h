#pragma once

#include <QString>
#include <QTime>

namespace kavlora {

/// A capture notice as the browser window reads it: its first line ("Reçete
/// Kaydedildi", "Reçete Silindi") and the name of its line "Hasta Adı : ...".
struct CaptureNotice {
    QString title;
    QString patient;  ///< empty when the notice has no such line

    /// Reads a notice's text (lines separated by "\r").
    static CaptureNotice Read(const QString& text);

    /// The last word of the title in lower case ("kaydedildi", "silindi"),
    /// the kind of page in the capture journal's file names.
    QString Kind() const;
};

/// The status bar's line of the last capture: "14:32 Reçete Kaydedildi —
/// AYŞE IŞIK", without the dash and name when the notice names nobody.
QString LastCaptureText(const QTime& at, const CaptureNotice& notice);

}  // namespace kavlora
