#pragma once

#include "platform/core/Rect.h"
#include "platform/graphics/Bitmap.h"
#include "platform/graphics/Graphics.h"

#include <string>

namespace nivora {

struct TPixelTarget;

// A drawing surface with brush, pen and font: a device context on Windows, memory in tests.
// Rectangles are half-open: right and bottom lie outside.
class TCanvas {
public:
    TCanvas() = default;
    TCanvas(const TCanvas&) = delete;
    TCanvas& operator=(const TCanvas&) = delete;
    virtual ~TCanvas() = default;

    TBrush& Brush() { return FBrush; }
    TPen& Pen() { return FPen; }
    TFont& Font() { return FFont; }

    virtual TRect ClipRect() const = 0;
    // Fills R with the brush; a clear brush fills nothing.
    virtual void FillRect(const TRect& R) = 0;
    // Text in the font's colour on the brush's colour, or on what is there with a clear brush.
    virtual void TextOut(int32_t X, int32_t Y, const std::string& Text) = 0;
    // Graphic scaled to fill R.
    virtual void StretchDraw(const TRect& R, const TBitmap& Graphic) = 0;
    // A one-pixel outline of R in the pen's colour, filled inside with the brush. Drawn here
    // through FillRect, for canvases that have nothing better.
    virtual void Rectangle(const TRect& R);
    // Graphic unscaled with its top-left pixel at (X, Y).
    virtual void Draw(int32_t X, int32_t Y, const TBitmap& Graphic);

    // Copies Dest.Width x Dest.Height pixels from (X, Y) into Dest, a pf24bit area. Pixels
    // the canvas cannot give (outside it, or all of them on a canvas that cannot be read)
    // are left as they are; so they are here.
    virtual void ReadPixels(int32_t X, int32_t Y, const TPixelTarget& Dest);
    // Copies Source, a pf24bit area, with its top-left pixel at (X, Y); drawn here through
    // Draw.
    virtual void WritePixels(int32_t X, int32_t Y, const TPixelTarget& Source);

    // Where the canvas's (0, 0) lies on the device it draws on. A control moves it to let
    // its parent paint into the control's canvas what lies beneath the control.
    TPoint Origin() const { return FOrigin; }
    virtual void SetOrigin(TPoint Value) { FOrigin = Value; }

private:
    TBrush FBrush;
    TPen FPen;
    TFont FFont;
    TPoint FOrigin;
};

} // namespace nivora
