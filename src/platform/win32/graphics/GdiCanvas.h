#pragma once

#include <windows.h>
// The canvas's own TextOut must keep its name.
#undef TextOut

#include "platform/graphics/Canvas.h"

namespace nivora {

// A canvas over a device context it does not own. Brush, pen and font become GDI objects
// for each operation only, selected in and deleted right after, so nothing is left selected
// into the context and nothing leaks.
class TGdiCanvas : public TCanvas {
public:
    explicit TGdiCanvas(HDC DC = nullptr) : FHandle(DC) {}

    HDC Handle() const { return FHandle; }
    void SetHandle(HDC DC) { FHandle = DC; }

    // The clip box of the context: the invalid part while painting.
    TRect ClipRect() const override;
    void FillRect(const TRect& R) override;
    void TextOut(int32_t X, int32_t Y, const std::string& Text) override;
    // Nearest-pixel scaling, like the portable stretch; pf1bit and pf4bit draw nothing.
    void StretchDraw(const TRect& R, const TBitmap& Graphic) override;
    void Rectangle(const TRect& R) override;
    void ReadPixels(int32_t X, int32_t Y, const TPixelTarget& Dest) override;
    void WritePixels(int32_t X, int32_t Y, const TPixelTarget& Source) override;
    // Moves the viewport origin of the context it has now.
    void SetOrigin(TPoint Value) override;

private:
    HDC FHandle;
};

} // namespace nivora
