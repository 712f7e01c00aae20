#pragma once

#include <QMainWindow>
#include <QStringList>
#include <QWebEnginePage>
#include <array>
#include <chrono>
#include <functional>
#include <optional>
#include <string>

#include "CaptureJournal.h"
#include "CaptureNotice.h"
#include "CompletionQueue.h"
#include "PageCapture.h"
#include "PageDialogs.h"

class QAction;
class QComboBox;
class QLabel;
class QToolBar;
class QTimer;
class QToolButton;
class QWebEngineView;

namespace kavlora {

class BrowserPage;
class BusyIndicator;
class DownloadSaver;
class FindBar;
class PagePrinter;
class WaitingCaptures;

/// The browser window in which the pharmacist works in the SSK pharmacy web
/// application. It opens the application's start page by itself, keeps its
/// own history of http addresses in the address box, and hands every page
/// it showed to page capture exactly once, one at a time in the order shown:
/// when its load finishes, or, when its last images or frames are slow, once
/// it has been parsed for PageSettleTime or when the pharmacist leaves it,
/// whichever comes first. A page whose text the engine does not give within
/// PageTextDeadline (not counting the time the page's own box is open), or
/// whose renderer ended, is handed on as unreadable, so that the pages after
/// it are still captured; the pharmacist is told, and its text is still used
/// if it comes before the next page is handled. A capture the database
/// cannot take for now (shut down, away, its disk full) waits with its pages
/// in the program's WaitingCaptures and is stored once it can. Saved, changed
/// and deletion pages, and pages a capture failed on or that wait, go into
/// the capture journal. Closing the window destroys it, with its capture state
/// and the pop-ups its pages opened.
class TFrmExplorer : public QMainWindow {
    Q_OBJECT

public:
    /// `database` and `generatorQuery` are the main window's; `notice` is
    /// told of every stored prescription. With `waiting`, a capture the
    /// database cannot take for now is kept there; without, it is told as
    /// failed. The window destroys itself when closed; its start page opens
    /// once the event loop runs again.
    TFrmExplorer(Database& database, Query& generatorQuery, RecordNotice notice, WaitingCaptures* waiting = nullptr,
                 QWidget* parent = nullptr);
    ~TFrmExplorer() override;

    /// The program-wide reference to the SSK browser window: the live window
    /// or nullptr. The window clears it when it closes.
    static TFrmExplorer* Instance();
    /// The main window's button: makes the SSK browser window when there is
    /// none (it becomes the instance), sets its kind to 0 and shows it; an
    /// existing one comes to the front.
    static TFrmExplorer* OpenSsk(Database& database, Query& generatorQuery, RecordNotice notice,
                                 WaitingCaptures* waiting);

    PrescriptionKind prescriptionKind() const { return Capture.prescriptionKind; }
    void setPrescriptionKind(PrescriptionKind kind) { Capture.prescriptionKind = kind; }

    /// The distinct http addresses in the order first seen (case ignored).
    QStringList HistoryList;
    /// Position in HistoryList of the latest http navigation; -1 before one.
    int HistoryIndex = -1;

    PageCapture Capture;
    /// The questions of the page commands; Qt's dialogs unless replaced.
    PageDialogs Dialogs;
    /// How long the engine may take to give a finished page's text.
    std::chrono::milliseconds PageTextDeadline{10000};
    /// How long a parsed page may wait for its last images and frames before
    /// it is handled without them.
    std::chrono::milliseconds PageSettleTime{3000};
    /// The capture journal, in UserDataFolder()/kayit-gunlugu.
    CaptureJournal Journal;
    /// Opens a folder with the desktop's handler; QDesktopServices unless
    /// replaced. False when it could not.
    std::function<bool(const QUrl&)> OpenFolder;

    QWidget* CoolBar1;
    QToolBar* ToolBar1;
    QToolButton* BackBtn;
    QToolButton* ForwardBtn;
    QToolButton* StopBtn;
    QToolButton* RefreshBtn;
    QToolButton* PrintBtn;
    QToolButton* CloseBtn;
    BusyIndicator* Animate1;
    QComboBox* URLs;
    QWebEngineView* WebBrowser1;
    FindBar* FindBar1;
    PagePrinter* Printer1;
    DownloadSaver* Downloads;
    QLabel* StatusPanel0;
    /// The last capture of this window: time, what was done and the patient.
    QLabel* StatusPanel1;
    /// How many captures wait for the database; hidden while none does.
    QLabel* StatusPanelWaiting;

    /// Tool images: back, forward, stop, refresh, stop while loading, print, close.
    std::array<QIcon, 7> NavigatorImages;

    QAction* BackAction;
    QAction* ForwardAction;
    QAction* StopAction;
    QAction* RefreshAction;
    QAction* ActionPrint;

    QAction* SaveAsItem;
    QAction* ViewSourceItem;
    QAction* SayfaYapisi;
    QAction* BaskiOnizleme;
    QAction* Yazdir;
    QAction* Bul1;
    QAction* KayitGunlugu;
    QAction* KayitGunluguTemizle;
    QAction* ExitItem;
    QAction* Toolbar3;
    QAction* Statusbar2;
    QAction* Stop1;
    QAction* Refresh1;
    QAction* Back1;
    QAction* Forward1;

    /// Loads the text of the address box (the selected entry).
    void NavigateToAddress();
    void URLsClick();
    /// Enter: loads the selected entry, closes the list and gives the page
    /// the focus. True when the key was used (nothing else sees it then).
    bool URLsKeyPress(int key);
    void BackClick();
    void ForwardClick();
    void StopClick();
    void RefreshClick();
    void BackActionUpdate();
    void ForwardActionUpdate();

    /// Before every navigation of the page or a frame: an http address joins
    /// the history and the address box and becomes the selected entry.
    void WebBrowser1BeforeNavigate2(const QUrl& url);
    void WebBrowser1DownloadBegin();
    /// A load finished (whatever its outcome): the busy indication stops and
    /// the page waits in line for capture.
    void WebBrowser1DownloadComplete();
    void WebBrowser1StatusTextChange(const QString& text);
    /// A page asks for a new window: it opens in a new pop-up of this window.
    QWebEnginePage* WebBrowser1NewWindow2();
    /// The page's renderer ended: the texts asked of it are handed on as
    /// unreadable, and a renderer that failed is replaced by loading the page
    /// again (the start page instead of one that a form opened), once.
    void WebBrowser1RenderProcessTerminated(QWebEnginePage::RenderProcessTerminationStatus status);

    void SaveAsItemClick();
    void ViewSourceItemClick();
    void SayfaYapisiClick();
    void BaskiOnizlemeClick();
    void YazdirClick();
    void Bul1Click();
    /// Opens the capture journal's folder with the desktop's handler.
    void KayitGunluguClick();
    /// Empties the journal once the user agrees.
    void KayitGunluguTemizleClick();
    void ExitItemClick();
    void Toolbar3Click();
    void Statusbar2Click();

signals:
    /// Page capture has handled one completed load.
    void completedPageHandled();

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void CreateControls();
    void CreateMenus();
    void FormCreate();
    void FormShow();
    /// Keeps the window's position, size and state for the next window.
    void SavePlacement();
    /// The posted first step: fills the address box and loads the start page.
    void OpenStartPage();
    /// Asks the engine for the text of the document shown and queues it for capture.
    void TakePageText();
    /// Gives the text up after PageTextDeadline, counting only time without a
    /// box of the page's open, and tells the pharmacist.
    void ArmPageTextDeadline(const CompletionQueue::Answer& answer, const QUrl& address);
    /// A new main document is in place: handled when its load finishes or
    /// it has settled, whichever comes first.
    void DocumentReady();
    /// A navigation is about to replace the document shown: one not handled
    /// yet is handled now, while it is still there.
    void LeavingDocument();
    void HandleCompletedPage(const CompletionQueue::PageHtml& html, const QUrl& address);
    /// The capture's notice: noted for the journal and the status bar, then
    /// passed on to `notice`.
    void CaptureNoticed(PrescriptionKind kind, const std::string& text, const std::string& findings,
                        const RecordNotice& notice);
    /// Keeps the capture that waits, with the page that served it, for
    /// storing later; one that cannot be kept is told as failed. The kind
    /// the journal keeps the page under.
    QString KeepWaiting(const CaptureWaits& waits, const std::string& html, const QUrl& address);
    void ShowWaitingCount(int waiting);
    /// Keeps a page in the journal; a journal that cannot be written is
    /// reported once a window, and capture goes on.
    void KeepInJournal(const std::string& html, const QString& kind, const QUrl& address);
    /// Loads the page again after its renderer failed.
    void ReopenPage();
    /// Runs `handler` guarded whenever `action` is triggered.
    void OnTriggered(QAction* action, void (TFrmExplorer::*handler)());

    BrowserPage* page_;
    WaitingCaptures* waiting_;
    CompletionQueue completions_;
    /// Runs PageSettleTime after a document is ready.
    QTimer* settleTimer_;
    /// The document shown is ready and its text has not been taken.
    bool documentUnhandled_ = false;
    /// The current load's document was taken before the load finished.
    bool takenEarly_ = false;
    /// A journal that could not be written has been reported in this window.
    bool journalReported_ = false;
    /// A page that serves a later one, as it came: the drug page a saved page
    /// takes its barcodes from, or the list a deletion is found in. Kept in
    /// memory only, for the journal to keep beside a capture that fails.
    struct ServingPage {
        std::string html;
        QUrl address;
    };
    std::optional<ServingPage> drugPage_;
    std::optional<ServingPage> listPage_;
    /// A failed renderer was replaced and its page is loading again.
    bool reopening_ = false;
    bool shown_ = false;
};

}  // namespace kavlora
