#include "DownloadSaver.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>
#include <QWebEngineDownloadRequest>
#include <QWebEngineProfile>
#include <QWebEngineView>
#include <stdexcept>

#include "BrowserPage.h"
#include "Messages.h"
#include "PageDialogs.h"
#include "QtText.h"

namespace kavlora {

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
                                      .filePath(download->suggestedFileName());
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
    connect(download, &QWebEngineDownloadRequest::isFinishedChanged, this, [this, download] {
        Guarded([&] { Ended(*download); });
        emit downloadEnded();
    });
}

void DownloadSaver::Ended(const QWebEngineDownloadRequest& download) {
    const QString file = QDir(download.downloadDirectory()).filePath(download.downloadFileName());
    // The engine cancels a download it cannot write, and ends a page it could
    // not save as completed.
    if (download.state() == QWebEngineDownloadRequest::DownloadCompleted && QFileInfo::exists(file)) return;
    const QString reason = download.state() == QWebEngineDownloadRequest::DownloadInterrupted
                               ? download.interruptReasonString()
                               : QStringLiteral("Dosya yazılamadı.");
    throw std::runtime_error(
        FromQString(QStringLiteral("Dosya kaydedilemedi:\r") + file + QStringLiteral("\r") + reason));
}

}  // namespace kavlora
