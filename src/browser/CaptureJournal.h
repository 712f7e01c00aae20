#pragma once

#include <QDateTime>
#include <QString>
#include <QUrl>
#include <string>

#include "PageCapture.h"

namespace kavlora {

/// The kind of page in a journal file's name ("kaydedildi", "degisiklik-
/// kaydedildi", "silindi"); empty for the pages the journal does not keep. A
/// saved page the self-check found fault with ends in "-uyari", so that
/// support finds it at a glance.
QString JournalKind(PageKind kind, bool withFindings = false);

/// The kind in the name of a page whose capture failed.
inline const QString kFailedCaptureKind = QStringLiteral("hata");
/// The kind in the name of a page whose capture waits for the database.
inline const QString kWaitingCaptureKind = QStringLiteral("bekletildi");

/// The capture journal for support: the HTML of the saved, changed and
/// deletion pages, and of every page a capture failed on, one file each, in
/// a folder only the user can read. It keeps the kPages pages written last,
/// by the journal's own count, whatever the clock did meanwhile; a name is
/// that count, the clock's time and the kind
/// ("000042-20261215-143205-123-kaydedildi.html"), so names sort in the
/// order written. kavlora-replay reads the files as they are.
class CaptureJournal {
public:
    static constexpr int kPages = 500;
    /// Pages are kept this many days unless the user setting "KayitGunluguGun" says otherwise.
    static constexpr int kDefaultDays = 30;

    /// A journal in `folder` that keeps pages `days` days at most.
    CaptureJournal(QString folder, int days);
    /// The user's journal, in UserDataFolder()/kayit-gunlugu.
    static CaptureJournal UserJournal();

    const QString& folder() const { return folder_; }

    /// Makes the folder (owner only) when it is missing. Throws
    /// std::runtime_error, with a text for the user that names the cause the
    /// system gave (a full disk, no permission, a read-only disk), when it
    /// cannot.
    void Prepare() const;

    /// Writes `html` (UTF-8, the page as the engine gave it) into a new file
    /// named by the next count, `when` and `kind`, readable by the owner
    /// only, after a comment with the page's `address`, and removes the pages
    /// written before the newest kPages and those older than the journal's
    /// days before `when` (by the time in their names). Pages of a journal that had no count
    /// yet are the oldest. Throws std::runtime_error, with a text for the
    /// user that names the cause, when the file cannot be written (nothing of
    /// it is left then).
    void Keep(const std::string& html, const QString& kind, const QDateTime& when, const QUrl& address) const;

    /// Removes every page of the journal. Throws std::runtime_error, naming
    /// the cause, for a page that cannot be removed.
    void Clear() const;

private:
    QString folder_;
    int days_;
};

}  // namespace kavlora
