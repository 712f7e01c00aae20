#include "CaptureJournal.h"

#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <stdexcept>
#include <vector>

#include "BrowserPage.h"
#include "Edition.h"
#include "FileErrors.h"
#include "PageFile.h"
#include "QtText.h"

namespace kavlora {
namespace {

namespace fs = std::filesystem;

/// The journal's own pages, "000042-20261215-143205-123-kaydedildi.html":
/// the number of the page in the order written, then the clock's time and
/// the kind. Pages of the journal before it numbered them have no number.
const QRegularExpression kPageName(QStringLiteral("^(?:(\\d+)-)?(\\d{8}-\\d{6})-\\d{3}-.+\\.html$"));

struct Page {
    qint64 number;  ///< 0 for a page without a number: older than all others
    QString name;
    QDateTime written;  ///< the clock's time in its name
};

/// The journal's pages in the order they were written.
std::vector<Page> Pages(const QString& folder) {
    std::vector<Page> pages;
    for (const QString& name : QDir(folder).entryList(QDir::Files, QDir::Name)) {
        const QRegularExpressionMatch match = kPageName.match(name);
        if (match.hasMatch())
            pages.push_back({match.captured(1).toLongLong(), name,
                             QDateTime::fromString(match.captured(2), QStringLiteral("yyyyMMdd-HHmmss"))});
    }
    std::stable_sort(pages.begin(), pages.end(),
                     [](const Page& a, const Page& b) { return a.number < b.number; });
    return pages;
}

/// `what` failed on `path` with the system's `error`.
[[noreturn]] void Fail(const QString& what, const QString& path, int error) {
    const QString text = what + QStringLiteral(":\r") + path + QStringLiteral("\r") + FileErrorText(error);
    throw std::runtime_error(
        FromQString(text + QStringLiteral("\rReçeteler yine kaydedilir; sayfalar günlüğe yazılamıyor.")));
}

}  // namespace

QString JournalKind(PageKind kind, bool withFindings) {
    const QString findings = withFindings ? QStringLiteral("-uyari") : QString();
    switch (kind) {
        case PageKind::Saved:
            return QStringLiteral("kaydedildi") + findings;
        case PageKind::ChangesSaved:
            return QStringLiteral("degisiklik-kaydedildi") + findings;
        case PageKind::Deletion:
            return QStringLiteral("silindi");
        default:
            return QString();
    }
}

CaptureJournal::CaptureJournal(QString folder, int days) : folder_(std::move(folder)), days_(days) {}

CaptureJournal CaptureJournal::UserJournal() {
    return CaptureJournal(QDir(UserDataFolder()).filePath(QStringLiteral("kayit-gunlugu")),
                          UserSettings().value(QStringLiteral("KayitGunluguGun"), kDefaultDays).toInt());
}

void CaptureJournal::Prepare() const {
    const fs::path folder(QFile::encodeName(folder_).toStdString());
    std::error_code error;
    fs::create_directories(folder, error);
    // Patients' data: only the user may open the folder, also one made before.
    if (!error) fs::permissions(folder, fs::perms::owner_all, error);
    if (error) Fail(QStringLiteral("Kayıt günlüğünün klasörü hazırlanamadı"), folder_, error.value());
}

void CaptureJournal::Keep(const std::string& html, const QString& kind, const QDateTime& when,
                          const QUrl& address) const {
    Prepare();
    std::vector<Page> pages = Pages(folder_);
    // Numbered on from the newest page, whatever the clock says: a clock set
    // back must not make the new pages look older than the ones before.
    Page page{pages.empty() ? 1 : pages.back().number + 1, QString(), when};
    const QString named = when.toString(QStringLiteral("-yyyyMMdd-HHmmss-zzz-")) + kind + QStringLiteral(".html");
    for (;; ++page.number) {
        page.name = QStringLiteral("%1").arg(page.number, 6, 10, QLatin1Char('0')) + named;
        const QString path = QDir(folder_).filePath(page.name);
        const int error = WritePageFile(path, {html, address}, false);
        if (!error) break;
        // The same name written meanwhile (another window's page of the same
        // kind in the same millisecond): the next number.
        if (error != EEXIST) Fail(QStringLiteral("Kayıt günlüğüne yazılamadı"), path, error);
    }
    pages.push_back(page);
    // Health data is kept no longer than support may need it.
    const QDateTime oldestKept = when.addDays(-days_);
    for (std::size_t i = 0; i + 1 < pages.size(); ++i) {
        if (i + kPages < pages.size() || pages[i].written < oldestKept)
            QFile::remove(QDir(folder_).filePath(pages[i].name));
    }
}

void CaptureJournal::Clear() const {
    for (const Page& page : Pages(folder_)) {
        const QString path = QDir(folder_).filePath(page.name);
        if (unlink(QFile::encodeName(path).constData()) != 0 && errno != ENOENT)
            Fail(QStringLiteral("Kayıt günlüğü temizlenemedi"), path, errno);
    }
}

}  // namespace kavlora
