#include "TerminationSignals.h"

#include <fcntl.h>
#include <pthread.h>
#include <unistd.h>

#include <QSocketNotifier>
#include <QWidget>
#include <atomic>
#include <cerrno>
#include <csignal>
#include <system_error>

namespace kavlora {
namespace {

constexpr int kSignals[] = {SIGTERM, SIGINT};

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

void Drain(int readEnd) {
    char bytes[64];
    while (read(readEnd, bytes, sizeof bytes) > 0) {
    }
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

TerminationSignals::TerminationSignals(QWidget& window) : window_(window) {
    const int readEnd = ReadEnd();
    Drain(readEnd);  // bytes of signals that came while no object listened
    notifier_ = std::make_unique<QSocketNotifier>(readEnd, QSocketNotifier::Read);
    QObject::connect(notifier_.get(), &QSocketNotifier::activated, notifier_.get(), [this] { Receive(); });
    SetDisposition(OnTerminationSignal);
    const sigset_t set = TerminationSet();
    pthread_sigmask(SIG_UNBLOCK, &set, nullptr);
}

TerminationSignals::~TerminationSignals() { SetDisposition(SIG_IGN); }

void TerminationSignals::Receive() {
    Drain(static_cast<int>(notifier_->socket()));
    // The window's own ending: it ends every event loop, nested ones too.
    window_.close();
}

}  // namespace kavlora
