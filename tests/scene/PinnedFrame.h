#pragma once

// The saver's frame 10 over a picture of the tests' own, pinned by its hash: the headless
// frame test pins it, and the native saver's rendered picture must show the same frame.
#include "platform/graphics/Bitmap.h"

#include <cstdint>
#include <cstring>
#include <memory>

namespace nivora::pinnedframe {

// A 1366 x 768 desktop: the surface below the 14 rows of the credit line, 1364 wide.
constexpr int32_t DesktopWidth = 1366, DesktopHeight = 768;
constexpr int32_t FrameWidth = 1364, FrameHeight = 754;
constexpr int32_t Frames = 10;
constexpr uint64_t Hash = 0x7115830a7352a570ull;

// A picture with no snow-coloured pixel in it.
inline std::unique_ptr<TBitmap> MakePicture() {
    auto B = std::make_unique<TBitmap>();
    B->SetPixelFormat(pf16bit);
    B->SetSize(1024, 709);
    for (int32_t Y = 0; Y < B->Height(); ++Y)
        for (int32_t X = 0; X < B->Width(); ++X) {
            const auto V = static_cast<uint16_t>(((Y / 23) << 11) | ((X / 17) << 5) | (X % 31));
            std::memcpy(B->ScanLine(Y) + 2 * X, &V, 2);
        }
    return B;
}

// The hash of 16-bit pixels as the canvas holds them (FNV-1a over the bytes).
inline uint64_t PixelHash(const uint8_t* Bytes, std::size_t Size) {
    uint64_t H = 14695981039346656037ull;
    for (std::size_t I = 0; I < Size; ++I)
        H = (H ^ Bytes[I]) * 1099511628211ull;
    return H;
}

} // namespace nivora::pinnedframe
