#pragma once

#include "platform/core/Rect.h"

#include <windows.h>

#include <vector>

namespace nivora {

// A device context cut to some rectangles for as long as this lives: one copy of their
// bounds then writes only them. The context's clip is dropped again at the end.
class TClipRegion {
public:
    // Rects are half-open, in the context's device coordinates, not empty.
    TClipRegion(HDC DC, const std::vector<TRect>& Rects);
    ~TClipRegion();
    TClipRegion(const TClipRegion&) = delete;
    TClipRegion& operator=(const TClipRegion&) = delete;

    const TRect& Bounds() const { return FBounds; }

private:
    HDC FDC;
    HRGN FRegion = nullptr;
    TRect FBounds;
};

} // namespace nivora
