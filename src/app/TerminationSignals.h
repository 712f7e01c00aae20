#pragma once

#include <memory>

class QSocketNotifier;
class QWidget;

namespace kavlora {

/// Holds SIGTERM, SIGINT and SIGHUP back in the calling thread and in every
/// thread it starts from then on, until a TerminationSignals object takes
/// them over. Called first in main(), before any thread exists: a signal that
/// comes while the program starts waits (attaching is bounded), instead of
/// ending the program half-way or reaching the handlers the database client
/// installs as it attaches.
void HoldTerminationSignals();

/// SIGTERM, SIGINT and SIGHUP (session end, Ctrl+C, the terminal closed)
/// close `window` as the user closing it would, also while a modal box or
/// another nested event loop runs. Made after the database is attached, so
/// that these handlers replace the database client's; signals held back
/// meanwhile arrive now. Once the object is gone the program is ending, and
/// further signals are ignored: neither the client's shutdown nor the default
/// action may cut the detach short.
///
/// Made without a window, for a box shown before the main window is open
/// (the connection message): a signal ends every running event loop, the
/// box's too, and a window's object made later closes its window at once.
/// Once that object is gone the signals are held back again.
///
/// One object at a time.
class TerminationSignals {
public:
    TerminationSignals();
    explicit TerminationSignals(QWidget& window);
    ~TerminationSignals();
    TerminationSignals(const TerminationSignals&) = delete;
    TerminationSignals& operator=(const TerminationSignals&) = delete;

    /// Whether an object listens now.
    static bool Listening();

private:
    explicit TerminationSignals(QWidget* window);
    void Receive();

    QWidget* window_;
    std::unique_ptr<QSocketNotifier> notifier_;
};

}  // namespace kavlora
