#pragma once

#include <cstdint>

namespace nivora {

struct TPoint {
    int32_t X = 0;
    int32_t Y = 0;
    friend bool operator==(const TPoint&, const TPoint&) = default;
};

struct TRect {
    int32_t Left = 0;
    int32_t Top = 0;
    int32_t Right = 0;
    int32_t Bottom = 0;
    friend bool operator==(const TRect&, const TRect&) = default;
};

inline TRect Rect(int32_t Left, int32_t Top, int32_t Right, int32_t Bottom) {
    return TRect{Left, Top, Right, Bottom};
}

// Half-open rules, as the OS's own rectangle helpers: right and bottom lie outside.
bool PtInRect(const TRect& R, TPoint P);
bool IsRectEmpty(const TRect& R);
// Empty results come back as all zeros, with false.
bool IntersectRect(TRect& Dest, const TRect& R1, const TRect& R2);
void OffsetRect(TRect& R, int32_t DX, int32_t DY);

} // namespace nivora
