#include "platform/x11/system/TerminationSignals.h"

#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <unistd.h>

namespace nivora {

namespace {

int SignalPipe[2] = {-1, -1};
struct sigaction OldTerm, OldInt;

extern "C" void OnTerminationSignal(int) {
    const int Saved = errno;
    const char Byte = 1;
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

bool TTerminationSignals::Raised() const {
    char Byte;
    return SignalPipe[0] >= 0 && read(SignalPipe[0], &Byte, 1) == 1;
}

} // namespace nivora
