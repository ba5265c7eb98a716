#include "platform/system/SystemHalf.h"

namespace nivora {

// Sleeps are already fine-grained here.
TMillisecondTimer::TMillisecondTimer() = default;
TMillisecondTimer::~TMillisecondTimer() = default;

} // namespace nivora
