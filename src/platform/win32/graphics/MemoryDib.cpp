#include "platform/win32/graphics/MemoryDib.h"

#include "platform/core/Exceptions.h"

#include <cstdlib>

namespace nivora {

TMemoryDib::TMemoryDib(int32_t Width, int32_t Height) {
    if (Width <= 0 || Height <= 0) {
        // Enough to select a font into and measure text.
        FDC = CreateCompatibleDC(nullptr);
        if (FDC == nullptr)
            throw EOutOfResources();
        return;
    }
    TDibHeader Info;
    MakeDibHeader(Info, pf24bit, Width, -Height, nullptr);
    if (!Build(Info))
        throw EOutOfResources();
}

bool TMemoryDib::Build(TDibHeader& Info) {
    Free();
    FDC = CreateCompatibleDC(nullptr);
    void* Bits = nullptr;
    if (FDC != nullptr && Info.Header.biWidth > 0 && Info.Header.biHeight != 0)
        FBitmap = CreateDIBSection(FDC, AsBitmapInfo(Info), DIB_RGB_COLORS, &Bits, nullptr, 0);
    if (FBitmap != nullptr && Bits != nullptr)
        FOld = SelectObject(FDC, FBitmap);
    if (FOld == nullptr) {
        Free();
        return false;
    }
    FBits = static_cast<uint8_t*>(Bits);
    FWidth = Info.Header.biWidth;
    FHeight = std::abs(Info.Header.biHeight);
    FStride = (std::ptrdiff_t{FWidth} * Info.Header.biBitCount + 31) / 32 * 4;
    return true;
}

void TMemoryDib::Free() {
    if (FOld != nullptr)
        SelectObject(FDC, FOld);
    if (FBitmap != nullptr)
        DeleteObject(FBitmap);
    if (FDC != nullptr)
        DeleteDC(FDC);
    FDC = nullptr;
    FBitmap = nullptr;
    FOld = nullptr;
    FBits = nullptr;
    FWidth = 0;
    FHeight = 0;
    FStride = 0;
}

uint8_t* TMemoryDib::Bits() const {
    GdiFlush();
    return FBits;
}

} // namespace nivora
