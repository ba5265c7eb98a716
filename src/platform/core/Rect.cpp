#include "platform/core/Rect.h"

#include <algorithm>

namespace nivora {

bool PtInRect(const TRect& R, TPoint P) {
    return P.X >= R.Left && P.X < R.Right && P.Y >= R.Top && P.Y < R.Bottom;
}

bool IsRectEmpty(const TRect& R) {
    return R.Left >= R.Right || R.Top >= R.Bottom;
}

bool IntersectRect(TRect& Dest, const TRect& R1, const TRect& R2) {
    const TRect R{std::max(R1.Left, R2.Left), std::max(R1.Top, R2.Top),
                  std::min(R1.Right, R2.Right), std::min(R1.Bottom, R2.Bottom)};
    if (IsRectEmpty(R)) {
        Dest = TRect{};
        return false;
    }
    Dest = R;
    return true;
}

void OffsetRect(TRect& R, int32_t DX, int32_t DY) {
    // Wraps like the OS call instead of overflowing.
    auto add = [](int32_t a, int32_t b) {
        return static_cast<int32_t>(static_cast<uint32_t>(a) + static_cast<uint32_t>(b));
    };
    R.Left = add(R.Left, DX);
    R.Right = add(R.Right, DX);
    R.Top = add(R.Top, DY);
    R.Bottom = add(R.Bottom, DY);
}

} // namespace nivora
