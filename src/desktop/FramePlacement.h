#pragma once

#include <QMargins>
#include <QObject>
#include <QPoint>
#include <QRect>
#include <QSize>
#include <QTimer>
#include <functional>

class QWidget;

namespace kavlora {

/// Where a window's frame goes: its top-left corner, from the work area and
/// the frame's size.
using FramePlace = std::function<QPoint(const QRect& workArea, QSize frame)>;

/// The frame's bottom-right corner on the work area's bottom-right corner,
/// `rightGap` pixels in from its right edge.
QPoint BottomRightOf(const QRect& workArea, QSize frame, int rightGap = 0);

/// The frame centred in the work area.
QPoint CentreOf(const QRect& workArea, QSize frame);

/// `position` moved just as far as the frame needs to lie inside the work
/// area. A frame larger than the work area keeps its top-left corner, with
/// the title bar, inside.
QPoint KeptInside(QPoint position, QSize frame, const QRect& workArea);

/// Gives `window` the place `saved` (QWidget::saveGeometry's) remembers,
/// exactly as it stood, for a FramePlacement to fit into the work area by
/// its frame: Qt's own restoring fits it by guesses of its own instead (Qt
/// 6.8 moves it 1 px in from the screen's edges and makes it 2 px smaller
/// than the screen). A maximized or full-screen window keeps Qt's restoring.
/// False when `saved` is no remembered place.
bool RestoreRememberedPlace(QWidget& window, const QByteArray& saved);

/// Places a top-level window by its frame, which only the window manager
/// knows, and only after it has framed the window. So Place() puts it where
/// the frame of the program's last framed window would put it (no frame at
/// first), and whenever the frame then comes out different from the one it
/// was placed with, it is placed again. Without a window manager the frame
/// is the window itself and the first placement holds. Always inside the
/// work area of the window's screen.
class FramePlacement : public QObject {
public:
    /// The frame at `place`.
    FramePlacement(QWidget& window, FramePlace place);
    /// The frame where the window stands now (a place remembered from an
    /// earlier run, which may lie on a screen that is gone): moved, and
    /// shrunk as far as the window allows when larger, into the work area.
    explicit FramePlacement(QWidget& window);

    /// Places the window; call it before each showing that places it.
    void Place();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void MoveFrame(QMargins frame);
    /// Places the window again when its frame is known and not the one reckoned with.
    void PlaceAgainWhenFramed();

    QWidget& window_;
    FramePlace place_;  ///< none: where the window stands
    bool placed_ = false;
    QMargins placedWith_;  ///< the frame the last placement reckoned with
    bool moving_ = false;  ///< inside our own move
    QTimer framing_;
    int framingLooks_ = 0;
};

}  // namespace kavlora
