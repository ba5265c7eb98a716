#pragma once

#include <windows.h>

#include <cstddef>
#include <cstdint>

namespace nivora {

// A 24-bit top-down DIB section selected into a memory device context of its own, for
// drawing with GDI into pixels that are then read directly. Raises EOutOfResources when
// the system cannot make it; a size of 0 makes a context without pixels.
class TMemoryDib {
public:
    TMemoryDib(int32_t Width, int32_t Height);
    ~TMemoryDib();
    TMemoryDib(const TMemoryDib&) = delete;
    TMemoryDib& operator=(const TMemoryDib&) = delete;

    HDC DC() const { return FDC; }
    int32_t Width() const { return FWidth; }
    int32_t Height() const { return FHeight; }
    std::ptrdiff_t Stride() const { return FStride; }
    // Finishes GDI's drawing first; nullptr without pixels.
    uint8_t* Bits() const;

private:
    HDC FDC = nullptr;
    HBITMAP FBitmap = nullptr;
    HGDIOBJ FOld = nullptr;
    uint8_t* FBits = nullptr;
    int32_t FWidth = 0;
    int32_t FHeight = 0;
    std::ptrdiff_t FStride = 0;
};

} // namespace nivora
