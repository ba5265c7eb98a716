#pragma once

#include "platform/core/Rect.h"
#include "platform/graphics/Bitmap.h"
#include "platform/win32/graphics/MemoryDib.h"

#include <windows.h>

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace nivora {

// A 32-bit copy of a 15- or 16-bit frame for a screen of 32 bits per pixel. The system
// widens such a frame in every copy to the window, slowly; this does the same widening with
// tables read off the system's own conversion, so the screen shows the same colours, and
// hands the system a frame it only has to copy.
class TScreenCopy {
public:
    TScreenCopy() = default;
    ~TScreenCopy() { Free(); }
    TScreenCopy(const TScreenCopy&) = delete;
    TScreenCopy& operator=(const TScreenCopy&) = delete;

    // Ready afterwards only for a 15- or 16-bit Format on a 32-bit screen whose conversion
    // goes channel by channel.
    void Build(HWND Window, TPixelFormat Format, int32_t Width, int32_t Height);
    void Free();
    bool Ready() const { return FBits != nullptr; }
    // Converts the frame (top-down rows of the built size) and copies it to Target at
    // (0, 0). False, doing nothing, when not ready for a frame of that size.
    bool Present(HDC Target, const uint16_t* Frame, int32_t Width, int32_t Height);
    // The same for Rects only (within the frame), each a copy of its own.
    bool PresentRects(HDC Target, const uint16_t* Frame, int32_t Width, int32_t Height,
                      const std::vector<TRect>& Rects);

private:
    bool ReadConversion(TPixelFormat Format);
    // Whether the tables are a plain widening: each channel shifted up, its top bits
    // repeated below when Repeat.
    bool TablesWiden(bool Repeat) const;
    // Pixels First to First + Count of the frame.
    void WidenRows(const uint16_t* Frame, std::size_t First, std::size_t Count) const;

    TMemoryDib FSection;
    uint32_t* FBits = nullptr;
    int FRedShift = 11;
    uint32_t FGreenMask = 63;
    int FGreenBits = 6;
    // The tables are a plain widening, which goes eight pixels at a time.
    bool FWiden = false;
    bool FRepeat = false;
    std::array<uint32_t, 32> FRed{};
    std::array<uint32_t, 64> FGreen{};
    std::array<uint32_t, 32> FBlue{};
};

} // namespace nivora
