#include "platform/Control.h"
#include "platform/OffscreenBuffer.h"
#include "platform/win32/GdiCanvas.h"

#include <windows.h>

#include <cstring>
#include <vector>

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
    TCanvas* Canvas() override { return FBufferDC != nullptr ? &FCanvas : nullptr; }
    void Present(int32_t Width, int32_t Height) override;
    void SelectPalette(void* PaletteHandle) override;

private:
    void FillHeader(BITMAPINFOHEADER& Header, TPixelFormat Format, int32_t Width, int32_t Height,
                    int32_t ImageSize);

    TControl& FControl;
    HDC FBufferDC = nullptr;
    HBITMAP FBufferBitmap = nullptr;
    HGDIOBJ FOldBitmap = nullptr;
    HPALETTE FOldPalette = nullptr;
    TGdiCanvas FCanvas;
};

// Header, three masks or a 256-entry colour table: 40 + 1 024 bytes.
constexpr std::size_t HeaderBlock = sizeof(BITMAPINFOHEADER) + 256 * sizeof(RGBQUAD);

void TDibSectionBuffer::FillHeader(BITMAPINFOHEADER& Header, TPixelFormat Format, int32_t Width,
                                   int32_t Height, int32_t ImageSize) {
    Header.biSize = sizeof(BITMAPINFOHEADER);
    Header.biWidth = Width;
    Header.biHeight = -Height; // top-down rows, as the pixel canvas addresses them
    Header.biPlanes = 1;
    Header.biBitCount = Format == pf8bit ? 8 : 16;
    Header.biCompression = Format == pf8bit ? BI_RGB : BI_BITFIELDS;
    Header.biSizeImage = static_cast<DWORD>(ImageSize);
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
    Header.biClrUsed = 0;
    Header.biClrImportant = 0;
}

void* TDibSectionBuffer::Build(TPixelFormat Format, int32_t Width, int32_t Height,
                               int32_t ImageSize, const TPaletteEntries* Colors) {
    Free();
    std::vector<uint8_t> Info(HeaderBlock, 0);
    auto& Header = *reinterpret_cast<BITMAPINFOHEADER*>(Info.data());
    FillHeader(Header, Format, Width, Height, ImageSize);
    if (Format != pf8bit) {
        const DWORD Masks[3] = {Format == pf15bit ? 0x7C00u : 0xF800u,
                                Format == pf15bit ? 0x03E0u : 0x07E0u, 0x001Fu};
        std::memcpy(Info.data() + sizeof(BITMAPINFOHEADER), Masks, sizeof Masks);
    } else if (Colors != nullptr) {
        auto* Table = reinterpret_cast<RGBQUAD*>(Info.data() + sizeof(BITMAPINFOHEADER));
        for (std::size_t I = 0; I < Colors->size(); ++I)
            Table[I] = RGBQUAD{(*Colors)[I].Blue, (*Colors)[I].Green, (*Colors)[I].Red, 0};
    }

    HDC Screen = GetDC(nullptr);
    FBufferDC = CreateCompatibleDC(Screen);
    ReleaseDC(nullptr, Screen);
    void* Bits = nullptr;
    if (FBufferDC != nullptr && Width > 0 && Height > 0)
        FBufferBitmap = CreateDIBSection(FBufferDC, reinterpret_cast<BITMAPINFO*>(Info.data()),
                                         DIB_RGB_COLORS, &Bits, nullptr, 0);
    if (FBufferBitmap == nullptr || Bits == nullptr) {
        // No memory, or a zero size: nothing to draw through.
        Free();
        return nullptr;
    }
    FOldBitmap = SelectObject(FBufferDC, FBufferBitmap);
    FCanvas.SetHandle(FBufferDC);
    return Bits;
}

void TDibSectionBuffer::Free() {
    // The palette's owner may delete it once no device context holds it.
    if (FBufferDC != nullptr && FOldPalette != nullptr)
        ::SelectPalette(FBufferDC, FOldPalette, FALSE);
    FOldPalette = nullptr;
    if (FBufferDC != nullptr && FOldBitmap != nullptr)
        SelectObject(FBufferDC, FOldBitmap);
    if (FBufferBitmap != nullptr)
        DeleteObject(FBufferBitmap);
    if (FBufferDC != nullptr)
        DeleteDC(FBufferDC);
    FBufferDC = nullptr;
    FBufferBitmap = nullptr;
    FOldBitmap = nullptr;
    FCanvas.SetHandle(nullptr);
}

void TDibSectionBuffer::Present(int32_t Width, int32_t Height) {
    HWND Window = static_cast<HWND>(FControl.Handle());
    if (FBufferDC == nullptr || Window == nullptr)
        return;
    HDC WindowDC = GetDC(Window);
    BitBlt(WindowDC, 0, 0, Width, Height, FBufferDC, 0, 0, SRCCOPY);
    ReleaseDC(Window, WindowDC);
}

void TDibSectionBuffer::SelectPalette(void* PaletteHandle) {
    auto Palette = static_cast<HPALETTE>(PaletteHandle);
    if (Palette == nullptr)
        return;
    if (FBufferDC != nullptr) {
        HPALETTE Old = ::SelectPalette(FBufferDC, Palette, FALSE);
        if (FOldPalette == nullptr)
            FOldPalette = Old;
        RealizePalette(FBufferDC);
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
