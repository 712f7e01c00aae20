#pragma once

#include <QRect>
#include <QSize>
#include <QString>
#include <functional>
#include <string>
#include <sys/types.h>
#include <vector>

namespace kavlora::testing {

/// An X server of this test process alone (Xvfb on a display number no other
/// server or test process holds) with, unless told otherwise, the openbox window manager. Both end
/// with the session, and with the test process if it dies. A missing tool or
/// a server that does not start throws: these tests never pass without X.
class XSession {
public:
    XSession(QSize screen, bool windowManager);
    ~XSession();
    XSession(const XSession&) = delete;
    XSession& operator=(const XSession&) = delete;

    /// ":N", for DISPLAY.
    const std::string& Display() const { return display_; }

private:
    /// Polls `ready` (no X event to wait on here); ends both and throws `failure` when it stays false.
    void WaitFor(const std::function<bool()>& ready, const std::string& failure);

    pid_t server_ = 0;
    pid_t windowManager_ = 0;
    int displayClaim_ = -1;  ///< holds the display number against other test processes
    std::string display_;
};

/// Runs `argv` as a child that dies with this process; `keepFd` stays open in it.
pid_t Spawn(const std::vector<std::string>& argv, int keepFd = -1);
/// Ends a child of Spawn() and waits for it.
void End(pid_t pid);

/// The output of a shell command; throws, naming `package`, when it is
/// missing or fails.
std::string RunTool(const std::string& command, const std::string& package);

/// The output of an X tool run on the session of DISPLAY; throws when the
/// tool is missing or fails.
std::string RunXTool(const std::string& command);

/// The number after `label` in the output of xwininfo; throws when there is none.
int WinInfoValue(const QString& info, const QString& label);

/// What the window manager and the X server say about a mapped window.
struct MappedWindow {
    QString title;   ///< _NET_WM_NAME as the window manager reads it
    QRect frame;     ///< the window with the frame the window manager drew around it
    bool framed = false;  ///< whether a window manager has framed it (_NET_FRAME_EXTENTS)
};
MappedWindow ReadBack(unsigned long window);

/// The work area as the window manager publishes it (_NET_WORKAREA).
QRect WorkArea();

}  // namespace kavlora::testing
