#include "DownloadSaver.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>
#include <QWebEngineDownloadRequest>
#include <QWebEngineProfile>
#include <QWebEngineView>
#include <algorithm>
#include <cerrno>
#include <stdexcept>

#include "BrowserPage.h"
#include "FileErrors.h"
#include "Messages.h"
#include "PageDialogs.h"
#include "QtText.h"

namespace kavlora {

QString PlainDownloadName(const QString& suggested) {
    const qsizetype lastSeparator =
        std::max(suggested.lastIndexOf(QLatin1Char('/')), suggested.lastIndexOf(QLatin1Char('\\')));
    QString name = suggested.mid(lastSeparator + 1);
    name.removeIf([](QChar c) { return c.unicode() < 0x20 || c.unicode() == 0x7F; });
    name = name.trimmed();
    while (name.startsWith(QLatin1Char('.'))) name.remove(0, 1);
    return name.isEmpty() ? QStringLiteral("indirilen-dosya") : name;
}

namespace {

/// Why the engine gave a download up, for the user.
QString InterruptionText(QWebEngineDownloadRequest::DownloadInterruptReason reason) {
    using Request = QWebEngineDownloadRequest;
    switch (reason) {
        case Request::FileAccessDenied:
            // The engine says so of a read-only disk, too.
            return QStringLiteral("Bu klasöre yazılamıyor: yazma izniniz yok ya da disk salt okunur.");
        case Request::FileNoSpace:
            return FileErrorText(ENOSPC);
        case Request::FileNameTooLong:
            return FileErrorText(ENAMETOOLONG);
        case Request::FileTooLarge:
            return FileErrorText(EFBIG);
        case Request::NetworkFailed:
        case Request::NetworkTimeout:
        case Request::NetworkDisconnected:
        case Request::NetworkServerDown:
        case Request::NetworkInvalidRequest:
        case Request::ServerFailed:
        case Request::ServerBadContent:
        case Request::ServerUnauthorized:
        case Request::ServerCertProblem:
        case Request::ServerForbidden:
        case Request::ServerUnreachable:
            return QStringLiteral("Dosya sunucudan alınamadı: bağlantı ya da sunucu hata verdi.");
        default:
            return QStringLiteral("Dosya yazılamadı.");
    }
}

}  // namespace

DownloadSaver::DownloadSaver(QWidget* window, const PageDialogs& dialogs)
    : QObject(window), window_(window), dialogs_(dialogs) {
    connect(ProgramProfile(), &QWebEngineProfile::downloadRequested, this,
            [this](QWebEngineDownloadRequest* download) { Guarded([&] { Requested(download); }); });
}

bool DownloadSaver::IsOwn(const QWebEnginePage* page) const {
    // Pop-ups are windows of their own whose parent is the window that opened them.
    for (const QWidget* widget = page ? QWebEngineView::forPage(page) : nullptr; widget;
         widget = widget->parentWidget()) {
        if (widget == window_) return true;
    }
    return false;
}

void DownloadSaver::Requested(QWebEngineDownloadRequest* download) {
    if (!IsOwn(download->page())) return;
    // "Farklı Kaydet" has its file already.
    if (download->state() == QWebEngineDownloadRequest::DownloadRequested) {
        const QString suggested = QDir(QStandardPaths::writableLocation(QStandardPaths::DownloadLocation))
                                      .filePath(PlainDownloadName(download->suggestedFileName()));
        const QString chosen = dialogs_.chooseSaveFile(window_, suggested, QString());
        if (chosen.isEmpty()) {
            download->cancel();
            emit downloadEnded();
            return;
        }
        const QFileInfo file(chosen);
        download->setDownloadDirectory(file.absolutePath());
        download->setDownloadFileName(file.fileName());
        download->accept();
    }
    // The engine keeps a download it could not write waiting to be resumed,
    // which nothing here offers: it ends there, and is reported as it ends.
    connect(download, &QWebEngineDownloadRequest::stateChanged, this,
            [download](QWebEngineDownloadRequest::DownloadState state) {
                if (state == QWebEngineDownloadRequest::DownloadInterrupted) download->cancel();
            });
    connect(download, &QWebEngineDownloadRequest::isFinishedChanged, this, [this, download] {
        Guarded([&] { Ended(*download); });
        emit downloadEnded();
    });
}

void DownloadSaver::Ended(const QWebEngineDownloadRequest& download) {
    const QString file = QDir(download.downloadDirectory()).filePath(download.downloadFileName());
    // The engine cancels a download whose folder it cannot make, and ends a
    // page it could not save as completed.
    if (download.state() == QWebEngineDownloadRequest::DownloadCompleted && QFileInfo::exists(file)) return;
    throw std::runtime_error(FromQString(QStringLiteral("Dosya kaydedilemedi:\r") + file + QStringLiteral("\r") +
                                         InterruptionText(download.interruptReason())));
}

}  // namespace kavlora
