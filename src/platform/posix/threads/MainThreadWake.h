#pragma once

namespace nivora {

// The main thread's wake-up as a file descriptor its loop can wait on beside others: it
// becomes readable when work waits for the main thread. -1 before InitMainThread.
int MainThreadWakeFd();
// Empties it, before the waiting work is run.
void DrainMainThreadWake();

} // namespace nivora
