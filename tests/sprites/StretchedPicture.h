#pragma once

#include "platform/core/Rect.h"
#include "platform/graphics/Bitmap.h"
#include "platform/graphics/Stretch.h"

#include <cstdint>
#include <vector>

namespace nivora {

// What a backdrop must show: Source stretched over a 16-bit frame of its own of Width x
// Height, through the same stretch the canvas uses.
inline std::vector<uint16_t> StretchedPicture(int32_t Width, int32_t Height,
                                              const TBitmap& Source) {
    std::vector<uint16_t> P(static_cast<std::size_t>(Width) * Height);
    StretchDraw(
        TPixelTarget{reinterpret_cast<uint8_t*>(P.data()), Width * 2, Width, Height, pf16bit},
        TRect{0, 0, Width, Height}, TRect{0, 0, Width, Height}, Source);
    return P;
}

} // namespace nivora
