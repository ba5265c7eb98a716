#pragma once

#include <cstdint>
#include <limits>
#include <optional>

namespace nivora {

// The sizes of pixel memory, worked out in one place. Each caller decides what a size that
// does not fit means to it: a bitmap raises EOutOfResources, the bitmap reader refuses the
// file, the text engine's picture raises EIntOverflow, a canvas keeps its sizes at 0 and an
// off-screen buffer is not made.

// The most bytes of pixel memory anything here holds: every byte count and offset then fits
// int32_t, which the canvases and the OS's bitmap headers use.
constexpr int64_t MaxImageBytes = std::numeric_limits<int32_t>::max();

// Bytes of a row of Width (>= 0) pixels of BitsPerPixel (<= 32) bits, rounded up to a
// multiple of Align bytes: 4 for the rows of a DIB, 1 for rows packed to the byte. Exact
// for any int32_t or uint32_t width.
constexpr int64_t PixelRowBytes(int64_t Width, int32_t BitsPerPixel, int32_t Align = 4) {
    const int64_t Bytes = (Width * BitsPerPixel + 7) / 8;
    return (Bytes + Align - 1) / Align * Align;
}

// Rows rows of RowLength bytes, or nothing when that is negative or above MaxImageBytes;
// a single row above it does not fit even when there are no rows.
constexpr std::optional<int32_t> PixelMemoryBytes(int64_t RowLength, int64_t Rows) {
    if (RowLength < 0 || Rows < 0 || RowLength > MaxImageBytes ||
        (Rows > 0 && RowLength > MaxImageBytes / Rows))
        return std::nullopt;
    return static_cast<int32_t>(RowLength * Rows);
}

} // namespace nivora
