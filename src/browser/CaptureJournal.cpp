#include "CaptureJournal.h"

#include <fcntl.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <cerrno>
#include <filesystem>
#include <stdexcept>

#include "FileErrors.h"
#include "QtText.h"

namespace kavlora {
namespace {

namespace fs = std::filesystem;

/// The journal's own files: their names begin with the date.
const QString kPattern = QStringLiteral("[0-9]*-*.html");

/// A UTF-8 byte order mark: the page's own META may declare another
/// character set, which the text no longer has.
const QByteArray kUtf8Mark("\xEF\xBB\xBF");

/// `what` failed on `path` with the system's `error`.
[[noreturn]] void Fail(const QString& what, const QString& path, int error) {
    const QString text = what + QStringLiteral(":\r") + path + QStringLiteral("\r") + FileErrorText(error);
    throw std::runtime_error(
        FromQString(text + QStringLiteral("\rReçeteler yine kaydedilir; sayfalar günlüğe yazılamıyor.")));
}

/// Writes all of `data`; the system's error number when it cannot, else 0.
int WriteAll(int fd, const char* data, std::size_t size) {
    while (size > 0) {
        const ssize_t written = write(fd, data, size);
        if (written < 0) {
            if (errno == EINTR) continue;
            return errno;
        }
        data += written;
        size -= static_cast<std::size_t>(written);
    }
    return 0;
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
    const fs::path folder(QFile::encodeName(folder_).toStdString());
    std::error_code error;
    fs::create_directories(folder, error);
    // Patients' data: only the user may open the folder, also one made before.
    if (!error) fs::permissions(folder, fs::perms::owner_all, error);
    if (error) Fail(QStringLiteral("Kayıt günlüğünün klasörü hazırlanamadı"), folder_, error.value());
}

void CaptureJournal::Keep(const std::string& html, const QString& kind, const QDateTime& when) const {
    Prepare();
    const QString stem = QDir(folder_).filePath(when.toString(QStringLiteral("yyyyMMdd-HHmmss-zzz-")) + kind);
    QString name;
    int fd = -1;
    for (int n = 1; fd < 0; ++n) {
        // Two pages within one millisecond: the second gets a number.
        name = stem + (n > 1 ? QStringLiteral("-%1").arg(n) : QString()) + QStringLiteral(".html");
        fd = open(QFile::encodeName(name).constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
        if (fd < 0 && errno != EEXIST) Fail(QStringLiteral("Kayıt günlüğüne yazılamadı"), name, errno);
    }
    int error = WriteAll(fd, kUtf8Mark.constData(), static_cast<std::size_t>(kUtf8Mark.size()));
    if (!error) error = WriteAll(fd, html.data(), html.size());
    if (close(fd) != 0 && !error) error = errno;
    if (error) {
        unlink(QFile::encodeName(name).constData());
        Fail(QStringLiteral("Kayıt günlüğüne yazılamadı"), name, error);
    }
    DropOldest();
}

void CaptureJournal::DropOldest() const {
    const QStringList names = QDir(folder_).entryList({kPattern}, QDir::Files, QDir::Name);
    for (qsizetype i = 0; i < names.size() - kPages; ++i) QFile::remove(QDir(folder_).filePath(names[i]));
}

}  // namespace kavlora
