#pragma once

#include "platform/win32/graphics/DibHeader.h"

#include <windows.h>

#include <cstddef>
#include <cstdint>

namespace nivora {

// A DIB section selected into a memory device context of its own, the two made and freed
// together: for drawing with GDI into pixels that are then read or written directly.
class TMemoryDib {
public:
    TMemoryDib() = default;
    // A 24-bit top-down section. Raises EOutOfResources when the system cannot make it; a
    // size of 0 makes a context without pixels.
    TMemoryDib(int32_t Width, int32_t Height);
    ~TMemoryDib() { Free(); }
    TMemoryDib(const TMemoryDib&) = delete;
    TMemoryDib& operator=(const TMemoryDib&) = delete;

    // The section Info describes, in place of what was held. False, holding nothing, when
    // the system cannot make it (no memory, a size of 0, a format a DIB cannot show).
    bool Build(TDibHeader& Info);
    void Free();

    // nullptr while nothing is held.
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
