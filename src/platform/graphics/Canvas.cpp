/*
 * Builds the default drawing calls on what a derived canvas supplies: outlines become FillRect
 * calls, and pixel areas a temporary bitmap that goes through Draw to StretchDraw.
 */
#include "platform/graphics/Canvas.h"

#include "platform/graphics/Stretch.h"

#include <cstring>

namespace nivora {

void TCanvas::Rectangle(const TRect& R) {
    if (R.Right <= R.Left || R.Bottom <= R.Top)
        return;
    FillRect(TRect{R.Left + 1, R.Top + 1, R.Right - 1, R.Bottom - 1});
    // FillRect paints with FBrush, so the pen's colour stands in only after the inside is filled.
    const TBrush Saved = FBrush;
    FBrush = TBrush{FPen.Color, bsSolid};
    FillRect(TRect{R.Left, R.Top, R.Right, R.Top + 1});
    FillRect(TRect{R.Left, R.Bottom - 1, R.Right, R.Bottom});
    // The sides skip the corner rows: a 4 by 3 rectangle has 4 + 4 + 1 + 1 edge pixels around 2
    // inside.
    FillRect(TRect{R.Left, R.Top + 1, R.Left + 1, R.Bottom - 1});
    FillRect(TRect{R.Right - 1, R.Top + 1, R.Right, R.Bottom - 1});
    FBrush = Saved;
}

void TCanvas::Draw(int32_t X, int32_t Y, const TBitmap& Graphic) {
    if (!Graphic.Empty())
        StretchDraw(TRect{X, Y, X + Graphic.Width(), Y + Graphic.Height()}, Graphic);
}

void TCanvas::ReadPixels(int32_t, int32_t, const TPixelTarget&) {}

void TCanvas::WritePixels(int32_t X, int32_t Y, const TPixelTarget& Source) {
    if (Source.TopRow == nullptr || Source.Format != pf24bit || Source.Width <= 0 ||
        Source.Height <= 0)
        return;
    TBitmap Picture;
    Picture.SetPixelFormat(pf24bit);
    Picture.SetSize(Source.Width, Source.Height);
    // Copied row by row, as the two row strides may differ; 3 bytes a pixel, so padding stays
    // behind.
    for (int32_t Row = 0; Row < Source.Height; ++Row)
        std::memcpy(Picture.ScanLine(Row), Source.TopRow + Row * Source.Stride,
                    static_cast<std::size_t>(Source.Width) * 3);
    Draw(X, Y, Picture);
}

} // namespace nivora
