#pragma once

#include "platform/Bitmap.h"
#include "platform/Graphics.h"
#include "platform/Rect.h"

#include <string>

namespace nivora {

// A drawing surface with brush, pen and font: a device context on Windows, memory in tests.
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
    virtual void FillRect(const TRect& R) = 0;
    virtual void TextOut(int32_t X, int32_t Y, const std::string& Text) = 0;
    // Graphic scaled to fill R.
    virtual void StretchDraw(const TRect& R, const TBitmap& Graphic) = 0;

private:
    TBrush FBrush;
    TPen FPen;
    TFont FFont;
};

} // namespace nivora
