#include "TerminationSignals.h"

#include <fcntl.h>
#include <pthread.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QSocketNotifier>
#include <QTimer>
#include <QWidget>
#include <atomic>
#include <cerrno>
#include <csignal>
#include <system_error>

namespace kavlora {
namespace {

constexpr int kSignals[] = {SIGTERM, SIGINT, SIGHUP};

// Both only on the main thread, where objects live and Receive() runs.
bool listening = false;
bool signalled = false;

sigset_t TerminationSet() {
    sigset_t set;
    sigemptyset(&set);
    for (const int signal : kSignals) sigaddset(&set, signal);
    return set;
}

// The handler may run on any thread that does not hold the signals back.
std::atomic<int> writeEnd{-1};
static_assert(std::atomic<int>::is_always_lock_free, "the signal handler reads the descriptor");

/// The read end of a pipe made on first use. The pipe stays open for the
/// whole run, so a handler never writes to a descriptor closed under it.
int ReadEnd() {
    static const int readEnd = [] {
        int ends[2];
        if (pipe2(ends, O_CLOEXEC | O_NONBLOCK) != 0)
            throw std::system_error(errno, std::generic_category(), "pipe2");
        writeEnd = ends[1];
        return ends[0];
    }();
    return readEnd;
}

/// Empties the pipe; whether a signal had written to it.
bool Drain(int readEnd) {
    char bytes[64];
    bool any = false;
    while (read(readEnd, bytes, sizeof bytes) > 0) any = true;
    return any;
}

/// Only what is safe in a signal handler: one byte into the pipe. A write
/// that fails on a full pipe loses nothing, the reader is woken already.
void OnTerminationSignal(int) {
    const int saved = errno;
    const char byte = 1;
    [[maybe_unused]] const ssize_t written = write(writeEnd.load(), &byte, 1);
    errno = saved;
}

void SetDisposition(void (*handler)(int)) {
    struct sigaction action {};
    action.sa_handler = handler;
    action.sa_mask = TerminationSet();
    action.sa_flags = SA_RESTART;
    for (const int signal : kSignals) sigaction(signal, &action, nullptr);
}

}  // namespace

void HoldTerminationSignals() {
    const sigset_t set = TerminationSet();
    pthread_sigmask(SIG_BLOCK, &set, nullptr);
}

TerminationSignals::TerminationSignals() : TerminationSignals(nullptr) {}

TerminationSignals::TerminationSignals(QWidget& window) : TerminationSignals(&window) {}

TerminationSignals::TerminationSignals(QWidget* window) : window_(window) {
    const int readEnd = ReadEnd();
    // A signal that came while no object listened (after a box's object,
    // on a thread that no longer held it back) still counts.
    if (Drain(readEnd)) signalled = true;
    notifier_ = std::make_unique<QSocketNotifier>(readEnd, QSocketNotifier::Read);
    QObject::connect(notifier_.get(), &QSocketNotifier::activated, notifier_.get(), [this] { Receive(); });
    SetDisposition(OnTerminationSignal);
    const sigset_t set = TerminationSet();
    pthread_sigmask(SIG_UNBLOCK, &set, nullptr);
    listening = true;
    // A signal that ended a box before the window was open ends the window.
    if (window_ && signalled) QTimer::singleShot(0, window_, [window] { window->close(); });
}

TerminationSignals::~TerminationSignals() {
    listening = false;
    if (window_) {
        SetDisposition(SIG_IGN);
    } else {
        HoldTerminationSignals();
    }
}

bool TerminationSignals::Listening() { return listening; }

void TerminationSignals::Receive() {
    Drain(static_cast<int>(notifier_->socket()));
    signalled = true;
    if (window_) {
        // The window's own ending: it ends every event loop, nested ones too.
        window_->close();
    } else {
        QCoreApplication::exit(0);
    }
}

}  // namespace kavlora
