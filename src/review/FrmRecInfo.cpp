/*
 * Shows a small notice window that is hidden and shown again rather than rebuilt. NoticeKind and
 * SetFindings prepare a showing; becoming visible runs FormShow through showEvent, which sets the
 * caption, brings a window of the program forward, places the notice, starts the timer and plays
 * the sound. The button and the timer both end in close(), and closeEvent stops the timer before
 * the window hides. Between showings the object keeps following focus changes, so lastActive_ can
 * name the window to bring forward when the program is not active.
 */
#include "FrmRecInfo.h"

#include <QApplication>
#include <QAudioDevice>
#include <QCloseEvent>
#include <QFrame>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QMediaDevices>
#include <QPushButton>
#include <QShowEvent>
#include <QSoundEffect>
#include <QStyle>
#include <QTimer>
#include <QUrl>
#include <QWindow>

#include "DesignFont.h"
#include "FramePlacement.h"
#include "Messages.h"
#include "QtText.h"
#include "RecordNotice.h"

namespace kavlora {
namespace {

// The size without findings: 122 less the lower panel's 41 leaves 81 for Panel1. SetFindings
// starts from these constants each time, so repeated calls do not add up.
constexpr QSize kClientSize{229, 122};
constexpr int kPanel2Height = 41;
const QColor kInfoBackground{0xFF, 0xFF, 0xE1};  // the tool-tip yellow
const QColor kMoneyGreen{0xC0, 0xDC, 0xC0};
const QColor kFindingsBackground{0x80, 0x00, 0x00};
constexpr int kFindingsGap = 4;

QFrame* MakePanel(QWidget* parent, const char* name, QRect geometry, const QColor& colour) {
    auto* panel = new QFrame(parent);
    panel->setObjectName(QLatin1String(name));
    panel->setFrameStyle(QFrame::Panel | QFrame::Raised);
    panel->setGeometry(geometry);
    QPalette palette = panel->palette();
    palette.setColor(QPalette::Window, colour);
    panel->setPalette(palette);
    // Without this the panel would not paint the palette's Window colour and its parent would show
    // through.
    panel->setAutoFillBackground(true);
    return panel;
}

}  // namespace

QUrl TFrmRecInfo::SoundUrl() { return QUrl(QStringLiteral("qrc:/kavlora/notice.wav")); }

// CustomizeWindowHint drops the default title bar buttons, and only the title is asked for again,
// so no close box is requested.
TFrmRecInfo::TFrmRecInfo(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                          Qt::WindowStaysOnTopHint) {
    setObjectName(QStringLiteral("FrmRecInfo"));
    setWindowTitle(QString::fromUtf8("Reçete Bilgisi"));
    setFont(DesignFont());
    setFixedSize(kClientSize);
    CreateControls();
    placement_ = new FramePlacement(*this, [](const QRect& workArea, QSize frame) {
        return BottomRightOf(workArea, frame);
    });

    // Seeds the pointer with the window active now, because the signal below reports only later
    // changes.
    lastActive_ = QApplication::activeWindow();
    connect(qGuiApp, &QGuiApplication::focusWindowChanged, this, &TFrmRecInfo::NoteFocusWindow);
}

TFrmRecInfo::~TFrmRecInfo() = default;

void TFrmRecInfo::CreateControls() {
    const int panel1Height = kClientSize.height() - kPanel2Height;
    Panel1 = MakePanel(this, "Panel1", {0, 0, kClientSize.width(), panel1Height}, kInfoBackground);
    Panel2 = MakePanel(this, "Panel2", {0, panel1Height, kClientSize.width(), kPanel2Height},
                       kMoneyGreen);

    RxLabel1 = new QLabel(Panel1);
    RxLabel1->setObjectName(QStringLiteral("RxLabel1"));
    RxLabel1->setGeometry(5, 6, 220, 67);
    // Plain text keeps Qt from taking angle brackets in the notice for markup.
    RxLabel1->setTextFormat(Qt::PlainText);
    RxLabel1->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    RxLabel1->setWordWrap(false);
    RxLabel1->setFont(DesignFont(12, true));
    QPalette labelPalette = RxLabel1->palette();
    labelPalette.setColor(QPalette::Window, kInfoBackground);
    labelPalette.setColor(QPalette::WindowText, Qt::red);
    RxLabel1->setPalette(labelPalette);
    RxLabel1->setAutoFillBackground(true);

    FindingsLabel = new QLabel(Panel1);
    FindingsLabel->setObjectName(QStringLiteral("FindingsLabel"));
    FindingsLabel->setTextFormat(Qt::PlainText);
    FindingsLabel->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    FindingsLabel->setWordWrap(true);
    FindingsLabel->setMargin(2);
    FindingsLabel->setFont(DesignFont(8, true));
    QPalette findingsPalette = FindingsLabel->palette();
    findingsPalette.setColor(QPalette::Window, kFindingsBackground);
    findingsPalette.setColor(QPalette::WindowText, Qt::white);
    FindingsLabel->setPalette(findingsPalette);
    FindingsLabel->setAutoFillBackground(true);
    FindingsLabel->hide();

    // The style's check mark (its OK picture is an arrow).
    BitBtn1 = new QPushButton(style()->standardIcon(QStyle::SP_DialogApplyButton),
                              QStringLiteral("Tamam"), Panel2);
    BitBtn1->setObjectName(QStringLiteral("BitBtn1"));
    BitBtn1->setGeometry(64, 8, 113, 25);
    BitBtn1->setDefault(true);
    BitBtn1->setFocus();
    connect(BitBtn1, &QPushButton::clicked, this, [this] { Guarded([this] { BitBtn1Click(); }); });

    Timer1 = new QTimer(this);
    Timer1->setObjectName(QStringLiteral("Timer1"));
    // The timer is not single-shot: it would fire again each period if FormClose did not stop it.
    Timer1->setInterval(kRecordNoticePeriod);
    connect(Timer1, &QTimer::timeout, this, [this] { Guarded([this] { Timer1Timer(); }); });

    WaveCal = new QSoundEffect(this);
    WaveCal->setObjectName(QStringLiteral("WaveCal"));
    // Loaded now, so the first notice sounds without delay.
    if (!QMediaDevices::defaultAudioOutput().isNull()) WaveCal->setSource(SoundUrl());
}

// The label's height follows from its wrapped text, so the text is set before heightForWidth is
// asked. With the notice text at y 6 and 67 high, bottom() is 72 and the findings start at 72 + 1
// + 4 = 77. Findings 30 high give an extra of 34: Panel1 grows from 81 to 115 and the window from
// 122 to 156, which keeps the same 8 pixels free under the last label.
void TFrmRecInfo::SetFindings(const QString& findings) {
    FindingsLabel->setText(findings);
    FindingsLabel->setVisible(!findings.isEmpty());
    const QRect text = RxLabel1->geometry();
    const int findingsHeight = findings.isEmpty() ? 0 : FindingsLabel->heightForWidth(text.width());
    FindingsLabel->setGeometry(text.left(), text.bottom() + 1 + kFindingsGap, text.width(), findingsHeight);
    const int extra = findings.isEmpty() ? 0 : findingsHeight + kFindingsGap;
    const int panel1Height = kClientSize.height() - kPanel2Height + extra;
    setFixedSize(kClientSize.width(), kClientSize.height() + extra);
    Panel1->setGeometry(0, 0, kClientSize.width(), panel1Height);
    Panel2->setGeometry(0, panel1Height, kClientSize.width(), kPanel2Height);
    // Empty findings only restore the plain size; the timer and the position stay as they are.
    if (findings.isEmpty()) return;
    Timer1->stop();
    // The window has grown downwards, so a visible one is moved back into its corner. A hidden one
    // is placed by FormShow.
    if (isVisible()) placement_->Place();
}

bool TFrmRecInfo::HoldsFindings() const { return !FindingsLabel->text().isEmpty(); }

void TFrmRecInfo::PlaySound() {
    // Without a sound device there is nothing to play on: silence, and
    // nothing reported (Qt would print a warning for every attempt).
    const QAudioDevice device = QMediaDevices::defaultAudioOutput();
    if (device.isNull()) return;
    // Follows a change of the default device since the last notice.
    if (WaveCal->audioDevice() != device) WaveCal->setAudioDevice(device);
    // The source is still empty when there was no device at construction; a device plugged in
    // later gets the sound loaded here.
    if (WaveCal->source().isEmpty()) WaveCal->setSource(SoundUrl());
    // Plays from memory once loaded; returns at once.
    WaveCal->play();
}

// Passes over this window, so lastActive_ keeps naming another one while the notice has the focus.
void TFrmRecInfo::NoteFocusWindow(QWindow* window) {
    // Null means that the focus left the program's windows; the last known one is kept for
    // FormShow.
    if (window == nullptr) return;
    const QWidgetList windows = QApplication::topLevelWidgets();
    for (QWidget* candidate : windows) {
        if (candidate != this && candidate->windowHandle() == window) {
            lastActive_ = candidate;
            return;
        }
    }
}

void TFrmRecInfo::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // A spontaneous show comes from the window system (a restore), not from
    // hidden to visible by the program.
    if (!event->spontaneous()) FormShow();
}

void TFrmRecInfo::FormShow() {
    setWindowTitle(ToQString(PrescriptionKindName(NoticeKind)));

    QWidget* front = QApplication::activeWindow();
    // With no active window, or only the notice itself, the remembered one is used. It is a
    // QPointer, so it is null once that window has been destroyed.
    if (front == nullptr || front == this) front = lastActive_;
    if (front != nullptr && front != this && front->isVisible() && front->isEnabled()) {
        // The notice carries the stay-on-top hint, so raising another window of the program is not
        // meant to cover it.
        front->raise();
        front->activateWindow();
    }

    // Needed at each showing: SetFindings may have changed the height while the window was hidden,
    // and it does not place it then.
    placement_->Place();

    if (!HoldsFindings()) Timer1->start();
    PlaySound();
}

void TFrmRecInfo::closeEvent(QCloseEvent* event) {
    // Window managers draw a close box and bind Alt+F4 whatever the window
    // asks for; only the button and the timer close the notice.
    if (event->spontaneous()) {
        event->ignore();
        return;
    }
    // Reached through close() from the button or the timer, as those events are not spontaneous.
    FormClose();
    QDialog::closeEvent(event);
}

void TFrmRecInfo::FormClose() { Timer1->stop(); }

void TFrmRecInfo::Timer1Timer() {
    // A timeout that comes when the notice is already hidden has nothing to close.
    if (isVisible()) close();
}

void TFrmRecInfo::BitBtn1Click() { close(); }

void TFrmRecInfo::keyPressEvent(QKeyEvent* event) {
    // QDialog answers Escape with reject(), so the key is taken here first. Other keys go on to
    // QDialog, which lets Enter press the default button.
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

}  // namespace kavlora
