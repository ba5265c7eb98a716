#pragma once

#include "module/ModuleDisplay.h"

#include <functional>

namespace nivora {

// The main thread's loop over a display: it sleeps until the display sends something, a
// surface's pacing thread hands over a frame, or SIGTERM or SIGINT arrives, and never
// polls. Events go to OnEvent; frames run through CheckSynchronize. Ends on a termination
// signal, when the display is gone, or when Stop is called from OnEvent or a frame.
class TDisplayLoop {
public:
    using TEventHandler = std::function<void(const TDisplayEvent&)>;

    struct TEnd {
        // The termination signal that ended it, or 0.
        int Signal = 0;
        bool DisplayGone = false;
    };
    TEnd Run(IModuleDisplay& Display, const TEventHandler& OnEvent);
    void Stop() { FStopped = true; }

private:
    bool FStopped = false;
};

} // namespace nivora
