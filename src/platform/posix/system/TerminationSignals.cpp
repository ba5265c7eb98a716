#include "platform/posix/system/TerminationSignals.h"

#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <pthread.h>
#include <unistd.h>

namespace nivora {

namespace {

int SignalPipe[2] = {-1, -1};
struct sigaction OldTerm, OldInt;

extern "C" void OnTerminationSignal(int Signal) {
    const int Saved = errno;
    const char Byte = static_cast<char>(Signal);
    if (SignalPipe[1] >= 0 && write(SignalPipe[1], &Byte, 1) < 0) {
        // A full pipe already says it.
    }
    errno = Saved;
}

} // namespace

TTerminationSignals::TTerminationSignals() {
    if (pipe2(SignalPipe, O_NONBLOCK | O_CLOEXEC) != 0)
        SignalPipe[0] = SignalPipe[1] = -1;
    struct sigaction Action {};
    Action.sa_handler = OnTerminationSignal;
    sigemptyset(&Action.sa_mask);
    Action.sa_flags = SA_RESTART;
    sigaction(SIGTERM, &Action, &OldTerm);
    sigaction(SIGINT, &Action, &OldInt);
}

TTerminationSignals::~TTerminationSignals() {
    sigaction(SIGTERM, &OldTerm, nullptr);
    sigaction(SIGINT, &OldInt, nullptr);
    for (int& Fd : SignalPipe) {
        if (Fd >= 0)
            close(Fd);
        Fd = -1;
    }
}

int TTerminationSignals::Fd() const {
    return SignalPipe[0];
}

int TTerminationSignals::Raised() const {
    char Byte = 0;
    return SignalPipe[0] >= 0 && read(SignalPipe[0], &Byte, 1) == 1 ? Byte : 0;
}

void EndBySignal(int Signal) {
    // The parent sees the signal as the cause, as it would without a handler.
    signal(Signal, SIG_DFL);
    sigset_t Set;
    sigemptyset(&Set);
    sigaddset(&Set, Signal);
    pthread_sigmask(SIG_UNBLOCK, &Set, nullptr);
    raise(Signal);
}

} // namespace nivora
