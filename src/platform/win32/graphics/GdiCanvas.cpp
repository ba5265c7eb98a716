#include "platform/win32/graphics/GdiCanvas.h"

#include "platform/graphics/Stretch.h"
#include "platform/win32/core/WideText.h"
#include "platform/win32/graphics/DibHeader.h"
#include "platform/win32/graphics/GdiFont.h"
#include "platform/win32/graphics/MemoryDib.h"

#include <cstring>

namespace nivora {

namespace {

// An object selected into a context for one operation; the old one goes back, ours is
// deleted (stock objects are left alone).
class TSelection {
public:
    TSelection(HDC DC, HGDIOBJ Object, bool Owned)
        : FDC(DC), FObject(Object), FOwned(Owned), FOld(SelectObject(DC, Object)) {}
    ~TSelection() {
        SelectObject(FDC, FOld);
        if (FOwned)
            DeleteObject(FObject);
    }
    TSelection(const TSelection&) = delete;
    TSelection& operator=(const TSelection&) = delete;

private:
    HDC FDC;
    HGDIOBJ FObject;
    bool FOwned;
    HGDIOBJ FOld;
};

TSelection SelectBrush(HDC DC, const TBrush& Brush) {
    if (Brush.Style == bsClear)
        return TSelection(DC, GetStockObject(NULL_BRUSH), false);
    return TSelection(DC, CreateSolidBrush(Brush.Color), true);
}

// Our bitmaps already are DIBs, rows bottom-up and padded to 4 bytes; only the header is
// missing.
bool MakeDibHeader(const TBitmap& Bitmap, TDibHeader& Info) {
    if (!MakeDibHeader(Info, Bitmap.PixelFormat(), Bitmap.Width(), Bitmap.Height(),
                       Bitmap.HasPalette() ? &Bitmap.Palette() : nullptr))
        return false;
    Info.Header.biSizeImage = static_cast<DWORD>(Bitmap.ImageSize());
    if (Bitmap.PixelFormat() == pf8bit)
        Info.Header.biClrUsed = 256;
    return true;
}

} // namespace

TRect TGdiCanvas::ClipRect() const {
    RECT R{};
    if (FHandle == nullptr || GetClipBox(FHandle, &R) == ERROR)
        return TRect{};
    return TRect{R.left, R.top, R.right, R.bottom};
}

void TGdiCanvas::FillRect(const TRect& R) {
    if (FHandle == nullptr || Brush().Style == bsClear)
        return;
    const RECT Area{R.Left, R.Top, R.Right, R.Bottom};
    HBRUSH Solid = CreateSolidBrush(Brush().Color);
    ::FillRect(FHandle, &Area, Solid);
    DeleteObject(Solid);
}

void TGdiCanvas::TextOut(int32_t X, int32_t Y, const std::string& Text) {
    if (FHandle == nullptr)
        return;
    TSelection Font(FHandle, CreateGdiFont(this->Font()), true);
    const int OldMode = SetBkMode(FHandle, Brush().Style == bsClear ? TRANSPARENT : OPAQUE);
    const COLORREF OldBack = SetBkColor(FHandle, Brush().Color);
    const COLORREF OldText = SetTextColor(FHandle, this->Font().Color);
    const std::wstring Wide = Widen(Text);
    TextOutW(FHandle, X, Y, Wide.data(), static_cast<int>(Wide.size()));
    SetTextColor(FHandle, OldText);
    SetBkColor(FHandle, OldBack);
    SetBkMode(FHandle, OldMode);
}

void TGdiCanvas::StretchDraw(const TRect& R, const TBitmap& Graphic) {
    if (FHandle == nullptr || Graphic.Empty())
        return;
    TDibHeader Info;
    if (!MakeDibHeader(Graphic, Info))
        return;
    const int OldMode = SetStretchBltMode(FHandle, COLORONCOLOR);
    StretchDIBits(FHandle, R.Left, R.Top, R.Right - R.Left, R.Bottom - R.Top, 0, 0, Graphic.Width(),
                  Graphic.Height(), Graphic.Bits(), reinterpret_cast<const BITMAPINFO*>(&Info),
                  DIB_RGB_COLORS, SRCCOPY);
    SetStretchBltMode(FHandle, OldMode);
}

void TGdiCanvas::Rectangle(const TRect& R) {
    if (FHandle == nullptr)
        return;
    TSelection Pen(FHandle, CreatePen(PS_SOLID, 1, this->Pen().Color), true);
    TSelection Fill = SelectBrush(FHandle, Brush());
    ::Rectangle(FHandle, R.Left, R.Top, R.Right, R.Bottom);
}

void TGdiCanvas::ReadPixels(int32_t X, int32_t Y, const TPixelTarget& Dest) {
    if (FHandle == nullptr || Dest.TopRow == nullptr || Dest.Format != pf24bit || Dest.Width <= 0 ||
        Dest.Height <= 0)
        return;
    TMemoryDib Copy(Dest.Width, Dest.Height);
    if (!BitBlt(Copy.DC(), 0, 0, Dest.Width, Dest.Height, FHandle, X, Y, SRCCOPY))
        return;
    const uint8_t* Bits = Copy.Bits();
    for (int32_t Row = 0; Row < Dest.Height; ++Row)
        std::memcpy(Dest.TopRow + Row * Dest.Stride, Bits + Row * Copy.Stride(),
                    static_cast<std::size_t>(Dest.Width) * 3);
}

void TGdiCanvas::WritePixels(int32_t X, int32_t Y, const TPixelTarget& Source) {
    if (FHandle == nullptr || Source.TopRow == nullptr || Source.Format != pf24bit ||
        Source.Width <= 0 || Source.Height <= 0)
        return;
    // The rows go through a section of their own: a DIB's rows must be packed to its width.
    TMemoryDib Copy(Source.Width, Source.Height);
    uint8_t* Bits = Copy.Bits();
    for (int32_t Row = 0; Row < Source.Height; ++Row)
        std::memcpy(Bits + Row * Copy.Stride(), Source.TopRow + Row * Source.Stride,
                    static_cast<std::size_t>(Source.Width) * 3);
    BitBlt(FHandle, X, Y, Source.Width, Source.Height, Copy.DC(), 0, 0, SRCCOPY);
}

void TGdiCanvas::SetOrigin(TPoint Value) {
    TCanvas::SetOrigin(Value);
    if (FHandle != nullptr)
        SetViewportOrgEx(FHandle, Value.X, Value.Y, nullptr);
}

} // namespace nivora
