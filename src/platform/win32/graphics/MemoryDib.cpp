#include "platform/win32/graphics/MemoryDib.h"

#include "platform/core/Exceptions.h"
#include "platform/win32/graphics/DibHeader.h"

namespace nivora {

TMemoryDib::TMemoryDib(int32_t Width, int32_t Height) {
    FDC = CreateCompatibleDC(nullptr);
    if (FDC == nullptr)
        throw EOutOfResources();
    if (Width <= 0 || Height <= 0)
        return;
    TDibHeader Info;
    MakeDibHeader(Info, pf24bit, Width, -Height, nullptr);
    void* Bits = nullptr;
    FBitmap = CreateDIBSection(FDC, AsBitmapInfo(Info), DIB_RGB_COLORS, &Bits, nullptr, 0);
    if (FBitmap == nullptr || Bits == nullptr) {
        if (FBitmap != nullptr)
            DeleteObject(FBitmap);
        DeleteDC(FDC);
        throw EOutOfResources();
    }
    FOld = SelectObject(FDC, FBitmap);
    FBits = static_cast<uint8_t*>(Bits);
    FWidth = Width;
    FHeight = Height;
    FStride = (std::ptrdiff_t{Width} * 3 + 3) & ~std::ptrdiff_t{3};
}

TMemoryDib::~TMemoryDib() {
    if (FBitmap != nullptr) {
        SelectObject(FDC, FOld);
        DeleteObject(FBitmap);
    }
    DeleteDC(FDC);
}

uint8_t* TMemoryDib::Bits() const {
    GdiFlush();
    return FBits;
}

} // namespace nivora
