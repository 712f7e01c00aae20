#include "FramePlacement.h"

#include <QDataStream>
#include <QEvent>
#include <QScopedValueRollback>
#include <QScreen>
#include <QWidget>
#include <algorithm>
#include <chrono>

namespace kavlora {
namespace {

/// How often and how long a placed window is looked at until Qt knows its frame.
constexpr std::chrono::milliseconds kFramingLook{50};
constexpr int kFramingLooks = 60;

/// The frame the window manager gave the program's last framed window: the
/// best guess for a window it has not framed yet.
QMargins& LastFrame() {
    static QMargins frame;
    return frame;
}

QMargins FrameOf(const QWidget& window) {
    const QRect frame = window.frameGeometry();
    const QRect inside = window.geometry();
    return {inside.left() - frame.left(), inside.top() - frame.top(), frame.right() - inside.right(),
            frame.bottom() - inside.bottom()};
}

}  // namespace

QPoint BottomRightOf(const QRect& workArea, QSize frame, int rightGap) {
    return {workArea.x() + workArea.width() - frame.width() - rightGap,
            workArea.y() + workArea.height() - frame.height()};
}

QPoint CentreOf(const QRect& workArea, QSize frame) {
    return {workArea.x() + (workArea.width() - frame.width()) / 2,
            workArea.y() + (workArea.height() - frame.height()) / 2};
}

QPoint KeptInside(QPoint position, QSize frame, const QRect& workArea) {
    const int right = workArea.x() + workArea.width() - frame.width();
    const int bottom = workArea.y() + workArea.height() - frame.height();
    return {std::max(workArea.x(), std::min(position.x(), right)),
            std::max(workArea.y(), std::min(position.y(), bottom))};
}

bool RestoreRememberedPlace(QWidget& window, const QByteArray& saved) {
    if (!window.restoreGeometry(saved)) return false;
    if (window.isMaximized() || window.isFullScreen()) return true;
    // saveGeometry's data, as every Qt 6 writes it: a magic number, the
    // format's version, the frame's and the window's normal geometry.
    QDataStream stream(saved);
    stream.setVersion(QDataStream::Qt_4_0);
    quint32 magic = 0;
    quint16 major = 0;
    quint16 minor = 0;
    QRect frame;
    QRect normal;
    stream >> magic >> major >> minor >> frame >> normal;
    if (stream.status() == QDataStream::Ok && normal.isValid()) window.setGeometry(normal);
    return true;
}

FramePlacement::FramePlacement(QWidget& window) : FramePlacement(window, nullptr) {}

FramePlacement::FramePlacement(QWidget& window, FramePlace place)
    : QObject(&window), window_(window), place_(std::move(place)) {
    window_.installEventFilter(this);
    // Qt may learn the frame without any event reaching the window: look
    // a few times after each placement.
    framing_.setInterval(kFramingLook);
    connect(&framing_, &QTimer::timeout, this, [this] {
        PlaceAgainWhenFramed();
        if (++framingLooks_ >= kFramingLooks) framing_.stop();
    });
}

void FramePlacement::Place() {
    // A window framed before knows its frame; a new one borrows the last.
    const QMargins frame = FrameOf(window_);
    MoveFrame(frame.isNull() ? LastFrame() : frame);
    placed_ = true;
    framingLooks_ = 0;
    framing_.start();
}

void FramePlacement::PlaceAgainWhenFramed() {
    if (!placed_ || !window_.isVisible()) return;
    const QMargins frame = FrameOf(window_);
    if (!frame.isNull() && frame != placedWith_) {
        LastFrame() = frame;
        MoveFrame(frame);
    }
}

void FramePlacement::MoveFrame(QMargins frame) {
    placedWith_ = frame;
    const QRect workArea = window_.screen()->availableGeometry();
    // Where the frame stands: around the window as it stands.
    const QPoint standing = window_.geometry().topLeft() - QPoint(frame.left(), frame.top());
    if (!place_) window_.resize(window_.size().boundedTo(workArea.size().shrunkBy(frame)));
    const QSize frameSize = window_.size().grownBy(frame);
    const QPoint target = KeptInside(place_ ? place_(workArea, frameSize) : standing, frameSize, workArea);
    // A window that may stay where it stands is not moved: moving it would
    // place it by a frame that may still be a guess.
    if (!place_ && target == standing) return;
    // move() places the frame's top-left corner.
    const QScopedValueRollback moving(moving_, true);
    window_.move(target);
}

bool FramePlacement::eventFilter(QObject* watched, QEvent* event) {
    // Qt learns the frame in steps after the window manager has framed the
    // window, and tells no one: look again when the window is moved or
    // drawn. A user's move leaves the frame as it is.
    const bool moved = event->type() == QEvent::Move || event->type() == QEvent::Resize ||
                       event->type() == QEvent::Paint;
    if (watched != &window_) return false;
    // The program moved the window itself: that place holds. (The window
    // manager's moves come from outside.)
    if (event->type() == QEvent::Move && !event->spontaneous() && !moving_ && window_.isVisible()) placed_ = false;
    if (moved) PlaceAgainWhenFramed();
    return QObject::eventFilter(watched, event);
}

}  // namespace kavlora
