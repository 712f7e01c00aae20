#pragma once

#include <QRect>
#include <QSize>
#include <QString>
#include <stdexcept>
#include <string>
#include <sys/types.h>
#include <vector>

#include "TempDatabase.h"

namespace kavlora::testing {

/// Thrown when weston starts but cannot run on this machine.
struct WestonCannotRun : std::runtime_error {
    using std::runtime_error::runtime_error;
};

/// A top-level window as the compositor shows it.
struct ShownWindow {
    QString title;
    QRect view;  ///< what the compositor draws of it, its own frame and shadow included
};

/// A Wayland desktop of this test process alone: weston on its headless
/// back-end, in a runtime folder of its own, with XWayland, which weston
/// starts on the first X client and which takes the lowest free display
/// number itself. It ends with the session, and with the test process if it
/// dies. A missing weston throws; one that cannot run here throws WestonCannotRun.
class WestonSession {
public:
    explicit WestonSession(QSize screen);
    ~WestonSession();
    WestonSession(const WestonSession&) = delete;
    WestonSession& operator=(const WestonSession&) = delete;

    /// For XDG_RUNTIME_DIR.
    std::string RuntimeDir() const { return runtimeDir_.path().string(); }
    /// For WAYLAND_DISPLAY: the compositor's socket in RuntimeDir().
    const std::string& WaylandDisplay() const { return socket_; }
    /// ":N", for DISPLAY: the X server XWayland serves.
    const std::string& XDisplay() const { return xDisplay_; }

    /// The top-level windows the compositor shows now (weston-debug's scene graph).
    std::vector<ShownWindow> TopLevels() const;

private:
    TempDir runtimeDir_;
    std::string socket_ = "wayland-kavlora-test";
    std::string xDisplay_;
    pid_t compositor_ = 0;
};

}  // namespace kavlora::testing
