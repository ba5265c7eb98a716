#pragma once

#include <cstdint>

namespace nivora {

// An output's scale as a fraction in 120ths, as a compositor prefers it for a surface: 120 is
// 1, 180 is 1.5. The buffer is drawn at that density and shown at the surface's size.
struct TFractionalScale {
    // Device pixels a side of Logical surface pixels takes: rounded half away from zero.
    static int32_t DeviceSize(int32_t Logical, uint32_t Scale120);
    // The snow's whole-number scale, as a screen of 96 x Scale120 / 120 DPI gets it on X11
    // and Windows: rounded half up, 1 to the largest scale.
    static int32_t SnowScale(uint32_t Scale120);
};

} // namespace nivora
