#pragma once

#include "platform/core/Rect.h"
#include "sprites/TileGrid.h"

#include <cstddef>
#include <cstdint>
#include <limits>
#include <vector>

namespace nivora {

// What a surface's frame changed by. Each step draws over a background: the rectangles it
// drew are what the next step puts the background back over, and nowhere else. Apart from
// that, everything written since the window last got the frame is kept as tiles, handed
// over as a few rectangles. Rectangles are half-open, in the frame's pixels.
class TFrameDamage {
public:
    static constexpr int32_t TileSize = 8;

    // A frame of new pixels: the next step puts back everything, the window gets it whole.
    void Reset(int32_t Width, int32_t Height);
    int32_t Width() const { return FWidth; }
    int32_t Height() const { return FHeight; }

    // A step begins: what the last one drew is what this one puts back.
    void NextStep();
    // Drawn over the background in this step; cut to the frame.
    void Add(const TRect& R);
    void Add(const TRect* Rects, std::size_t Count);
    // Drawn where nobody can tell: the next step puts back everything, the window gets it
    // whole.
    void AddWhole();
    // What this step puts back: everything, or the rectangles.
    bool RestoreWhole() const { return FRestoreWhole; }
    const std::vector<TRect>& Restore() const { return FRestore; }
    // What this step has drawn so far.
    bool DrawnWhole() const { return FDrawnWhole; }
    const std::vector<TRect>& Drawn() const { return FDrawn; }

    // The window must get the whole frame with the next present (exposed, the background
    // redrawn whole).
    void PresentWhole() { FPresentWhole = true; }
    // The frame goes to the window: false when it goes whole; otherwise Rects (disjoint,
    // rows of tiles merged) cover all that changed since the last call, none when nothing
    // did. More than Most make it go whole.
    bool TakePresent(std::vector<TRect>& Rects,
                     std::size_t Most = std::numeric_limits<std::size_t>::max());

private:
    bool Cut(TRect& R) const;

    int32_t FWidth = 0;
    int32_t FHeight = 0;
    bool FRestoreWhole = true;
    bool FDrawnWhole = false;
    bool FPresentWhole = true;
    std::vector<TRect> FRestore;
    std::vector<TRect> FDrawn;
    // Changed since the window last got the frame.
    TTileGrid FTiles;
};

} // namespace nivora
