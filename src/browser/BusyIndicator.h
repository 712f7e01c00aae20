#pragma once

#include <QTimer>
#include <QWidget>

namespace kavlora {

/// A turning wheel of spokes that runs while a page loads. At rest it shows
/// a plain ring instead, the same from every side, so that nothing in it
/// seems to turn.
class BusyIndicator : public QWidget {
    Q_OBJECT

public:
    explicit BusyIndicator(QWidget* parent = nullptr);

    void start();
    /// Stops and shows the picture at rest; the next start begins at frame 0.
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
