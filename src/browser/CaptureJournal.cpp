#include "CaptureJournal.h"

#include <QDir>
#include <QFile>
#include <stdexcept>

#include "QtText.h"

namespace kavlora {
namespace {

constexpr QFile::Permissions kOwnerFile = QFile::ReadOwner | QFile::WriteOwner;
constexpr QFile::Permissions kOwnerFolder = kOwnerFile | QFile::ExeOwner;

/// The journal's own files: their names begin with the date.
const QString kPattern = QStringLiteral("[0-9]*-*.html");

/// A UTF-8 byte order mark: the page's own META may declare another
/// character set, which the text no longer has.
const QByteArray kUtf8Mark("\xEF\xBB\xBF");

[[noreturn]] void Fail(const QString& what, const QString& path, const QString& reason = QString()) {
    QString text = what + QStringLiteral(":\r") + path;
    if (!reason.isEmpty()) text += QStringLiteral("\r") + reason;
    throw std::runtime_error(
        FromQString(text + QStringLiteral("\rReçeteler yine kaydedilir; sayfalar günlüğe yazılamıyor.")));
}

}  // namespace

QString JournalKind(PageKind kind) {
    switch (kind) {
        case PageKind::Saved:
            return QStringLiteral("kaydedildi");
        case PageKind::ChangesSaved:
            return QStringLiteral("degisiklik-kaydedildi");
        case PageKind::Deletion:
            return QStringLiteral("silindi");
        default:
            return QString();
    }
}

CaptureJournal::CaptureJournal(QString folder) : folder_(std::move(folder)) {}

void CaptureJournal::Prepare() const {
    // Patients' data: only the user may open the folder, also one made before.
    const bool ready = (QDir(folder_).exists() ||
                        (QDir().mkpath(QFileInfo(folder_).path()) && QDir().mkdir(folder_, kOwnerFolder))) &&
                       QFile::setPermissions(folder_, kOwnerFolder);
    if (!ready) Fail(QStringLiteral("Kayıt günlüğünün klasörü hazırlanamadı"), folder_);
}

void CaptureJournal::Keep(const std::string& html, const QString& kind, const QDateTime& when) const {
    Prepare();
    const QString stem = QDir(folder_).filePath(when.toString(QStringLiteral("yyyyMMdd-HHmmss-zzz-")) + kind);
    QFile file;
    for (int n = 1;; ++n) {
        // Two pages within one millisecond: the second gets a number.
        file.setFileName(stem + (n > 1 ? QStringLiteral("-%1").arg(n) : QString()) + QStringLiteral(".html"));
        if (file.open(QIODevice::WriteOnly | QIODevice::NewOnly, kOwnerFile)) break;
        if (!file.exists())
            Fail(QStringLiteral("Kayıt günlüğüne yazılamadı"), file.fileName(), file.errorString());
    }
    const auto size = static_cast<qint64>(html.size());
    const bool written =
        file.write(kUtf8Mark) == kUtf8Mark.size() && file.write(html.data(), size) == size && file.flush();
    if (!written) {
        const QString reason = file.errorString();
        file.remove();
        Fail(QStringLiteral("Kayıt günlüğüne yazılamadı"), file.fileName(), reason);
    }
    file.close();
    DropOldest();
}

void CaptureJournal::DropOldest() const {
    const QStringList names = QDir(folder_).entryList({kPattern}, QDir::Files, QDir::Name);
    for (qsizetype i = 0; i < names.size() - kPages; ++i) QFile::remove(QDir(folder_).filePath(names[i]));
}

}  // namespace kavlora
