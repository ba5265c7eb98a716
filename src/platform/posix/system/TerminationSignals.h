#pragma once

namespace nivora {

// SIGTERM and SIGINT turned into a readable file descriptor, so that a loop waiting on its
// descriptors ends cleanly; the handler only writes one byte. The old handlers come back
// when it goes. One at a time.
class TTerminationSignals {
public:
    TTerminationSignals();
    ~TTerminationSignals();
    TTerminationSignals(const TTerminationSignals&) = delete;
    TTerminationSignals& operator=(const TTerminationSignals&) = delete;

    int Fd() const;
    // The signal that arrived, or 0.
    int Raised() const;
};

// Ends the process by Signal with its default action, once everything is cleaned up, so the
// parent sees how it ended. Returns only if the signal does not end the process.
void EndBySignal(int Signal);

} // namespace nivora
