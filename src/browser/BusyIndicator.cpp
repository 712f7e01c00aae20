#include "BusyIndicator.h"

#include <QPainter>
#include <QtMath>

namespace kavlora {

BusyIndicator::BusyIndicator(QWidget* parent) : QWidget(parent) {
    timer_.setInterval(70);
    connect(&timer_, &QTimer::timeout, this, [this] {
        frame_ = (frame_ + 1) % kFrames;
        update();
    });
}

void BusyIndicator::start() {
    timer_.start();
    update();
}

void BusyIndicator::stop() {
    timer_.stop();
    frame_ = 0;
    // Without a repaint the last running frame would stay on the screen.
    update();
}

void BusyIndicator::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const qreal radius = qMin(width(), height()) / 2.0 - 3;
    if (radius <= 0) return;
    painter.translate(width() / 2.0, height() / 2.0);
    QColor ink = palette().color(QPalette::WindowText);
    if (!isRunning()) {
        // Spokes of equal weight still read as a wheel caught mid-turn.
        ink.setAlphaF(0.35);
        painter.setPen(QPen(ink, radius / 6));
        painter.drawEllipse(QPointF(0, 0), radius * 0.75, radius * 0.75);
        return;
    }
    for (int i = 0; i < kFrames; ++i) {
        // The spoke of the current frame is darkest; the ones behind it fade.
        const int age = (frame_ - i + kFrames) % kFrames;
        ink.setAlphaF(1.0 - 0.9 * age / kFrames);
        painter.setPen(QPen(ink, radius / 4, Qt::SolidLine, Qt::RoundCap));
        const qreal angle = 2 * M_PI * i / kFrames;
        painter.drawLine(QPointF(qSin(angle), -qCos(angle)) * radius * 0.45,
                         QPointF(qSin(angle), -qCos(angle)) * radius);
    }
}

}  // namespace kavlora
