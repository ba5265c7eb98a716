#pragma once

#include "platform/x11/controls/X11Window.h"

#include <functional>

namespace nivora {

// The main thread's loop for a window on the display: it sleeps until the display sends
// something, a surface's pacing thread hands over a frame, or SIGTERM or SIGINT arrives, and
// never polls. Events go to OnEvent; frames run through CheckSynchronize. Ends on a
// termination signal or when Stop is called from OnEvent or a frame.
class TX11Loop {
public:
    using TEventHandler = std::function<void(TX11EventKind)>;

    // Returns the termination signal that ended it, or 0.
    int Run(TX11Window& Window, const TEventHandler& OnEvent);
    void Stop() { FStopped = true; }

private:
    bool FStopped = false;
};

} // namespace nivora
