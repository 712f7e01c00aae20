/*
 * Turns a capture notice's text into a title and patient name, then joins these with a time and
 * counts into one status line.
 */
#include "CaptureNotice.h"

#include <QStringList>

namespace kavlora {
namespace {

const QString kPatientLabel = QStringLiteral("Hasta Adı");

}  // namespace

CaptureNotice CaptureNotice::Read(const QString& text) {
    const QStringList lines = text.split(QLatin1Char('\r'));
    // Splitting even an empty text gives one element, so first() has a line to read; both counts
    // stay 0 here.
    CaptureNotice notice{lines.first().trimmed(), QString(), 0};
    for (const QString& line : lines) {
        const qsizetype colon = line.indexOf(QLatin1Char(':'));
        // With no colon, left(-1) would return the whole line, and a bare label would pass as the
        // patient's name.
        if (colon > 0 && line.left(colon).trimmed() == kPatientLabel) {
            notice.patient = line.mid(colon + 1).trimmed();
            break;
        }
    }
    return notice;
}

QString LastCaptureText(const QTime& at, const CaptureNotice& notice) {
    QString text = at.toString(QStringLiteral("HH:mm")) + QLatin1Char(' ') + notice.title;
    if (!notice.patient.isEmpty()) text += QStringLiteral(" — ") + notice.patient;
    if (notice.drugLines > 0)
        text += (notice.patient.isEmpty() ? QStringLiteral(" — ") : QStringLiteral(", ")) +
                QStringLiteral("%1 ilaç").arg(notice.drugLines);
    // The dash comes before the first detail only: with no patient and no drugs, 2 findings give "
    // — 2 uyarı", otherwise ", 2 uyarı".
    if (notice.findings > 0)
        text += (notice.patient.isEmpty() && notice.drugLines == 0 ? QStringLiteral(" — ") : QStringLiteral(", ")) +
                QStringLiteral("%1 uyarı").arg(notice.findings);
    return text;
}

}  // namespace kavlora
