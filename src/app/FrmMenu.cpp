#include "FrmMenu.h"

#include <QAction>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QPushButton>
#include <QScreen>
#include <QStyle>

#include "DesignFont.h"
#include "FramePlacement.h"
#include "FrmExplorer.h"
#include "FrmRecListSSK.h"
#include "Messages.h"
#include "RecordNotice.h"
#include "StoreRoutines.h"
#include "Version.h"

namespace kavlora {
namespace {

constexpr QSize kDesignSize{285, 162};
/// How far the user may resize the window either way.
constexpr int kResizeSlack = 20;
/// The window's frame stays this far from the work area's right edge.
constexpr int kRightGap = 2;

QPushButton* MakeButton(QWidget* parent, const char* name, const QString& text, QRect geometry,
                        QStyle::StandardPixmap picture) {
    auto* button = new QPushButton(parent->style()->standardIcon(picture), text, parent);
    button->setObjectName(QLatin1String(name));
    button->setGeometry(geometry);
    return button;
}

}  // namespace

TFrmMenu::TFrmMenu(const DatabaseLocation& location, const Credentials& credentials, QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                          Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                          Qt::WindowCloseButtonHint),
      Waiting(IBDB, QGENERATOR, ShowRecordNotice, WaitingCaptures::UserFolder(), CaptureJournal::UserJournal()) {
    setObjectName(QStringLiteral("FrmMenu"));
    CreateControls();
    FormCreate(location, credentials);
}

void TFrmMenu::CreateControls() {
    setFont(DesignFont());
    resize(kDesignSize);
    // Made in tab order.
    SSKRecetesiGir = MakeButton(this, "SSKRecetesiGir", QString::fromUtf8("SSK Reçete\nGirişi"),
                                {16, 14, 121, 49}, QStyle::SP_DriveNetIcon);
    BitBtn1 = MakeButton(this, "BitBtn1", QString::fromUtf8("SSK \nReçetelerim"), {144, 14, 121, 49},
                         QStyle::SP_FileDialogDetailedView);
    ProgramKapat = MakeButton(this, "ProgramKapat", QString::fromUtf8("Programı Kapat"),
                              {16, 75, 249, 49}, QStyle::SP_DialogCloseButton);
    connect(SSKRecetesiGir, &QPushButton::clicked, this, &TFrmMenu::SSKRecetesiGirClick);
    connect(BitBtn1, &QPushButton::clicked, this, &TFrmMenu::BitBtn1Click);
    connect(ProgramKapat, &QPushButton::clicked, this, &TFrmMenu::ProgramKapatClick);

    ActionSayacDuzenle = new QAction(QStringLiteral("ActionSayacDuzenle"), this);
    ActionSayacDuzenle->setObjectName(QStringLiteral("ActionSayacDuzenle"));
    ActionSayacDuzenle->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_F12));
    // Qt offers an application shortcut only while this window can take
    // input, so a modal box stops it.
    ActionSayacDuzenle->setShortcutContext(Qt::ApplicationShortcut);
    addAction(ActionSayacDuzenle);
    connect(ActionSayacDuzenle, &QAction::triggered, this, &TFrmMenu::ActionSayacDuzenleExecute);
}

void TFrmMenu::FormCreate(const DatabaseLocation& location, const Credentials& credentials) {
    setWindowTitle(QStringLiteral("Kavlora (%1)").arg(QLatin1String(kProgramVersion)));
    // Owned by the window.
    auto* placement = new FramePlacement(*this, [](const QRect& workArea, QSize frame) {
        return BottomRightOf(workArea, frame, kRightGap);
    });
    placement->Place();
    const QSize slack(kResizeSlack, kResizeSlack);
    setMinimumSize(size() - slack);
    setMaximumSize(size() + slack);
    ConnectDatabase(IBDB, location, credentials);
}

void TFrmMenu::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    if (shown_) return;
    shown_ = true;
    // Queued, so the window is on the screen before a box can come up.
    QMetaObject::invokeMethod(this, &TFrmMenu::FormShow, Qt::QueuedConnection);
}

void TFrmMenu::FormShow() {
    Guarded([this] {
        const std::int64_t version = GeneratorValue(QGENERATOR, "DBVERSIYON", 0);
        if (version != kRequiredDatabaseVersion) {
            ShowMessageText(VersionMismatchText(version));
            close();
            return;
        }
        Waiting.StoreWaiting();
    });
}

TFrmMenu::~TFrmMenu() {
    // Both windows work on this window's connection.
    delete TFrmExplorer::Instance();
    delete TFrmRecListSSK::Instance();
}

void TFrmMenu::SSKRecetesiGirClick() {
    Guarded([this] { TFrmExplorer::OpenSsk(IBDB, QGENERATOR, ShowRecordNotice, &Waiting); });
}

void TFrmMenu::BitBtn1Click() {
    Guarded([this] { TFrmRecListSSK::Open(IBDB); });
}

void TFrmMenu::ProgramKapatClick() { close(); }

void TFrmMenu::ActionSayacDuzenleExecute() {
    try {
        SyncGeneratorToMax(QGEN, "RECETE", "KAYNO", 0, "RECETE");
    } catch (const std::exception&) {
        // A silent repair: a failure is not reported either.
    }
}

void TFrmMenu::closeEvent(QCloseEvent* event) {
    QWidget::closeEvent(event);
    // Ends the program even while other top-level windows are open. Not
    // quit(): that asks every window to close first, and one could refuse.
    QCoreApplication::exit(0);
}

}  // namespace kavlora
