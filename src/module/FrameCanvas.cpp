#include "module/FrameCanvas.h"

#include "platform/controls/SystemColors.h"

#include <algorithm>
#include <cstring>

namespace nivora {

namespace {

// A colour as the 16-bit bitmaps store it, by their own rounding.
uint16_t Pixel16(TColor Color) {
    const TColor C = ColorToRGB(Color);
    TBitmap One;
    One.SetPixelFormat(pf16bit);
    One.SetSize(1, 1);
    One.SetPixelRGB(0, 0, ((C & 0xFFu) << 16) | (C & 0xFF00u) | ((C >> 16) & 0xFFu));
    uint16_t Word;
    std::memcpy(&Word, One.ScanLine(0), 2);
    return Word;
}

} // namespace

void TFrameCanvas::FillRect(const TRect& R) {
    TMemoryCanvas::FillRect(R);
    if (Brush().Style != bsSolid || FPixels.Format != pf16bit || FPixels.TopRow == nullptr)
        return;
    const int32_t Left = std::max(R.Left + Origin().X, 0);
    const int32_t Top = std::max(R.Top + Origin().Y, 0);
    const int32_t Right = std::min(R.Right + Origin().X, FPixels.Width);
    const int32_t Bottom = std::min(R.Bottom + Origin().Y, FPixels.Height);
    if (Left >= Right || Top >= Bottom)
        return;
    const uint16_t Word = Pixel16(Brush().Color);
    for (int32_t Y = Top; Y < Bottom; ++Y) {
        uint8_t* Row = FPixels.TopRow + Y * FPixels.Stride;
        for (int32_t X = Left; X < Right; ++X)
            std::memcpy(Row + 2 * X, &Word, 2);
    }
}

void TFrameCanvas::TextOut(int32_t X, int32_t Y, const std::string& Text) {
    TMemoryCanvas::TextOut(X, Y, Text);
    FEngine.DrawSmoothText(*this, X, Y, taLeftJustify, Text);
}

} // namespace nivora
