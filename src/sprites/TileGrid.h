#pragma once

#include "platform/core/Rect.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace nivora {

// Which square tiles of a frame hold something: one bit a tile, handed back as rectangles.
class TTileGrid {
public:
    // Width x Height pixels in tiles of TileSize, rounded up to a power of two (a tile's
    // place is then a shift away, which counts with the thousands of marks a frame), none
    // marked.
    void Reset(int32_t Width, int32_t Height, int32_t TileSize);
    int32_t TileSize() const { return FTileSize; }
    // Marks the tiles R touches; R lies within the frame and is not empty.
    void Mark(const TRect& R);
    void Clear();
    // The marked tiles, cut to the frame: runs along each row of tiles, a run below one of
    // the same columns making that rectangle taller. Disjoint, top to bottom.
    void Rects(std::vector<TRect>& Out);

private:
    int32_t FWidth = 0;
    int32_t FHeight = 0;
    int32_t FTileSize = 1;
    int32_t FTileShift = 0;
    int32_t FColumns = 0;
    int32_t FRows = 0;
    // Rows of FWords words.
    int32_t FWords = 0;
    std::vector<uint64_t> FBits;
    // Rects's rectangles that reach the current row, and the next.
    std::vector<std::size_t> FOpen;
    std::vector<std::size_t> FReached;
};

} // namespace nivora
