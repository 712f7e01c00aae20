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

void BusyIndicator::start() { timer_.start(); }

void BusyIndicator::stop() { timer_.stop(); }

void BusyIndicator::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const qreal radius = qMin(width(), height()) / 2.0 - 3;
    if (radius <= 0) return;
    painter.translate(width() / 2.0, height() / 2.0);
    QColor spoke = palette().color(QPalette::WindowText);
    for (int i = 0; i < kFrames; ++i) {
        // The spoke of the current frame is darkest; the ones behind it fade.
        const int age = (frame_ - i + kFrames) % kFrames;
        spoke.setAlphaF(isRunning() ? 1.0 - 0.9 * age / kFrames : 0.35);
        painter.setPen(QPen(spoke, radius / 4, Qt::SolidLine, Qt::RoundCap));
        const qreal angle = 2 * M_PI * i / kFrames;
        painter.drawLine(QPointF(qSin(angle), -qCos(angle)) * radius * 0.45,
                         QPointF(qSin(angle), -qCos(angle)) * radius);
    }
}

}  // namespace kavlora
