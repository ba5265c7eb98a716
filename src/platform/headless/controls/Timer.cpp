#include "platform/controls/ControlsHalf.h"

namespace nivora {

// No clock drives timers here; tests call Fire.
void TTimer::UpdateTimer() {}
void TTimer::StopTimer() {}

} // namespace nivora
