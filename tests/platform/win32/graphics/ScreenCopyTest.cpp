// A frame widened to 32 bits by our own tables must show the colours the system's own copy
// to the screen would have shown, pixel for pixel.
#include "platform/win32/graphics/ScreenCopy.h"
#include "platform/win32/graphics/DibHeader.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <cstring>
#include <vector>

namespace nivora {
namespace {

// A top-down section of Format with its own device context.
struct TTestSection {
    TTestSection(TPixelFormat Format, int32_t Width, int32_t Height) {
        TDibHeader Info;
        MakeDibHeader(Info, Format, Width, -Height, nullptr);
        DC = CreateCompatibleDC(nullptr);
        Bitmap = CreateDIBSection(DC, AsBitmapInfo(Info), DIB_RGB_COLORS, &Bits, nullptr, 0);
        Old = SelectObject(DC, Bitmap);
    }
    ~TTestSection() {
        SelectObject(DC, Old);
        DeleteObject(Bitmap);
        DeleteDC(DC);
    }
    HDC DC = nullptr;
    HBITMAP Bitmap = nullptr;
    HGDIOBJ Old = nullptr;
    void* Bits = nullptr;
};

TEST(ScreenCopyTest, EveryColourComesOutAsTheSystemsOwnCopyMakesIt) {
    HDC Screen = GetDC(nullptr);
    const int ScreenBits = GetDeviceCaps(Screen, BITSPIXEL);
    ReleaseDC(nullptr, Screen);
    if (ScreenBits != 32)
        GTEST_SKIP() << "the screen has " << ScreenBits << " bits per pixel";
    // All 65536 words: every colour of both layouts, and 15-bit words with the top bit set.
    constexpr int32_t Width = 256, Height = 256;
    for (TPixelFormat Format : {pf16bit, pf15bit}) {
        TTestSection Frame(Format, Width, Height);
        ASSERT_NE(Frame.Bits, nullptr);
        auto* Words = static_cast<uint16_t*>(Frame.Bits);
        for (uint32_t I = 0; I < Width * Height; ++I)
            Words[I] = static_cast<uint16_t>(I);
        TTestSection Ours(pf32bit, Width, Height), Systems(pf32bit, Width, Height);

        TScreenCopy Copy;
        Copy.Build(GetDesktopWindow(), Format, Width, Height);
        ASSERT_TRUE(Copy.Ready()) << "format " << Format;
        EXPECT_FALSE(Copy.Present(Ours.DC, Words, Width + 4, Height)) << "another size";
        ASSERT_TRUE(Copy.Present(Ours.DC, Words, Width, Height));
        BitBlt(Systems.DC, 0, 0, Width, Height, Frame.DC, 0, 0, SRCCOPY);
        GdiFlush();
        const auto* A = static_cast<const uint32_t*>(Ours.Bits);
        const auto* B = static_cast<const uint32_t*>(Systems.Bits);
        for (uint32_t I = 0; I < Width * Height; ++I)
            ASSERT_EQ(A[I] & 0xFFFFFFu, B[I] & 0xFFFFFFu) << "word " << I << ", format " << Format;
    }
}

TEST(ScreenCopyTest, EightBitFramesAreLeftToTheSystem) {
    TScreenCopy Copy;
    Copy.Build(GetDesktopWindow(), pf8bit, 64, 64);
    EXPECT_FALSE(Copy.Ready());
}

} // namespace
} // namespace nivora
