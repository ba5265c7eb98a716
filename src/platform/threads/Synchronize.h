#pragma once

#include <functional>

namespace nivora {

// Hand-over of work to the main thread, which runs every frame, event and handler.

// Records the calling thread as the main thread and prepares the way to wake it (a hidden
// window on Windows). Only the first call counts.
void InitMainThread();

// Runs Method on the main thread and returns when it has run. On the main thread it simply
// calls Method. From any other thread it queues the request, wakes the main thread and
// blocks until the main thread has run it while processing its messages; an exception that
// Method throws is thrown again here, in the calling thread.
void Synchronize(const std::function<void()>& Method);

// Runs the requests waiting for the main thread, one at a time and without holding any lock,
// so a request may itself process messages. Returns whether any ran. Does nothing on any
// other thread.
bool CheckSynchronize();

} // namespace nivora
