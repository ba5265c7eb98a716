#pragma once

#include <cstddef>
#include <cstdint>

namespace nivora {

// Rows of pixel memory as seen from above: row 0 is the top row, rows lie Stride bytes
// apart. Memory stored bottom-up (a DIB's usual order) has TopRow at its highest row and a
// negative Stride, so no caller works out the order for itself.
struct TRowView {
    uint8_t* TopRow = nullptr;
    std::ptrdiff_t Stride = 0;
    int32_t Width = 0;
    int32_t Height = 0;

    // Rows of RowBytes bytes from Bits, stored top row first or last.
    static TRowView Over(uint8_t* Bits, std::ptrdiff_t RowBytes, int32_t Width, int32_t Height,
                         bool BottomUp) {
        if (!BottomUp || Bits == nullptr || Height <= 0)
            return TRowView{Bits, RowBytes, Width, Height};
        return TRowView{Bits + static_cast<std::ptrdiff_t>(Height - 1) * RowBytes, -RowBytes, Width,
                        Height};
    }

    // Unchecked: callers keep 0 <= Y < Height (or form the address only to step from it).
    uint8_t* Row(int64_t Y) const { return TopRow + static_cast<std::ptrdiff_t>(Y) * Stride; }
    uint8_t* At(int64_t X, int64_t Y, std::ptrdiff_t PixelBytes) const {
        return Row(Y) + static_cast<std::ptrdiff_t>(X) * PixelBytes;
    }
};

} // namespace nivora
