#pragma once

// What every platform half provides for the threads room: each file named below, under
// <half>/threads/, defines what it lists. How halves are put together: platform/README.md.

#include "platform/threads/Synchronize.h"

namespace nivora {

// MainThreadWake.cpp: the main thread's wake-up, which Synchronize uses to hand work over.
// Makes what wakes the main thread; called once, on the main thread, before any request can
// be made.
void PrepareWakeMainThread();
// Called from any thread once work waits: the main thread's loop must come round to
// CheckSynchronize soon, even while it waits for messages or runs a modal loop.
void WakeMainThread();

} // namespace nivora
