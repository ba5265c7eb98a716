#include "platform/posix/threads/MainThreadWake.h"

#include "platform/threads/ThreadsHalf.h"

#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

namespace nivora {

namespace {
int WakePipe[2] = {-1, -1};
}

// A pipe: the loop waits on it with the display's connection, so nothing polls.
void PrepareWakeMainThread() {
    if (WakePipe[0] < 0 && pipe2(WakePipe, O_NONBLOCK | O_CLOEXEC) != 0)
        WakePipe[0] = WakePipe[1] = -1;
}

void WakeMainThread() {
    if (WakePipe[1] < 0)
        return;
    const char Byte = 1;
    // A full pipe is already a wake-up.
    while (write(WakePipe[1], &Byte, 1) < 0 && errno == EINTR) {
    }
}

int MainThreadWakeFd() {
    return WakePipe[0];
}

void DrainMainThreadWake() {
    char Bytes[256];
    while (WakePipe[0] >= 0) {
        const ssize_t N = read(WakePipe[0], Bytes, sizeof Bytes);
        if (N > 0)
            continue;
        if (N < 0 && errno == EINTR)
            continue;
        break;
    }
}

} // namespace nivora
