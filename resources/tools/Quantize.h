#pragma once

#include "RgbImage.h"

#include <array>
#include <cstdint>
#include <vector>

namespace nivora::pictures {

struct TColor8 {
    uint8_t R = 0;
    uint8_t G = 0;
    uint8_t B = 0;
    friend bool operator==(const TColor8&, const TColor8&) = default;
};

using TPalette = std::array<TColor8, 256>;

// A picture of palette indexes, row 0 at the top.
struct TIndexedImage {
    int32_t Width = 0;
    int32_t Height = 0;
    TPalette Palette{};
    std::vector<uint8_t> Indexes;
};

// 5-6-5 words (red in the top bits), row 0 at the top, ordered-dithered.
std::vector<uint16_t> Quantize565(const TRgbImage& Image);

// A palette of up to 256 colours by median cut (unused entries black), then every pixel
// mapped to its nearest entry after an ordered dither of Spread 8-bit steps.
TIndexedImage QuantizeToPalette(const TRgbImage& Image, double Spread);

} // namespace nivora::pictures
