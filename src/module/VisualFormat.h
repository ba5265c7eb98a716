#pragma once

#include <cstdint>

namespace nivora {

// A TrueColor pixel layout as the X server describes its images: bits a pixel takes in
// memory (16, 24 or 32), where each channel lies in the pixel value, and in which byte order
// the value is stored.
struct TVisualFormat {
    int32_t BitsPerPixel = 32;
    uint32_t RedMask = 0xFF0000;
    uint32_t GreenMask = 0x00FF00;
    uint32_t BlueMask = 0x0000FF;
    bool MsbFirst = false;

    int32_t BytesPerPixel() const { return BitsPerPixel / 8; }
    // 16, 24 or 32 bits, three non-empty masks that fit the pixel and do not overlap.
    bool Supported() const;
};

// The pixel value of one 16-bit r5g6b5 colour in Format: each channel widened to 8 bits
// as the bitmaps do (v * 255 / 31, rounded), then scaled to its mask's width, rounded.
// The simple reference path.
uint32_t VisualPixel(uint16_t Rgb16, const TVisualFormat& Format);

} // namespace nivora
