#include "platform/controls/Control.h"
#include "platform/graphics/GraphicsHalf.h"
#include "platform/win32/graphics/DibHeader.h"
#include "platform/win32/graphics/GdiCanvas.h"
#include "platform/win32/graphics/MemoryDib.h"
#include "platform/win32/graphics/ScreenCopy.h"

#include <windows.h>

namespace nivora {

namespace {

// A DIB section with its own memory device context and a canvas over it, rebuilt by the
// surface on a size change only; a frame reaches the window in one BitBlt.
class TDibSectionBuffer : public IOffscreenBuffer {
public:
    explicit TDibSectionBuffer(TControl& Control) : FControl(Control) {}
    ~TDibSectionBuffer() override { Free(); }

    void* Build(TPixelFormat Format, int32_t Width, int32_t Height, int32_t ImageSize,
                const TPaletteEntries* Colors) override;
    void Free() override;
    TCanvas* Canvas() override { return FSection.DC() != nullptr ? &FCanvas : nullptr; }
    void Present(int32_t Width, int32_t Height) override;
    void PresentRects(int32_t Width, int32_t Height, const std::vector<TRect>& Rects) override;
    // A copy costs about as much as a thousand pixels copied with a whole frame (Wine 8
    // in Xvfb, where a clip region of many rectangles costs more than the copies).
    std::size_t MostPresentRects() const override { return FPixels / 1024; }
    void SelectPalette(void* PaletteHandle) override;

private:
    void SetResolution(BITMAPINFOHEADER& Header);

    TControl& FControl;
    TMemoryDib FSection;
    HPALETTE FOldPalette = nullptr;
    TGdiCanvas FCanvas;
    const uint16_t* FWords = nullptr;
    std::size_t FPixels = 0;
    TScreenCopy FScreenCopy;
};

void TDibSectionBuffer::SetResolution(BITMAPINFOHEADER& Header) {
    // The display's resolution in pixels per metre, from the window's own device context.
    HWND Window = static_cast<HWND>(FControl.Handle());
    HDC WindowDC = GetDC(Window);
    const int HorzSize = GetDeviceCaps(WindowDC, HORZSIZE);
    const int VertSize = GetDeviceCaps(WindowDC, VERTSIZE);
    if (HorzSize > 0)
        Header.biXPelsPerMeter = 1000 * GetDeviceCaps(WindowDC, HORZRES) / HorzSize;
    if (VertSize > 0)
        Header.biYPelsPerMeter = 1000 * GetDeviceCaps(WindowDC, VERTRES) / VertSize;
    ReleaseDC(Window, WindowDC);
}

void* TDibSectionBuffer::Build(TPixelFormat Format, int32_t Width, int32_t Height,
                               int32_t ImageSize, const TPaletteEntries* Colors) {
    Free();
    // Top-down rows, as the pixel canvas addresses them.
    TDibHeader Info;
    MakeDibHeader(Info, Format, Width, -Height, Format == pf8bit ? Colors : nullptr);
    Info.Header.biSizeImage = static_cast<DWORD>(ImageSize);
    SetResolution(Info.Header);

    // No memory, or a zero size: nothing to draw through.
    if (!FSection.Build(Info))
        return nullptr;
    uint8_t* Bits = FSection.Bits();
    FCanvas.SetHandle(FSection.DC());
    FWords = reinterpret_cast<const uint16_t*>(Bits);
    FPixels = static_cast<std::size_t>(Width) * static_cast<std::size_t>(Height);
    FScreenCopy.Build(static_cast<HWND>(FControl.Handle()), Format, Width, Height);
    return Bits;
}

void TDibSectionBuffer::Free() {
    FScreenCopy.Free();
    FWords = nullptr;
    // The palette's owner may delete it once no device context holds it.
    if (FSection.DC() != nullptr && FOldPalette != nullptr)
        ::SelectPalette(FSection.DC(), FOldPalette, FALSE);
    FOldPalette = nullptr;
    FSection.Free();
    FCanvas.SetHandle(nullptr);
}

void TDibSectionBuffer::Present(int32_t Width, int32_t Height) {
    HWND Window = static_cast<HWND>(FControl.Handle());
    if (FSection.DC() == nullptr || Window == nullptr)
        return;
    HDC WindowDC = GetDC(Window);
    if (!FScreenCopy.Present(WindowDC, FWords, Width, Height))
        BitBlt(WindowDC, 0, 0, Width, Height, FSection.DC(), 0, 0, SRCCOPY);
    ReleaseDC(Window, WindowDC);
}

void TDibSectionBuffer::PresentRects(int32_t Width, int32_t Height,
                                     const std::vector<TRect>& Rects) {
    HWND Window = static_cast<HWND>(FControl.Handle());
    if (FSection.DC() == nullptr || Window == nullptr || Rects.empty())
        return;
    HDC WindowDC = GetDC(Window);
    if (!FScreenCopy.PresentRects(WindowDC, FWords, Width, Height, Rects))
        for (const TRect& R : Rects)
            BitBlt(WindowDC, R.Left, R.Top, R.Right - R.Left, R.Bottom - R.Top, FSection.DC(),
                   R.Left, R.Top, SRCCOPY);
    ReleaseDC(Window, WindowDC);
}

void TDibSectionBuffer::SelectPalette(void* PaletteHandle) {
    auto Palette = static_cast<HPALETTE>(PaletteHandle);
    if (Palette == nullptr)
        return;
    if (HDC BufferDC = FSection.DC(); BufferDC != nullptr) {
        HPALETTE Old = ::SelectPalette(BufferDC, Palette, FALSE);
        if (FOldPalette == nullptr)
            FOldPalette = Old;
        RealizePalette(BufferDC);
    }
    HWND Window = static_cast<HWND>(FControl.Handle());
    if (Window == nullptr)
        return;
    HDC WindowDC = GetDC(Window);
    ::SelectPalette(WindowDC, Palette, FALSE);
    RealizePalette(WindowDC);
    ReleaseDC(Window, WindowDC);
}

} // namespace

std::unique_ptr<IOffscreenBuffer> CreateOffscreenBuffer(TControl& Control) {
    return std::make_unique<TDibSectionBuffer>(Control);
}

} // namespace nivora
