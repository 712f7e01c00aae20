/*
 * Runs the browser window: toolbar, menus, an address list and a web page whose documents are read
 * for prescriptions. Navigation signals keep the address list, the history position and the
 * buttons in step, while load signals decide when a document's text is taken. Taken texts pass
 * through completions_ to HandleCompletedPage(), which gives them to Capture and, depending on the
 * outcome, to the waiting captures and the journal. The remembered drug and list pages are shared
 * state there: they accompany a later page that fails or has to wait. OpenSsk() shares one window
 * until it closes.
 */
#include "FrmExplorer.h"

#include <QAbstractItemView>
#include <QAction>
#include <QCloseEvent>
#include <QComboBox>
#include <QDateTime>
#include <QDesktopServices>
#include <QDir>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMenuBar>
#include <QStatusBar>
#include <QStyle>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>
#include <QWebEngineView>
#include <algorithm>
#include <stdexcept>
#include <utility>

#include "BrowserPage.h"
#include "BusyIndicator.h"
#include "DownloadSaver.h"
#include "Edition.h"
#include "FindBar.h"
#include "FramePlacement.h"
#include "FrmPopup.h"
#include "KeyboardFilter.h"
#include "Messages.h"
#include "PagePrinter.h"
#include "PageText.h"
#include "QtText.h"
#include "SourceWindow.h"
#include "StartAddress.h"
#include "StoreRoutines.h"
#include "WaitingCaptures.h"

namespace kavlora {
namespace {

// The window that OpenSsk() shares; null while there is none. It does not own the window, which
// deletes itself on close.
TFrmExplorer* instance = nullptr;

// Changing this key makes the window forget the placement that users already have.
const QString kPlacementKey = QStringLiteral("FrmExplorer/Placement");

/// The journal's name for a page whose text never came.
const QString kUnreadKind = QStringLiteral("okunamadi");

// Positions in NavigatorImages, so the order here must match the list built in CreateControls().
// kStop is the grey stop sign at rest, kStopLoading the coloured one during a load.
enum Image { kBack, kForward, kStop, kRefresh, kStopLoading, kPrint, kClose };

/// `image` greyed as the style greys a disabled one: the stop sign at rest is
/// grey and turns red only while there is a load to stop.
QIcon Greyed(const QIcon& image) {
    QIcon greyed;
    // The grey form is drawn size by size and added as the normal picture, so it shows grey on a
    // button that is still enabled.
    for (const int side : {16, 24, 32, 48}) greyed.addPixmap(image.pixmap(QSize(side, side), QIcon::Disabled));
    return greyed;
}

/// `item` runs `action` and is enabled with it, keeping its own caption.
template <class Item, class Signal>
void Carry(Item* item, Signal clicked, QAction* action) {
    QObject::connect(item, clicked, action, [action] { action->trigger(); });
    QObject::connect(action, &QAction::enabledChanged, item, &Item::setEnabled);
    // enabledChanged tells of later changes only, so the present state is copied by hand.
    // ForwardAction, for one, is already disabled when its button is tied to it.
    item->setEnabled(action->isEnabled());
}

QToolButton* MakeToolButton(QToolBar* bar, const char* name, const QString& caption, const QIcon& image) {
    auto* button = new QToolButton(bar);
    button->setObjectName(QLatin1String(name));
    button->setText(caption);
    button->setIcon(image);
    button->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    button->setAutoRaise(true);  // flat
    button->setMinimumSize(54, 40);
    bar->addWidget(button);
    return button;
}

QAction* MakeAction(QObject* parent, const char* name, const QString& caption) {
    auto* action = new QAction(caption, parent);
    action->setObjectName(QLatin1String(name));
    return action;
}

}  // namespace

// CreateControls() must run before CreateMenus(), which ties menu items to the actions made there,
// and before FormCreate(), which gives URLs the focus. Without a WaitingCaptures the waiting count
// stays hidden and Capture gets no step for storing waiting pages first.
TFrmExplorer::TFrmExplorer(Database& database, Query& generatorQuery, RecordNotice notice, WaitingCaptures* waiting,
                           QWidget* parent)
    : QMainWindow(parent),
      Capture(database, generatorQuery,
              [this, notice = std::move(notice)](PrescriptionKind kind, const std::string& text,
                                                  const std::string& findings) {
                  CaptureNoticed(kind, text, findings, notice);
              }),
      Dialogs(QtPageDialogs()),
      Journal(CaptureJournal::UserJournal()),
      OpenFolder(&QDesktopServices::openUrl),
      waiting_(waiting),
      completions_([this](const CompletionQueue::PageHtml& html, const std::string& address) {
          // The address travels through the queue as text: TakePageText() writes it with
          // toString(), and here it becomes a QUrl again.
          HandleCompletedPage(html, QUrl(QString::fromStdString(address)));
      }) {
    setObjectName(QStringLiteral("FrmExplorer"));
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("Web Browser"));
    CreateControls();
    CreateMenus();
    FormCreate();
    if (waiting_) {
        Capture.storeWaitingFirst = [this] { return waiting_->StoreWaiting(); };
        connect(waiting_, &WaitingCaptures::countChanged, this, &TFrmExplorer::ShowWaitingCount);
        // countChanged tells of later changes only; pages already waiting when the window is made
        // are shown by this call.
        ShowWaitingCount(waiting_->count());
    }
}

TFrmExplorer::~TFrmExplorer() {
    // Open when the program ends (the main window deletes it): kept as a
    // close keeps it.
    if (isVisible()) SavePlacement();
    // After this window closed, another may have become the shared one, so the pointer is cleared
    // only if it is still this window's.
    if (instance == this) instance = nullptr;
    // The page goes first, while the capture state is still whole; answers it
    // gives while going find the queue closed.
    completions_.close();
    // Left to Qt, the view would go as a child in the QWidget destructor, which runs after Capture
    // and the other members are gone.
    delete WebBrowser1;
}

TFrmExplorer* TFrmExplorer::Instance() { return instance; }

// Makes the window on the first call and brings the same one forward on later calls. While a
// window exists, the arguments of a later call are not used: the database, query, notice and
// waiting captures of the first call stay in force.
TFrmExplorer* TFrmExplorer::OpenSsk(Database& database, Query& generatorQuery, RecordNotice notice,
                                     WaitingCaptures* waiting) {
    if (!instance) instance = new TFrmExplorer(database, generatorQuery, std::move(notice), waiting);
    // Must come before show(), because the first show puts the name of the kind in the title.
    instance->setPrescriptionKind(0);
    instance->show();
    instance->raise();
    instance->activateWindow();
    return instance;
}

void TFrmExplorer::CreateControls() {
    const QStyle* look = style();
    const QIcon stopSign = look->standardIcon(QStyle::SP_BrowserStop);
    NavigatorImages = {look->standardIcon(QStyle::SP_ArrowBack),
                       look->standardIcon(QStyle::SP_ArrowForward),
                       Greyed(stopSign),
                       look->standardIcon(QStyle::SP_BrowserReload),
                       stopSign,
                       QIcon::fromTheme(QStringLiteral("document-print"),
                                        look->standardIcon(QStyle::SP_FileDialogDetailedView)),
                       look->standardIcon(QStyle::SP_DialogCloseButton)};

    // Back, forward, stop and refresh exist once, as actions. The toolbar buttons here and the
    // menu items in CreateMenus() follow them through Carry(), so the enabled state is set in one
    // place for both.
    BackAction = MakeAction(this, "BackAction", QStringLiteral("Back"));
    ForwardAction = MakeAction(this, "ForwardAction", QStringLiteral("Forward"));
    ForwardAction->setEnabled(false);
    StopAction = MakeAction(this, "StopAction", QStringLiteral("Stop"));
    RefreshAction = MakeAction(this, "RefreshAction", QStringLiteral("Refresh"));
    ActionPrint = MakeAction(this, "ActionPrint", QStringLiteral("ActionPrint"));
    OnTriggered(BackAction, &TFrmExplorer::BackClick);
    OnTriggered(ForwardAction, &TFrmExplorer::ForwardClick);
    OnTriggered(StopAction, &TFrmExplorer::StopClick);
    OnTriggered(RefreshAction, &TFrmExplorer::RefreshClick);
    OnTriggered(ActionPrint, &TFrmExplorer::YazdirClick);

    auto* central = new QWidget(this);
    CoolBar1 = new QWidget(central);
    CoolBar1->setObjectName(QStringLiteral("CoolBar1"));
    ToolBar1 = new QToolBar(CoolBar1);
    ToolBar1->setObjectName(QStringLiteral("ToolBar1"));
    BackBtn = MakeToolButton(ToolBar1, "BackBtn", QStringLiteral("Geri"), NavigatorImages[kBack]);
    ForwardBtn = MakeToolButton(ToolBar1, "ForwardBtn", QStringLiteral("İleri"), NavigatorImages[kForward]);
    StopBtn = MakeToolButton(ToolBar1, "StopBtn", QStringLiteral("Dur"), NavigatorImages[kStop]);
    RefreshBtn = MakeToolButton(ToolBar1, "RefreshBtn", QStringLiteral("Yenile"), NavigatorImages[kRefresh]);
    PrintBtn = MakeToolButton(ToolBar1, "PrintBtn", QStringLiteral("   Yazdır   "), NavigatorImages[kPrint]);
    CloseBtn = MakeToolButton(ToolBar1, "CloseBtn", QStringLiteral("Kapat"), NavigatorImages[kClose]);
    Carry(BackBtn, &QToolButton::clicked, BackAction);
    Carry(ForwardBtn, &QToolButton::clicked, ForwardAction);
    Carry(StopBtn, &QToolButton::clicked, StopAction);
    Carry(RefreshBtn, &QToolButton::clicked, RefreshAction);
    Carry(PrintBtn, &QToolButton::clicked, ActionPrint);
    connect(CloseBtn, &QToolButton::clicked, this, [this] { Guarded([this] { ExitItemClick(); }); });

    Animate1 = new BusyIndicator(CoolBar1);
    Animate1->setObjectName(QStringLiteral("Animate1"));
    Animate1->setFixedWidth(60);

    URLs = new QComboBox(CoolBar1);
    URLs->setObjectName(QStringLiteral("URLs"));
    URLs->setEditable(false);  // a drop-down list: entries are chosen, never typed
    URLs->setToolTip(QStringLiteral("URL"));
    URLs->setFocusPolicy(Qt::ClickFocus);  // not a tab stop
    URLs->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    // Keys go to the box itself while the list is closed and to its view while it is open, so
    // eventFilter() has to watch both.
    URLs->installEventFilter(this);
    URLs->view()->installEventFilter(this);
    connect(URLs, &QComboBox::activated, this, [this] { Guarded([this] { URLsClick(); }); });

    auto* bands = new QHBoxLayout(CoolBar1);
    bands->setContentsMargins(2, 2, 2, 2);
    bands->addWidget(ToolBar1);
    bands->addWidget(Animate1);
    bands->addWidget(new QLabel(QStringLiteral("Adres"), CoolBar1));
    bands->addWidget(URLs, 1);

    WebBrowser1 = new QWebEngineView(central);
    WebBrowser1->setObjectName(QStringLiteral("WebBrowser1"));
    page_ = new BrowserPage([this] { return WebBrowser1NewWindow2(); }, WebBrowser1);
    // The page must be in the view before FindBar1 is made below, since the bar connects to the
    // view's page in its constructor.
    WebBrowser1->setPage(page_);
    new KeyboardFilter(WebBrowser1);
    connect(page_, &BrowserPage::BeforeNavigate2, this,
            [this](const QUrl& url) { Guarded([&] { WebBrowser1BeforeNavigate2(url); }); });
    connect(page_, &QWebEnginePage::loadStarted, this,
            [this] { Guarded([this] { WebBrowser1DownloadBegin(); }); });
    // The text of a document is taken at whichever comes first: the document is left, it has been
    // ready for PageSettleTime, or its load ends. documentUnhandled_ and takenEarly_ keep the
    // later of these events from taking it a second time.
    connect(page_, &BrowserPage::DocumentReady, this, [this] { Guarded([this] { DocumentReady(); }); });
    connect(page_, &BrowserPage::LeavingDocument, this, [this] { Guarded([this] { LeavingDocument(); }); });
    connect(page_, &BrowserPage::DialogsStopped, this, [this] {
        StatusPanel0->setText(QStringLiteral("Sayfa art arda kutu açıyor; sayfanın kutuları artık gösterilmiyor."));
    });
    settleTimer_ = new QTimer(this);
    settleTimer_->setSingleShot(true);
    // A document that has settled is taken as one that is left.
    connect(settleTimer_, &QTimer::timeout, this, [this] { Guarded([this] { LeavingDocument(); }); });
    connect(page_, &QWebEnginePage::loadFinished, this, [this](bool ok) {
        // Only a load that succeeds clears the mark. A renderer that ends again before that is not
        // reopened by itself a second time.
        if (ok) reopening_ = false;
        Guarded([this] { WebBrowser1DownloadComplete(); });
    });
    connect(page_, &QWebEnginePage::renderProcessTerminated, this,
            [this](QWebEnginePage::RenderProcessTerminationStatus status) {
                Guarded([&] { WebBrowser1RenderProcessTerminated(status); });
            });
    connect(page_, &QWebEnginePage::linkHovered, this,
            [this](const QString& url) { Guarded([&] { WebBrowser1StatusTextChange(url); }); });
    connect(page_, &QWebEnginePage::loadProgress, this, [this](int percent) {
        // Turkish writes the percent sign first.
        Guarded([&] { WebBrowser1StatusTextChange(QStringLiteral("%") + QString::number(percent)); });
    });

    FindBar1 = new FindBar(WebBrowser1, central);
    Printer1 = new PagePrinter(WebBrowser1, Dialogs);
    Downloads = new DownloadSaver(this, Dialogs);

    auto* layout = new QVBoxLayout(central);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(CoolBar1);
    layout->addWidget(WebBrowser1, 1);
    layout->addWidget(FindBar1);
    setCentralWidget(central);

    StatusPanel0 = new QLabel(this);
    StatusPanel0->setObjectName(QStringLiteral("StatusPanel0"));
    StatusPanel0->setMinimumWidth(50);
    StatusPanel1 = new QLabel(this);
    StatusPanel1->setObjectName(QStringLiteral("StatusPanel1"));
    // Addresses and texts of pages, shown as they are, never as markup.
    StatusPanelWaiting = new QLabel(this);
    StatusPanelWaiting->setObjectName(QStringLiteral("StatusPanelWaiting"));
    StatusPanelWaiting->hide();
    for (QLabel* panel : {StatusPanel0, StatusPanel1, StatusPanelWaiting}) panel->setTextFormat(Qt::PlainText);
    statusBar()->setObjectName(QStringLiteral("StatusBar1"));
    statusBar()->addWidget(StatusPanel0, 1);
    statusBar()->addPermanentWidget(StatusPanelWaiting);
    statusBar()->addPermanentWidget(StatusPanel1);
}

void TFrmExplorer::CreateMenus() {
    // Adds one menu item. Those made without a handler are tied afterwards to a shared action with
    // Carry(), which also gives them its enabled state.
    const auto item = [this](QMenu* menu, const char* name, const QString& caption,
                             void (TFrmExplorer::*handler)() = nullptr) {
        QAction* action = MakeAction(this, name, caption);
        menu->addAction(action);
        if (handler) OnTriggered(action, handler);
        return action;
    };

    QMenu* file = menuBar()->addMenu(QStringLiteral("Dosya"));
    SaveAsItem = item(file, "SaveAsItem", QStringLiteral("Farklı Kaydet"), &TFrmExplorer::SaveAsItemClick);
    ViewSourceItem =
        item(file, "ViewSourceItem", QStringLiteral("Kaynağı Görüntüle"), &TFrmExplorer::ViewSourceItemClick);
    file->addSeparator();
    SayfaYapisi = item(file, "SayfaYapisi", QStringLiteral("Sayfa Yapısı"), &TFrmExplorer::SayfaYapisiClick);
    BaskiOnizleme =
        item(file, "BaskiOnizleme", QStringLiteral("Baskı Önizleme"), &TFrmExplorer::BaskiOnizlemeClick);
    Yazdir = item(file, "Yazdir", QStringLiteral("Yazdır"), &TFrmExplorer::YazdirClick);
    Yazdir->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_P));
    file->addSeparator();
    Bul1 = item(file, "Bul1", QStringLiteral("Bul"), &TFrmExplorer::Bul1Click);
    Bul1->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_F));
    KayitGunlugu =
        item(file, "KayitGunlugu", QStringLiteral("Kayıt Günlüğü"), &TFrmExplorer::KayitGunluguClick);
    KayitGunluguTemizle = item(file, "KayitGunluguTemizle", QStringLiteral("Kayıt Günlüğünü Temizle"),
                               &TFrmExplorer::KayitGunluguTemizleClick);
    ExitItem = item(file, "ExitItem", QStringLiteral("Kapat"), &TFrmExplorer::ExitItemClick);

    QMenu* view = menuBar()->addMenu(QStringLiteral("Görünüm"));
    Toolbar3 = item(view, "Toolbar3", QStringLiteral("Butonlar"), &TFrmExplorer::Toolbar3Click);
    Statusbar2 = item(view, "Statusbar2", QStringLiteral("Durum Çubuğu"), &TFrmExplorer::Statusbar2Click);
    // Both bars are visible at the start, so the items start checked; from then on each click
    // flips the mark and the handler applies it.
    for (QAction* toggle : {Toolbar3, Statusbar2}) {
        toggle->setCheckable(true);
        toggle->setChecked(true);
    }
    view->addSeparator();
    Stop1 = item(view, "Stop1", QStringLiteral("Dur"));
    Refresh1 = item(view, "Refresh1", QStringLiteral("Yenile"));
    Refresh1->setShortcut(QKeySequence(Qt::Key_F5));
    Carry(Stop1, &QAction::triggered, StopAction);
    Carry(Refresh1, &QAction::triggered, RefreshAction);

    QMenu* go = menuBar()->addMenu(QStringLiteral("Git"));
    Back1 = item(go, "Back1", QStringLiteral("Geriye"));
    Forward1 = item(go, "Forward1", QStringLiteral("İleriye"));
    Carry(Back1, &QAction::triggered, BackAction);
    Carry(Forward1, &QAction::triggered, ForwardAction);
}

// Ties an action to one of the window's methods and runs it inside Guarded(), so a handler such as
// KayitGunluguClick() can report a failure by throwing. The method pointer is captured by value
// because the connection outlives this call.
void TFrmExplorer::OnTriggered(QAction* action, void (TFrmExplorer::*handler)()) {
    connect(action, &QAction::triggered, this, [this, handler] { Guarded([&] { (this->*handler)(); }); });
}

// Uses the saved geometry if there is one and it can be restored. Otherwise, as on a first start,
// the window opens 800 by 600 with its frame at 224, 134.
void TFrmExplorer::FormCreate() {
    const QByteArray placement = UserSettings().value(kPlacementKey).toByteArray();
    if (!placement.isEmpty() && RestoreRememberedPlace(*this, placement)) {
        // The remembered place, which may no longer fit the screens there
        // are: moved, and shrunk if need be, into the work area.
        (new FramePlacement(*this))->Place();
    } else {
        resize(800, 600);
        // The frame at the design's place, moved in as far as the work area needs.
        (new FramePlacement(*this, [](const QRect&, QSize) { return QPoint(224, 134); }))->Place();
    }
    URLs->setFocus();
    // Posted: the start page opens once the code that made the window is
    // done, so the kind it sets counts.
    QMetaObject::invokeMethod(
        this, [this] { Guarded([this] { OpenStartPage(); }); }, Qt::QueuedConnection);
}

// The address list and HistoryList start with the same addresses in the same order, and
// WebBrowser1BeforeNavigate2() later adds to both. Back and Forward rely on this: they are enabled
// by the position in HistoryList but move in the address list. For a kind other than 0 the list
// stays empty and an empty address is loaded.
void TFrmExplorer::OpenStartPage() {
    URLs->clear();
    if (prescriptionKind() == 0) {
        const QStringList start = StartAddresses(SskHosts(SskHost()).value(0));
        URLs->addItems(start);
        HistoryList.append(start);
    }
    // An empty list gets -1, which is Qt's index for no selection.
    URLs->setCurrentIndex(URLs->count() > 0 ? 0 : -1);
    BackActionUpdate();
    ForwardActionUpdate();
    NavigateToAddress();
}

void TFrmExplorer::showEvent(QShowEvent* event) {
    QMainWindow::showEvent(event);
    // Show events come again when the window is hidden and shown once more; the flag lets
    // FormShow() run for the first one only.
    if (shown_) return;
    shown_ = true;
    Guarded([this] { FormShow(); });
}

// Replaces the title from the constructor. It cannot be set there, because OpenSsk() sets the kind
// only after the window is made.
void TFrmExplorer::FormShow() { setWindowTitle(ToQString(PrescriptionKindName(prescriptionKind()))); }

void TFrmExplorer::closeEvent(QCloseEvent* event) {
    Guarded([this] {
        SavePlacement();
        // WA_DeleteOnClose deletes the window later, from the event loop. Forgetting it here makes
        // an OpenSsk() call in between create a new window instead of raising the one that is
        // going away.
        if (prescriptionKind() == 0 && instance == this) instance = nullptr;
    });
    QMainWindow::closeEvent(event);
}

void TFrmExplorer::SavePlacement() { UserSettings().setValue(kPlacementKey, saveGeometry()); }

// Loads the entry the list shows, so callers select the wanted one first.
void TFrmExplorer::NavigateToAddress() { WebBrowser1->load(QUrl(URLs->currentText())); }

void TFrmExplorer::URLsClick() { NavigateToAddress(); }

// Returns whether the key was used. Return and the keypad's Enter load the selected address, close
// the list and move the focus to the page; other keys are left to the widget.
bool TFrmExplorer::URLsKeyPress(int key) {
    if (key != Qt::Key_Return && key != Qt::Key_Enter) return false;
    NavigateToAddress();
    URLs->hidePopup();
    WebBrowser1->setFocus();
    return true;
}

bool TFrmExplorer::eventFilter(QObject* watched, QEvent* event) {
    // The test for the event type also makes the cast to QKeyEvent below valid.
    if (event->type() != QEvent::KeyPress || (watched != URLs && watched != URLs->view()))
        return QMainWindow::eventFilter(watched, event);
    const int key = static_cast<QKeyEvent*>(event)->key();
    bool used = false;
    Guarded([&] {
        // In the open list, Enter takes the highlighted entry.
        if (watched == URLs->view() && (key == Qt::Key_Return || key == Qt::Key_Enter))
            URLs->setCurrentIndex(URLs->view()->currentIndex().row());
        used = URLsKeyPress(key);
    });
    // True stops the key here, so the list does not act on the same Enter again.
    return used;
}

// Moves in the address list, not in the engine's history, and loads the earlier entry anew. With
// three http entries and the last one shown, the index goes from 2 to 1; the navigation then sets
// HistoryIndex to 1 as well, which enables Forward.
void TFrmExplorer::BackClick() {
    URLs->setCurrentIndex(URLs->currentIndex() - 1);
    NavigateToAddress();
}

void TFrmExplorer::ForwardClick() {
    URLs->setCurrentIndex(URLs->currentIndex() + 1);
    NavigateToAddress();
}

// A stopped load still reports its end, and that puts the stop sign and the busy indicator back to
// rest.
void TFrmExplorer::StopClick() { WebBrowser1->stop(); }

// Through the page, which asks before it sends a form again.
void TFrmExplorer::RefreshClick() { page_->triggerAction(QWebEnginePage::Reload); }

void TFrmExplorer::BackActionUpdate() { BackAction->setEnabled(!HistoryList.isEmpty() && HistoryIndex > 0); }

// Positions count from 0, so the last one is size minus 1. With three entries, Forward is enabled
// at 0 and 1 but not at 2, while Back is enabled at 1 and 2.
void TFrmExplorer::ForwardActionUpdate() {
    ForwardAction->setEnabled(!HistoryList.isEmpty() && HistoryIndex < HistoryList.size() - 1);
}

void TFrmExplorer::WebBrowser1BeforeNavigate2(const QUrl& url) {
    const QString address = url.toString();
    // Only plain http addresses enter the list and the history. The first seven characters of an
    // https address are "https:/", which fails the test, so list, position, buttons and status
    // text stay as they were.
    if (address.left(7).toUpper() != QStringLiteral("HTTP://")) return;

    const auto known = std::find_if(HistoryList.begin(), HistoryList.end(), [&](const QString& entry) {
        return entry.compare(address, Qt::CaseInsensitive) == 0;
    });
    // Taken before the append, which may invalidate the iterator. For a new address the iterator
    // is end(), so the index equals the old size, the very place the append fills: with two
    // entries, the new one gets 2.
    HistoryIndex = static_cast<int>(known - HistoryList.begin());
    if (known == HistoryList.end()) HistoryList.append(address);

    int entry = URLs->findText(address, Qt::MatchFixedString);  // whole text, case ignored
    // findText() answers -1 for an address not in the list; it is then added at the end, as in
    // HistoryList.
    if (entry < 0) {
        URLs->addItem(address);
        entry = URLs->count() - 1;
    }
    URLs->setCurrentIndex(entry);  // selecting starts no navigation; only the user's choice does

    StatusPanel0->setText(address);
    BackActionUpdate();
    ForwardActionUpdate();
}

void TFrmExplorer::WebBrowser1DownloadBegin() {
    StopBtn->setIcon(NavigatorImages[kStopLoading]);
    Animate1->start();
}

// Comes for loads that failed or were stopped, too. takenEarly_ is cleared whatever the outcome,
// so it counts for one load end only. Example: document A is taken when it is left, then B becomes
// ready in the same load; documentUnhandled_ is true again, and B is taken here although
// takenEarly_ was set.
void TFrmExplorer::WebBrowser1DownloadComplete() {
    StopBtn->setIcon(NavigatorImages[kStop]);
    Animate1->stop();
    settleTimer_->stop();
    // A document taken when it was left or had settled is not taken again,
    // unless a later one has come into its place since.
    if (std::exchange(takenEarly_, false) && !documentUnhandled_) return;
    TakePageText();
}

void TFrmExplorer::DocumentReady() {
    // Reported after its load's end, it was handled there.
    if (!page_->isLoading()) return;
    // The document is there while its load still goes on. From now on, leaving it or the end of
    // the timer may take it without waiting for the load.
    documentUnhandled_ = true;
    // Starting a running timer begins its time anew, so a document that follows another quickly
    // gets the full PageSettleTime.
    settleTimer_->start(PageSettleTime);
}

void TFrmExplorer::LeavingDocument() {
    settleTimer_->stop();
    // Nothing is ready that has not been taken already, so there is no text to ask for.
    if (!documentUnhandled_) return;
    // Tells the coming end of the load that this document's text was already taken.
    takenEarly_ = true;
    TakePageText();
}

void TFrmExplorer::TakePageText() {
    // Cleared before the text is asked for, so a timer or load end that comes while it is being
    // read does not take the same document twice.
    documentUnhandled_ = false;
    // The page text comes later; the queue keeps the completions in order.
    const CompletionQueue::Answer answer = completions_.add(page_->url().toString().toStdString());
    // An empty text is passed on as no value, so the handlers have a single sign for a page that
    // could not be read.
    ReadPageHtml(*page_, [answer](const QString& html) {
        answer(html.isEmpty() ? std::nullopt : std::optional(html.toStdString()));
    });
    // The deadline shares the answer with the reading above, so a text that never comes does not
    // leave its place in the queue open.
    ArmPageTextDeadline(answer, page_->url());
}

// Gives up on a page text that does not come within PageTextDeadline. The number of boxes shown is
// noted when the wait begins, so a box that opened and closed in the meantime is noticed as well:
// noted as 3 and found as 4, the wait starts over with 4.
void TFrmExplorer::ArmPageTextDeadline(const CompletionQueue::Answer& answer, const QUrl& address) {
    // The engine never answers for a renderer that ended or a frame that was
    // replaced meanwhile, and answers nothing while the page's own box waits.
    QTimer::singleShot(PageTextDeadline, this, [this, answer, address, dialogs = page_->DialogsShown()] {
        // The time a box was open does not count: the wait starts again.
        if (page_->ShowsDialog() || page_->DialogsShown() != dialogs) return ArmPageTextDeadline(answer, address);
        // False ends the matter quietly; only a page actually given up is reported as unread.
        if (!answer.giveUp()) return;
        // A user name or password in the address is left out of the status bar and of the note's
        // text.
        const QString shown = address.toString(QUrl::RemoveUserInfo);
        StatusPanel0->setText(QStringLiteral("Sayfa okunamadı: ") + shown);
        if (!IsSskAddress(address, SskHost())) return;  // the journal keeps the application's pages alone
        // There is no page text to keep, so a short note takes its place. It is HTML, hence the
        // escaped address. The division turns milliseconds into whole seconds: a count of 20000
        // would be written as 20.
        KeepInJournal(QStringLiteral("<p>Sayfanın metni %1 saniyede gelmedi: %2</p>\n")
                          .arg(PageTextDeadline.count() / 1000)
                          .arg(shown.toHtmlEscaped())
                          .toStdString(),
                      kUnreadKind, address);
    });
}

// Receives the pages from the queue; html has no value when the text could not be read. Pages of
// other sites leave early. For the rest, Capture processes the page, the outcome becomes a journal
// kind, and that kind decides what is kept. completedPageHandled is sent on both ways out.
void TFrmExplorer::HandleCompletedPage(const CompletionQueue::PageHtml& html, const QUrl& address) {
    // Only the web application's own pages are read for prescriptions: a
    // page of another site showing the same markers stores nothing.
    if (!IsSskAddress(address, SskHost())) {
        // The user is told only if the foreign page carries the marker; other pages pass without a
        // word. A page that cannot be serialized counts as carrying none.
        Guarded([&] {
            if (html && CarriesCaptureMarker(SerializePageText(*html).value_or(std::string())))
                StatusPanel0->setText(QStringLiteral("Sayfa kaydedilmedi: SSK uygulamasından gelmiyor (%1)")
                                          .arg(QString::fromStdString(PageOrigin(address))));
        });
        emit completedPageHandled();
        return;
    }
    const std::string origin = PageOrigin(address);
    Capture.SetPageOrigin(origin);
    // A serving page of another origin serves nothing here.
    for (std::optional<ServingPage>* serving : {&drugPage_, &listPage_}) {
        // Done before the page is processed, so neither KeepWaiting() nor the journal can pair it
        // with a serving page from elsewhere.
        if (*serving && PageOrigin((*serving)->address) != origin) serving->reset();
    }
    // Both are set inside the guarded block and read after it, because the journal has to be
    // written for failed pages too. A kind that stays empty means the page is not kept.
    QString kind;
    bool deletionWaits = false;
    Guarded([&] {
        try {
            const PageKind page = Capture.ProcessCompletedPage(html ? SerializePageText(*html) : std::nullopt);
            kind = JournalKind(page, !Capture.findings().empty());
            // A page whose processing throws does not get this far, so the earlier drug and list
            // pages are still there for KeepWaiting() and for the journal below.
            if (html && page == PageKind::DrugInfo) drugPage_ = ServingPage{*html, address};
            // The list the next deletion is found in: a deletion page shows it too.
            if (html && (page == PageKind::List || page == PageKind::Deletion)) listPage_ = ServingPage{*html, address};
            if (const auto counter = Capture.counterBroughtTo())
                StatusPanel0->setText(QStringLiteral("Reçete sayacı kayıtların gerisindeydi; en büyük kayıt "
                                                     "numarasına (%1) getirildi.")
                                          .arg(*counter));
        } catch (const CaptureWaits& waits) {
            kind = KeepWaiting(waits, html.value_or(std::string()), address);
            // KeepWaiting() can fail as well and then answers kFailedCaptureKind, so the page type
            // alone does not show that the deletion waits.
            deletionWaits = kind == kWaitingCaptureKind && waits.page() == PageKind::Deletion;
        } catch (...) {
            // Noted before the error goes on, so the journal step after the guarded block knows
            // that this page failed.
            kind = kFailedCaptureKind;
            throw;
        }
    });
    // Support needs the pages that store or delete prescriptions, and those
    // that failed or wait with the pages that served them, to replay them.
    if (html && (kind == kFailedCaptureKind || kind == kWaitingCaptureKind)) {
        // The serving pages go in before the page they served, under its kind with an ending of
        // their own.
        if (drugPage_) KeepInJournal(drugPage_->html, kind + QStringLiteral("-ilac"), drugPage_->address);
        if (listPage_) KeepInJournal(listPage_->html, kind + QStringLiteral("-liste"), listPage_->address);
    }
    if (html && !kind.isEmpty()) KeepInJournal(*html, kind, address);
    // Kept, the deletion is done as far as this window goes: the next one
    // is found in this page's list.
    if (deletionWaits) listPage_ = ServingPage{*html, address};
    // Sent last, so that a listener finds the journal and the remembered pages already up to date.
    emit completedPageHandled();
}

// Keeps a page that cannot be stored now, together with the page that served it: the list for a
// deletion, the drug page otherwise. The serving page goes first. Returns the journal kind, which
// is waiting if the pages were kept and failed if not.
QString TFrmExplorer::KeepWaiting(const CaptureWaits& waits, const std::string& html, const QUrl& address) {
    const bool deletion = waits.page() == PageKind::Deletion;
    const std::optional<ServingPage>& serving = deletion ? listPage_ : drugPage_;
    std::vector<KeptPage> pages;
    // Without a remembered serving page, the page is handed over alone.
    if (serving) pages.push_back({{serving->html, serving->address}, deletion ? QStringLiteral("liste") : QStringLiteral("ilac")});
    pages.push_back({{html, address}, deletion ? QStringLiteral("silindi") : QStringLiteral("kaydedildi")});
    // A page without text and a Keep() that fails end in the same handler, which shows the first
    // failure, its cause and the reason it could not be kept in one message.
    try {
        // A page the engine did not give cannot be stored later.
        if (html.empty()) throw std::runtime_error(FromQString(QStringLiteral("Sayfanın metni alınamadı.")));
        waiting_->Keep(pages, waits);
        StatusPanel1->setText(LastCaptureText(QTime::currentTime(), CaptureNotice::Read(ToQString(waits.notice()))));
    } catch (const std::runtime_error& error) {
        ShowStoreFailure(waits.failure() + "\r" + waits.cause() + "\r" + error.what(), waits.databaseMessage());
        return kFailedCaptureKind;
    }
    return kWaitingCaptureKind;
}

// Called once from the constructor and then on each change of the count; at zero the panel
// disappears.
void TFrmExplorer::ShowWaitingCount(int waiting) {
    StatusPanelWaiting->setText(QStringLiteral("Bekleyen reçete: %1").arg(waiting));
    StatusPanelWaiting->setVisible(waiting > 0);
}

// Called by Capture for each notice. It completes the notice with counts read from Capture's
// present state, so it must run while that state still belongs to the prescription announced, and
// then passes the original values on to the window's creator.
void TFrmExplorer::CaptureNoticed(PrescriptionKind kind, const std::string& text, const std::string& findings,
                                  const RecordNotice& notice) {
    CaptureNotice noticed = CaptureNotice::Read(ToQString(text));
    // The drug lines of a saved prescription are still at hand while it is announced.
    noticed.drugLines = static_cast<int>(Capture.RXHAR.recordCount());
    noticed.findings = static_cast<int>(Capture.findings().Lines().size());
    StatusPanel1->setText(LastCaptureText(QTime::currentTime(), noticed));
    // The creator may have given no notice; the status bar is then the only place that tells of
    // the capture.
    if (notice) notice(kind, text, findings);
}

void TFrmExplorer::KeepInJournal(const std::string& html, const QString& kind, const QUrl& address) {
    Guarded([&] {
        // Trouble with the journal must not stop the handling of pages. exchange() returns the old
        // value: at the first failure that is false, so the error goes on and is shown; at the
        // second it is true, and the method ends silently.
        try {
            Journal.Keep(html, kind, QDateTime::currentDateTime(), address);
        } catch (const std::exception&) {
            // Told once a window; the next pages are tried again, silently.
            if (std::exchange(journalReported_, true)) return;
            throw;
        }
    });
}

void TFrmExplorer::WebBrowser1RenderProcessTerminated(QWebEnginePage::RenderProcessTerminationStatus status) {
    // The ended renderer gives no more texts. Answering the open requests with no value lets the
    // queue go on to the pages behind them.
    completions_.answerRemaining(std::nullopt);
    // A load under way goes on in a new renderer by itself.
    if (status == QWebEnginePage::NormalTerminationStatus || page_->isLoading()) return;
    // Prevents an endless round of reopening. The first end finds false and reopens the page;
    // another one before a successful load finds true and stops here.
    if (std::exchange(reopening_, true)) {
        // The page ends its renderer again: the user decides what comes next.
        StatusPanel0->setText(QStringLiteral("Sayfa gösterilemedi: sayfanın işlemi yine sona erdi."));
        return;
    }
    StatusPanel0->setText(QStringLiteral("Sayfanın işlemi beklenmedik biçimde sona erdi; sayfa yeniden açılıyor."));
    // Not from inside the engine's own report.
    QMetaObject::invokeMethod(this, [this] { Guarded([this] { ReopenPage(); }); }, Qt::QueuedConnection);
}

// Runs from the event loop after the renderer ended. If a form opened the page and the history is
// empty, nothing is loaded and the message stays in the status bar.
void TFrmExplorer::ReopenPage() {
    // A page that a form opened is not sent again unasked: the start page comes instead.
    if (!page_->ShowsFormAnswer())
        page_->triggerAction(QWebEnginePage::Reload);
    else if (!HistoryList.isEmpty())
        WebBrowser1->load(QUrl(HistoryList.first()));
}

// Shows hovered links and load progress alike. The engine reports an empty address when the mouse
// leaves a link, which clears the panel.
void TFrmExplorer::WebBrowser1StatusTextChange(const QString& text) { StatusPanel0->setText(text); }

QWebEnginePage* TFrmExplorer::WebBrowser1NewWindow2() {
    // No page can have more than one cause; the user is told only when the number of open windows
    // is the reason.
    QWebEnginePage* page = TFrmPopup::OpenFor(this);
    if (!page && !TFrmPopup::CanOpenMore())
        StatusPanel0->setText(QStringLiteral("Sayfanın istediği pencere açılmadı: çok sayıda pencere açık."));
    return page;
}

void TFrmExplorer::SaveAsItemClick() {
    // An empty address means that nothing has been opened yet, so there is nothing to save.
    if (WebBrowser1->url().isEmpty()) return;
    const QString file = Dialogs.chooseSaveFile(this, WebBrowser1->title() + QStringLiteral(".htm"),
                                                QStringLiteral("HTML (*.htm *.html)"));
    if (file.isEmpty()) return;
    // The engine saves in the background, as a download that is already accepted. DownloadSaver
    // therefore asks for no second file name but still reports a page that was not written.
    WebBrowser1->page()->save(file, QWebEngineDownloadRequest::CompleteHtmlSaveFormat);
}

void TFrmExplorer::ViewSourceItemClick() {
    if (WebBrowser1->url().isEmpty()) return;
    OpenSourceWindow(page_, this);
}

void TFrmExplorer::SayfaYapisiClick() { Printer1->SetUpPage(); }

void TFrmExplorer::BaskiOnizlemeClick() { Printer1->Preview(); }

void TFrmExplorer::YazdirClick() { Printer1->Print(); }

void TFrmExplorer::Bul1Click() {
    if (WebBrowser1->url().isEmpty()) return;
    FindBar1->Open();
}

void TFrmExplorer::KayitGunluguClick() {
    Journal.Prepare();
    // OpenFolder is a member that starts out as QDesktopServices::openUrl and can be replaced. A
    // false answer is turned into an error that names the folder.
    if (!OpenFolder(QUrl::fromLocalFile(Journal.folder())))
        throw std::runtime_error(
            FromQString(QStringLiteral("Kayıt günlüğünün klasörü açılamadı:\r") + Journal.folder()));
}

void TFrmExplorer::KayitGunluguTemizleClick() {
    const MessageRequest question{ProgramTitle(),
                                  Cp("Kayıt günlüğündeki bütün sayfalar silinsin mi?\rDestek bu sayfalarla "
                                     "kaydedilen reçeteleri yeniden oynatabilir."),
                                  MessageIcon::Question, MessageButtons::YesNo, MessageResult::No};
    // Any answer other than Yes leaves the journal as it is.
    if (ShowMessageBox(question) != MessageResult::Yes) return;
    Journal.Clear();
    StatusPanel0->setText(QStringLiteral("Kayıt günlüğü temizlendi."));
}

// Goes through close(), so closeEvent() saves the placement and the window is deleted afterwards.
void TFrmExplorer::ExitItemClick() { close(); }

// The mark has already flipped when the handler runs, so it is the state wanted. CoolBar1 also
// holds the busy indicator and the address list, which are hidden with the buttons.
void TFrmExplorer::Toolbar3Click() { CoolBar1->setVisible(Toolbar3->isChecked()); }

void TFrmExplorer::Statusbar2Click() { statusBar()->setVisible(Statusbar2->isChecked()); }

}  // namespace kavlora
