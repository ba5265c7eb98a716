#pragma once

#include "platform/graphics/Bitmap.h"

#include <cstddef>
#include <cstdint>

namespace nivora::test {

// The pictures as every build must make them; the native tests pin them after the tool,
// the Windows tests after loading them as the program does.
constexpr uint64_t ScenePixelsHash = 3341535767823915559ull;
constexpr uint64_t BannerPixelsHash = 15668064327135747450ull;
constexpr uint64_t DonationPixelsHash = 15900670130107639744ull;

// FNV-1a, 64 bits.
inline uint64_t Hash(const uint8_t* Data, std::size_t Size, uint64_t H = 0xCBF29CE484222325ull) {
    for (std::size_t I = 0; I < Size; ++I)
        H = (H ^ Data[I]) * 0x100000001B3ull;
    return H;
}

// Pixel memory in the DIB layout, after the palette's colours when there is one.
inline uint64_t PixelsHash(const TBitmap& B) {
    uint64_t H = 0xCBF29CE484222325ull;
    if (B.HasPalette())
        for (const TPaletteEntry& E : B.Palette()) {
            const uint8_t RGB[3] = {E.Red, E.Green, E.Blue};
            H = Hash(RGB, 3, H);
        }
    return Hash(B.Bits(), B.ImageSize(), H);
}

} // namespace nivora::test
