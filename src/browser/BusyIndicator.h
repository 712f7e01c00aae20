#pragma once

#include <QTimer>
#include <QWidget>

namespace kavlora {

/// A turning wheel of spokes that runs while a page loads and stands still
/// otherwise.
class BusyIndicator : public QWidget {
    Q_OBJECT

public:
    explicit BusyIndicator(QWidget* parent = nullptr);

    void start();
    void stop();
    bool isRunning() const { return timer_.isActive(); }
    int frame() const { return frame_; }

    /// Frames in one turn.
    static constexpr int kFrames = 13;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QTimer timer_;
    int frame_ = 0;
};

}  // namespace kavlora
