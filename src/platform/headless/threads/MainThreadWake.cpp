#include "platform/threads/ThreadsHalf.h"

namespace nivora {

// Without a message loop the main thread polls: ProcessMessages runs CheckSynchronize.
void PrepareWakeMainThread() {}
void WakeMainThread() {}

} // namespace nivora
