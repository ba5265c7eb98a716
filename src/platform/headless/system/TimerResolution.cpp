#include "platform/system/TimerResolution.h"

namespace nivora {

// Sleeps are already fine-grained here.
TMillisecondTimer::TMillisecondTimer() = default;
TMillisecondTimer::~TMillisecondTimer() = default;

} // namespace nivora
