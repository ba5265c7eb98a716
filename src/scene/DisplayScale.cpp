#include "scene/DisplayScale.h"

#include <algorithm>

namespace nivora {

int32_t TDisplayScale::ForDpi(int32_t Dpi) {
    return std::clamp((Dpi + BaseDpi / 2) / BaseDpi, 1, MaxScale);
}

int32_t TDisplayScale::ForScreen(int32_t Width, int32_t Height, std::optional<int32_t> Dpi) {
    const int32_t BySize = Width > LargeSide || Height > LargeSide ? 2 : 1;
    // Many servers report a made-up DPI (96, or what a virtual screen was given): it can
    // make the scale larger, never smaller than the size says.
    return std::max(BySize, Dpi ? ForDpi(*Dpi) : 1);
}

} // namespace nivora
