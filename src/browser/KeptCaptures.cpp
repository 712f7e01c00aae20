/*
 * Keeps captures on disk as numbered folders of numbered HTML pages, so they outlast the program.
 * Keep writes into a hidden folder and renames it to a free number once the pages are complete;
 * Waiting lists only all-digit names, so it does not show a half-written capture. The names it
 * gives are what Pages, Forget and SetAside take. Failures are thrown as runtime_error naming the
 * path.
 */
#include "KeptCaptures.h"

#include <fcntl.h>
#include <stdio.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <stdexcept>

#include "FileErrors.h"
#include "QtText.h"

namespace kavlora {
namespace {

namespace fs = std::filesystem;

// Six digits or more: 42 is stored as 000042, while 1000000 outgrows the padding and still
// matches.
const QRegularExpression kCaptureName(QStringLiteral("^\\d{6,}$"));
// The number ends at the first hyphen, so "3-a-b.html" gives page 3 of kind "a-b".
const QRegularExpression kPageName(QStringLiteral("^(\\d+)-(.+)\\.html$"));
/// A capture being written.
const QString kUnfinished = QStringLiteral(".yaziliyor-");

[[noreturn]] void Fail(const QString& what, const QString& path, int error) {
    throw std::runtime_error(
        FromQString(what + QStringLiteral(":\r") + path + QStringLiteral("\r") + FileErrorText(error)));
}

fs::path Native(const QString& path) { return fs::path(QFile::encodeName(path).toStdString()); }

/// Puts the folder's entries on the disk.
int SyncFolder(const QString& folder) {
    const int fd = open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return errno;
    // errno is read before close, which could overwrite it.
    const int error = fsync(fd) == 0 ? 0 : errno;
    close(fd);
    return error;
}

/// What a program stopped while keeping a capture left: it was never told as kept.
void RemoveUnfinished(const QString& folder) {
    // The unfinished names start with a dot, so they are listed only with QDir::Hidden.
    for (const QString& name : QDir(folder).entryList(QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot)) {
        std::error_code ignored;
        if (name.startsWith(kUnfinished)) fs::remove_all(Native(QDir(folder).filePath(name)), ignored);
    }
}

}  // namespace

KeptCaptures::KeptCaptures(QString folder) : folder_(std::move(folder)) {}

void KeptCaptures::Keep(const std::vector<KeptPage>& pages) const {
    const QString failed = QStringLiteral("Bekletilecek reçete diske yazılamadı");
    std::error_code fsError;
    fs::create_directories(Native(folder_), fsError);
    // Patients' data: only the user may open the folder, also one made before.
    if (!fsError) fs::permissions(Native(folder_), fs::perms::owner_all, fsError);
    if (fsError) Fail(failed, folder_, fsError.value());

    RemoveUnfinished(folder_);
    // mkdtemp fills in the X's in place, so this buffer then holds the real name, used again for
    // the rename. Being inside folder_ keeps that rename within one directory.
    QByteArray unfinished = QFile::encodeName(QDir(folder_).filePath(kUnfinished + QStringLiteral("XXXXXX")));
    if (!mkdtemp(unfinished.data())) Fail(failed, folder_, errno);
    const QString writing = QFile::decodeName(unfinished);
    // Does not return, since Fail throws. The error comes by value, so the clean-up cannot replace
    // the cause that is reported.
    const auto abandon = [&](const QString& path, int error) {
        fs::remove_all(Native(writing), fsError);
        Fail(failed, path, error);
    };
    int number = 1;
    for (const KeptPage& kept : pages) {
        const QString path = QDir(writing).filePath(QStringLiteral("%1-%2.html").arg(number++).arg(kept.kind));
        if (const int error = WritePageFile(path, kept.page, true)) abandon(path, error);
    }
    // Synced before the rename, so that after a power cut a numbered folder does not lack the
    // entries of its pages.
    if (const int error = SyncFolder(writing)) abandon(writing, error);
    const std::vector<QString> waiting = Waiting();
    // One past the highest number: after 000041 comes 000042, and gaps lower down stay unused.
    int next = waiting.empty() ? 1 : waiting.back().toInt() + 1;
    for (;; ++next) {
        const QString name = QDir(folder_).filePath(QStringLiteral("%1").arg(next, 6, 10, QLatin1Char('0')));
        // A plain rename would replace an empty folder of that name. With RENAME_NOREPLACE a taken
        // name gives EEXIST, and the next number is tried.
        if (renameat2(AT_FDCWD, unfinished.constData(), AT_FDCWD, QFile::encodeName(name).constData(),
                      RENAME_NOREPLACE) == 0)
            break;
        if (errno != EEXIST) abandon(name, errno);
    }
    if (const int error = SyncFolder(folder_)) Fail(failed, folder_, error);
}

std::vector<QString> KeptCaptures::Waiting() const {
    std::vector<QString> waiting;
    const QDir folder(folder_);
    for (const QString& name : folder.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        if (kCaptureName.match(name).hasMatch()) waiting.push_back(name);
    }
    // Compared as numbers, because as text 1000000 would come before 999999.
    std::sort(waiting.begin(), waiting.end(),
              [](const QString& a, const QString& b) { return a.toLongLong() < b.toLongLong(); });
    return waiting;
}

std::vector<KeptPage> KeptCaptures::Pages(const QString& capture) const {
    const QDir folder(QDir(folder_).filePath(capture));
    std::vector<std::pair<int, QString>> names;
    for (const QString& name : folder.entryList(QDir::Files)) {
        const QRegularExpressionMatch match = kPageName.match(name);
        if (match.hasMatch()) names.emplace_back(match.captured(1).toInt(), name);
    }
    // Restores the order Keep was given; by name alone, page 10 would come before page 2.
    std::sort(names.begin(), names.end());
    std::vector<KeptPage> pages;
    for (const auto& [number, name] : names) {
        const auto page = ReadPageFile(folder.filePath(name));
        // One unreadable page fails the whole capture, so a caller does not get part of it.
        if (!page)
            throw std::runtime_error(
                FromQString(QStringLiteral("Bekletilen reçetenin sayfası okunamadı:\r") + folder.filePath(name)));
        pages.push_back({*page, kPageName.match(name).captured(2)});
    }
    // A folder that does not exist lists no files, so it ends here too.
    if (pages.empty())
        throw std::runtime_error(
            FromQString(QStringLiteral("Bekletilen reçetenin sayfaları bulunamadı:\r") + folder.path()));
    return pages;
}

void KeptCaptures::Forget(const QString& capture) const {
    const QString path = QDir(folder_).filePath(capture);
    std::error_code error;
    // A folder already gone is no error for remove_all, so forgetting twice does no harm.
    fs::remove_all(Native(path), error);
    if (error) Fail(QStringLiteral("Kaydedilen reçete bekleyenlerden silinemedi"), path, error.value());
}

QString KeptCaptures::SetAside(const QString& capture) const {
    const QString from = QDir(folder_).filePath(capture);
    // The prefix keeps the name from matching kCaptureName: Waiting stops listing the capture
    // while its pages stay on disk.
    const QString to = QDir(folder_).filePath(QStringLiteral("okunamayan-") + capture);
    if (rename(QFile::encodeName(from).constData(), QFile::encodeName(to).constData()) != 0)
        Fail(QStringLiteral("Okunamayan bekletilen reçete kenara alınamadı"), from, errno);
    return to;
}

}  // namespace kavlora
