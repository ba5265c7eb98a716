#pragma once

#include "platform/core/Rect.h"
#include "platform/graphics/Bitmap.h"

#include <cstddef>
#include <cstdint>
#include <memory>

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

// Source made to fit a square of Room pixels a side, its proportions kept and every side at
// least a pixel: a new 24-bit picture, each pixel the mean of up to 4 x 4 source pixels
// spread over the part it stands for, so that a thumbnail is smooth at a small, fixed cost
// however large the source. Empty for an empty source or no room.
std::unique_ptr<TBitmap> FitPicture(const TBitmap& Source, int32_t Room);

} // namespace nivora
