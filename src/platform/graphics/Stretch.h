#pragma once

#include "platform/core/Rect.h"
#include "platform/graphics/Bitmap.h"

#include <cstddef>
#include <cstdint>

namespace nivora {

// Pixel memory to draw into. Rows lie Stride bytes apart, top row first; a bottom-up
// layout has a negative Stride and TopRow at the highest row.
struct TPixelTarget {
    uint8_t* TopRow = nullptr;
    std::ptrdiff_t Stride = 0;
    int32_t Width = 0;
    int32_t Height = 0;
    TPixelFormat Format = pf16bit;
};

// Draws Source scaled onto DestRect (half-open) of Target, clipped to Clip and to the
// target, each pixel taking the source pixel under its centre. A source of another pixel
// format is converted first; one in the target's format is copied straight, which is what a
// frame's background wants.
void StretchDraw(const TPixelTarget& Target, const TRect& Clip, const TRect& DestRect,
                 const TBitmap& Source);

} // namespace nivora
