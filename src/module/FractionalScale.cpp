#include "module/FractionalScale.h"

#include "scene/DisplayScale.h"

#include <algorithm>
#include <limits>

namespace nivora {

int32_t TFractionalScale::DeviceSize(int32_t Logical, uint32_t Scale120) {
    if (Logical <= 0)
        return 0;
    const int64_t Size = (int64_t{Logical} * Scale120 + 60) / 120;
    return static_cast<int32_t>(std::min<int64_t>(Size, std::numeric_limits<int32_t>::max()));
}

int32_t TFractionalScale::SnowScale(uint32_t Scale120) {
    // Beyond the largest scale it is the largest; kept there, the DPI cannot overflow.
    const uint32_t Capped = std::min<uint32_t>(Scale120, 120u * (TDisplayScale::MaxScale + 1));
    return TDisplayScale::ForDpi(
        static_cast<int32_t>(Capped * static_cast<uint32_t>(TDisplayScale::BaseDpi) / 120));
}

} // namespace nivora
