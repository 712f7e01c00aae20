#include "CaptureNotice.h"

#include <QStringList>

namespace kavlora {
namespace {

const QString kPatientLabel = QStringLiteral("Hasta Adı");

}  // namespace

CaptureNotice CaptureNotice::Read(const QString& text) {
    const QStringList lines = text.split(QLatin1Char('\r'));
    CaptureNotice notice{lines.first().trimmed(), QString()};
    for (const QString& line : lines) {
        const qsizetype colon = line.indexOf(QLatin1Char(':'));
        if (colon > 0 && line.left(colon).trimmed() == kPatientLabel) {
            notice.patient = line.mid(colon + 1).trimmed();
            break;
        }
    }
    return notice;
}

QString CaptureNotice::Kind() const { return title.section(QLatin1Char(' '), -1).toLower(); }

QString LastCaptureText(const QTime& at, const CaptureNotice& notice) {
    QString text = at.toString(QStringLiteral("HH:mm")) + QLatin1Char(' ') + notice.title;
    if (!notice.patient.isEmpty()) text += QStringLiteral(" — ") + notice.patient;
    return text;
}

}  // namespace kavlora
