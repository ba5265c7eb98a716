#include "platform/x11/controls/X11Loop.h"

#include "platform/posix/system/TerminationSignals.h"
#include "platform/posix/threads/MainThreadWake.h"
#include "platform/threads/Synchronize.h"

#include <cerrno>
#include <poll.h>

namespace nivora {

int TX11Loop::Run(TX11Window& Window, const TEventHandler& OnEvent) {
    const TTerminationSignals Signals;
    FStopped = false;
    for (;;) {
        // Everything Xlib has already read is handled first: poll would not see it.
        for (TX11EventKind Kind = Window.NextEvent(); Kind != xeNone && !FStopped;
             Kind = Window.NextEvent())
            OnEvent(Kind);
        if (FStopped)
            return 0;
        pollfd Fds[3] = {{Window.ConnectionFd(), POLLIN, 0},
                         {MainThreadWakeFd(), POLLIN, 0},
                         {Signals.Fd(), POLLIN, 0}};
        if (poll(Fds, 3, -1) < 0) {
            if (errno == EINTR)
                continue;
            return 0;
        }
        if ((Fds[2].revents & POLLIN) != 0)
            if (const int Signal = Signals.Raised())
                return Signal;
        if ((Fds[0].revents & (POLLERR | POLLHUP)) != 0)
            return 0;
        if ((Fds[1].revents & POLLIN) != 0) {
            DrainMainThreadWake();
            CheckSynchronize();
        }
    }
}

} // namespace nivora
