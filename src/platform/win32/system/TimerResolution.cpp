#include "platform/system/SystemHalf.h"

#include <windows.h>

#include <mmsystem.h>

namespace nivora {

TMillisecondTimer::TMillisecondTimer() {
    timeBeginPeriod(1);
}
TMillisecondTimer::~TMillisecondTimer() {
    timeEndPeriod(1);
}

} // namespace nivora
