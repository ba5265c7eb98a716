/*
 * Drives the main thread by repeating one cycle: hand out events already read, prepare the wait,
 * sleep in poll, finish the wait, then run handed-over frames. Each PrepareWait that returns true
 * is matched by one FinishWait, whichever way the cycle goes on, and new exits must keep that
 * pairing.
 */
#include "module/DisplayLoop.h"

#include "platform/posix/system/TerminationSignals.h"
#include "platform/posix/threads/MainThreadWake.h"
#include "platform/threads/Synchronize.h"

#include <cerrno>
#include <poll.h>

namespace nivora {

TDisplayLoop::TEnd TDisplayLoop::Run(IModuleDisplay& Display, const TEventHandler& OnEvent) {
    const TTerminationSignals Signals;
    // Cleared on entry, so the loop can be run again after a Stop.
    FStopped = false;
    for (;;) {
        // Everything the display has already read is handled first: poll would not see it.
        for (TDisplayEvent Event = Display.NextEvent(); Event.Kind != deNone && !FStopped;
             Event = Display.NextEvent())
            OnEvent(Event);
        if (FStopped)
            return {};
        // No wait was set up, so go back and take events from the queue first.
        if (!Display.PrepareWait())
            continue;
        pollfd Fds[3] = {
            {Display.Fd(), POLLIN, 0}, {MainThreadWakeFd(), POLLIN, 0}, {Signals.Fd(), POLLIN, 0}};
        if (poll(Fds, 3, -1) < 0) {
            Display.FinishWait(0);
            if (errno == EINTR)
                continue;
            return {};
        }
        if ((Fds[2].revents & POLLIN) != 0)
            if (const int Signal = Signals.Raised()) {
                Display.FinishWait(0);
                return {Signal, false};
            }
        if (!Display.FinishWait(Fds[0].revents))
            return {0, true};
        if ((Fds[1].revents & POLLIN) != 0) {
            // Drained before the frames run: a wake that arrives meanwhile stays in the pipe and
            // ends the next poll at once, instead of being lost.
            DrainMainThreadWake();
            CheckSynchronize();
        }
    }
}

} // namespace nivora
