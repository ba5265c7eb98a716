#pragma once

#include "platform/graphics/Stretch.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace nivora {

// The white pf24bit page, rows top-down, that a glyph canvas without a system canvas of its
// own draws its text on in black.
class TGlyphPage {
public:
    // A new white page of Width x Height; a negative size is 0.
    void SetSize(int32_t Width, int32_t Height);
    // Blackens [Left, Right) x [Top, Bottom), cut to the page.
    void Fill(int64_t Left, int64_t Top, int64_t Right, int64_t Bottom);
    TPixelTarget Pixels();

private:
    int32_t FWidth = 0;
    int32_t FHeight = 0;
    std::ptrdiff_t FStride = 0;
    std::vector<uint8_t> FPixels;
};

} // namespace nivora
