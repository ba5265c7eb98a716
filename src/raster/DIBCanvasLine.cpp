#include "raster/DIBCanvas.h"

#include <cmath>
#include <cstdlib>

namespace nivora {

namespace {

bool Inside(int32_t X, int32_t Y, const TRect& R) {
    return R.Left <= X && X <= R.Right && R.Top <= Y && Y <= R.Bottom;
}

// Trunc(Slope * Run + 0.5 + Origin), evaluated in that order; false when the crossing
// falls outside [Low, High] (which also covers results beyond the 32-bit range).
bool Crossing(double Slope, double Run, int32_t Origin, int32_t Low, int32_t High,
              int32_t& Result) {
    double T = Slope * Run;
    T = T + 0.5;
    T = T + Origin;
    T = std::trunc(T);
    if (T < Low || T > High)
        return false;
    Result = static_cast<int32_t>(T);
    return true;
}

// Moves B onto the edge it lies beyond, along the line through A; both crossings come
// from B as it was on entry, and the row crossing, applied last, wins.
void MoveToward(int32_t& BX, int32_t& BY, int32_t AX, int32_t AY, const TRect& R) {
    const double DX = static_cast<double>(BX) - AX;
    const double DY = static_cast<double>(BY) - AY;

    bool HasColumn = false, ColumnValid = false;
    int32_t E = 0, YC = -1;
    if (BX > R.Right || BX < R.Left) {
        HasColumn = true;
        E = BX > R.Right ? R.Right : R.Left;
        if (DX == 0)
            ColumnValid = R.Top <= -1 && -1 <= R.Bottom;
        else
            ColumnValid = Crossing(DY / DX, static_cast<double>(E) - AX, AY, R.Top, R.Bottom, YC);
    }

    bool HasRow = false, RowValid = false;
    int32_t F = 0, XC = -1;
    if (BY > R.Bottom || BY < R.Top) {
        HasRow = true;
        F = BY > R.Bottom ? R.Bottom : R.Top;
        if (DY == 0)
            RowValid = R.Left <= -1 && -1 <= R.Right;
        else
            RowValid = Crossing(DX / DY, static_cast<double>(F) - AY, AX, R.Left, R.Right, XC);
    }

    if (HasColumn && ColumnValid) {
        BX = E;
        BY = YC;
    }
    if (HasRow && RowValid) {
        BX = XC;
        BY = F;
    }
}

// Steps an offset rather than a pointer, so the step past the last pixel never forms an
// address outside the buffer.
template <typename TPixel>
void Rasterise(uint8_t* Base, std::ptrdiff_t Offset, std::ptrdiff_t XStep, std::ptrdiff_t YStep,
               int64_t ADX, int64_t ADY, TPixel Color) {
    int64_t Err = 0;
    if (ADX > ADY) {
        for (int64_t I = 0; I <= ADX; ++I) {
            std::memcpy(Base + Offset, &Color, sizeof Color);
            Err += ADY;
            if (Err > ADX) {
                Err -= ADX;
                Offset += YStep;
            }
            Offset += XStep;
        }
    } else {
        for (int64_t I = 0; I <= ADY; ++I) {
            std::memcpy(Base + Offset, &Color, sizeof Color);
            Err += ADX;
            if (Err > 0) {
                Err -= ADY;
                Offset += XStep;
            }
            Offset += YStep;
        }
    }
}

} // namespace

bool TDIBCanvas::ClipLine(int32_t& X1, int32_t& Y1, int32_t& X2, int32_t& Y2, const TRect& R) {
    const bool Inside1 = Inside(X1, Y1, R);
    const bool Inside2 = Inside(X2, Y2, R);
    if (Inside1 && Inside2)
        return true;
    if (!Inside1 && !Inside2 &&
        ((X1 < R.Left && X2 < R.Left) || (X1 > R.Right && X2 > R.Right) ||
         (Y1 < R.Top && Y2 < R.Top) || (Y1 > R.Bottom && Y2 > R.Bottom)))
        return false;
    if (!(!Inside1 && Inside2))
        MoveToward(X2, Y2, X1, Y1, R);
    if (!(Inside1 && !Inside2))
        MoveToward(X1, Y1, X2, Y2, R);
    return Inside(X1, Y1, R) && Inside(X2, Y2, R);
}

namespace {

// Both ends inside the rows from TopRow, Stride bytes apart, Y counted in those rows. The
// row view comes apart into two registers here: as a struct it would be passed in memory.
[[gnu::noinline]] void DrawLineIn(uint8_t* TopRow, std::ptrdiff_t Stride, std::ptrdiff_t Size,
                                  int32_t X1, int32_t Y1, int32_t X2, int32_t Y2, uint16_t Color) {
    const std::ptrdiff_t Start =
        static_cast<std::ptrdiff_t>(Y1) * Stride + static_cast<std::ptrdiff_t>(X1) * Size;
    const int64_t DX = int64_t{X2} - X1;
    const int64_t DY = int64_t{Y2} - Y1;
    const std::ptrdiff_t XStep = DX > 0 ? Size : -Size;
    const std::ptrdiff_t YStep = DY > 0 ? Stride : -Stride;
    if (Size == 1)
        Rasterise<uint8_t>(TopRow, Start, XStep, YStep, std::llabs(DX), std::llabs(DY),
                           static_cast<uint8_t>(Color));
    else
        Rasterise<uint16_t>(TopRow, Start, XStep, YStep, std::llabs(DX), std::llabs(DY), Color);
}

} // namespace

void TDIBCanvas::DrawLine(int32_t X1, int32_t Y1, int32_t X2, int32_t Y2, uint16_t Color) {
    DrawLineIn(FBits, RowLength(), PixelBytes(), X1, Y1, X2, Y2, Color);
}

void TDIBCanvas::LineTo(int32_t X, int32_t Y) {
    int32_t X1 = FPenPos.X, Y1 = FPenPos.Y, X2 = X, Y2 = Y;
    if (ClipLine(X1, Y1, X2, Y2, BoundsRect())) {
        const TRowView View = Rows();
        DrawLineIn(View.TopRow, View.Stride, PixelBytes(), X1, Y1, X2, Y2, PenColor());
    }
    FPenPos = TPoint{X, Y};
}

} // namespace nivora
