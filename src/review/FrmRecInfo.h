#pragma once

#include <QDialog>
#include <QPoint>
#include <QPointer>
#include <QSize>

#include "Conversions.h"

class QFrame;
class QLabel;
class QPushButton;
class QSoundEffect;
class QTimer;
class QWindow;

namespace kavlora {

class FramePlacement;

/// The capture notice: a small stay-on-top window at the bottom right of the
/// screen that shows what was stored, plays a short sound and hides itself
/// after one period (five seconds). Reached through ShowRecordNotice only;
/// closing it hides it, it is never destroyed by the user.
class TFrmRecInfo : public QDialog {
    Q_OBJECT

public:
    explicit TFrmRecInfo(QWidget* parent = nullptr);
    ~TFrmRecInfo() override;

    QFrame* Panel1;
    QLabel* RxLabel1;  ///< the notice text, one line per "\n"; what does not fit is cut off
    /// What the self-check found, under the notice text in a colour of its
    /// own; hidden when there is nothing. While it shows, the timer does not run.
    QLabel* FindingsLabel;
    QFrame* Panel2;
    QPushButton* BitBtn1;  ///< "Tamam", the default button
    QTimer* Timer1;        ///< single period from the showing; not restarted while showing
    /// The notice sound from the program's resources; holds no source while
    /// the machine has no sound device.
    QSoundEffect* WaveCal;

    /// Set before each showing; the caption is made from it when the window is shown.
    PrescriptionKind NoticeKind = 0;

    /// Sets the findings ("\n" between them; empty for none) and the window's
    /// height for them. Findings stop a running timer: the pharmacist closes
    /// such a notice.
    void SetFindings(const QString& findings);
    bool HoldsFindings() const;

    /// Hidden → visible: caption, the program to the front, placement, timer
    /// (not for a notice with findings), sound.
    void FormShow();
    /// Stops Timer1; the window is only hidden.
    void FormClose();
    /// Closes the window when it is showing.
    void Timer1Timer();
    void BitBtn1Click();

    /// The resource URL of the notice sound.
    static QUrl SoundUrl();

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    /// Escape does nothing: only the button and the timer close the notice.
    void keyPressEvent(QKeyEvent* event) override;

private:
    void CreateControls();
    void PlaySound();
    void NoteFocusWindow(QWindow* window);

    /// The program's window that last had the focus, other than this one.
    QPointer<QWidget> lastActive_;
    /// The frame on the bottom-right corner of the work area.
    FramePlacement* placement_;
};

}  // namespace kavlora
