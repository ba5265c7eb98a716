#include "platform/controls/ControlsHalf.h"

#include <windows.h>

namespace nivora {

TColor ColorToRGB(TColor Color) {
    if (IsSystemColor(Color))
        return GetSysColor(static_cast<int>(Color & 0xFF)) & 0xFFFFFF;
    return Color & 0xFFFFFF;
}

} // namespace nivora
