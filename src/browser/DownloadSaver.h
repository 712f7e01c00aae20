#pragma once

#include <QObject>
#include <QString>

class QWebEngineDownloadRequest;
class QWebEnginePage;

namespace kavlora {

/// The file name a download is offered under: the last part of the name the
/// site gives, without control characters and without leading dots (no
/// hidden file, no way out of the folder); "indirilen-dosya" when nothing is left.
QString PlainDownloadName(const QString& suggested);

struct PageDialogs;

/// The files that the pages of one window and of its pop-ups offer (reports,
/// PDFs): each is saved where the user chooses in the save dialog, or not at
/// all when the user cancels. A download that fails, also one the engine
/// would keep waiting to be resumed, and a page saved with "Farklı Kaydet"
/// that was not written, are shown in the standard error box with the cause.
class DownloadSaver : public QObject {
    Q_OBJECT

public:
    /// `dialogs` must outlive the saver, which `window` owns.
    DownloadSaver(QWidget* window, const PageDialogs& dialogs);

signals:
    /// A download of this window has ended: saved, cancelled or failed (and
    /// reported).
    void downloadEnded();

private:
    /// Whether `page` is shown in the window or in one of its pop-ups.
    bool IsOwn(const QWebEnginePage* page) const;
    void Requested(QWebEngineDownloadRequest* download);
    /// Reports a download that did not end in its file, with the cause.
    static void Ended(const QWebEngineDownloadRequest& download);

    QWidget* window_;
    const PageDialogs& dialogs_;
};

}  // namespace kavlora
