#pragma once

#include "platform/core/Rect.h"

#include <cstdint>
#include <limits>

namespace nivora {

// The clip rules of a Width x Height canvas, as a small value: the canvas draws by it, and
// code that draws into the canvas's rows directly keeps a copy at hand rather than a rule of
// its own. A point (PutPixel) must lie inside the bounds read half-open, so the last column
// and row are left alone. A line (LineTo) is cut by ClipLine to Bounds with its edges
// inclusive; one inside them needs no cutting. Boxes (edges inclusive, Left <= Right,
// Top <= Bottom) answer for all their points at once.
struct TCanvasClip {
    int32_t Width = 0;
    int32_t Height = 0;

    bool PointsVisible(int64_t Left, int64_t Top, int64_t Right, int64_t Bottom) const {
        return Left >= 0 && Top >= 0 && Right < int64_t{Width} - 1 && Bottom < int64_t{Height} - 1;
    }
    bool PointVisible(int32_t X, int32_t Y) const {
        // One unsigned comparison an axis: a negative coordinate turns huge.
        return static_cast<uint32_t>(X) < PointLimit(Width) &&
               static_cast<uint32_t>(Y) < PointLimit(Height);
    }
    bool LinesInside(int64_t Left, int64_t Top, int64_t Right, int64_t Bottom) const {
        return Left >= 0 && Top >= 0 && Right < Width && Bottom < Height;
    }
    // Columns (rows) a point may take: all but the last.
    static uint32_t PointLimit(int32_t Size) {
        return Size > 0 ? static_cast<uint32_t>(Size - 1) : 0;
    }

    // (0, 0, Width - 1, Height - 1): right and bottom name the last column and row. Saturates
    // instead of wrapping for a width or height of INT32_MIN.
    TRect Bounds() const {
        auto last = [](int32_t N) { return N == std::numeric_limits<int32_t>::min() ? N : N - 1; };
        return TRect{0, 0, last(Width), last(Height)};
    }
};

} // namespace nivora
