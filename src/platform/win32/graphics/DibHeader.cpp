#include "platform/win32/graphics/DibHeader.h"

#include <cstring>

namespace nivora {

namespace {

void SetMasks(TDibHeader& Info, DWORD Red, DWORD Green, DWORD Blue) {
    Info.Header.biBitCount = 16;
    Info.Header.biCompression = BI_BITFIELDS;
    const DWORD Masks[3] = {Red, Green, Blue};
    std::memcpy(Info.Colors, Masks, sizeof Masks);
}

} // namespace

bool MakeDibHeader(TDibHeader& Info, TPixelFormat Format, int32_t Width, int32_t Height,
                   const TPaletteEntries* Colors) {
    std::memset(&Info, 0, sizeof Info);
    BITMAPINFOHEADER& H = Info.Header;
    H.biSize = sizeof(BITMAPINFOHEADER);
    H.biWidth = Width;
    H.biHeight = Height;
    H.biPlanes = 1;
    H.biCompression = BI_RGB;
    switch (Format) {
    case pf8bit:
        H.biBitCount = 8;
        if (Colors != nullptr)
            for (std::size_t I = 0; I < Colors->size(); ++I)
                Info.Colors[I] =
                    RGBQUAD{(*Colors)[I].Blue, (*Colors)[I].Green, (*Colors)[I].Red, 0};
        return true;
    case pf15bit:
        SetMasks(Info, 0x7C00, 0x03E0, 0x001F);
        return true;
    case pf16bit:
        SetMasks(Info, 0xF800, 0x07E0, 0x001F);
        return true;
    case pf24bit:
        H.biBitCount = 24;
        return true;
    case pfDevice:
    case pf32bit:
        H.biBitCount = 32;
        return true;
    case pf1bit:
    case pf4bit:
        break;
    }
    return false;
}

} // namespace nivora
