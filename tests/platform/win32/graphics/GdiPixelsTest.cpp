#include "platform/win32/graphics/GdiCanvas.h"

#include "platform/controls/SystemColors.h"
#include "platform/graphics/GlyphCanvas.h"
#include "platform/graphics/Stretch.h"
#include "platform/win32/graphics/MemoryDib.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

using namespace nivora;

namespace {

// 24-bit rows of Width pixels, packed to 4 bytes, as the engine's pictures are.
struct TRows {
    int32_t Width, Height;
    std::ptrdiff_t Stride;
    std::vector<uint8_t> Bytes;
    TRows(int32_t W, int32_t H)
        : Width(W), Height(H), Stride((W * 3 + 3) & ~3), Bytes(Stride * H, 0) {}
    TPixelTarget Target() { return TPixelTarget{Bytes.data(), Stride, Width, Height, pf24bit}; }
    uint8_t* At(int32_t X, int32_t Y) { return Bytes.data() + Y * Stride + X * 3; }
};

class GdiPixelsTest : public testing::Test {
protected:
    GdiPixelsTest() : Dib(16, 12) {
        std::memset(Dib.Bits(), 0, Dib.Stride() * Dib.Height());
        Canvas.SetHandle(Dib.DC());
    }
    // Blue, green, red at (X, Y) of the section.
    const uint8_t* Pixel(int32_t X, int32_t Y) { return Dib.Bits() + Y * Dib.Stride() + X * 3; }

    TMemoryDib Dib;
    TGdiCanvas Canvas;
};

} // namespace

TEST_F(GdiPixelsTest, WrittenPixelsReadBackAndLandWhereTheOriginSays) {
    TRows Source(3, 2); // 9 bytes a row, packed to 12: the canvas must repack
    for (std::size_t I = 0; I < Source.Bytes.size(); ++I)
        Source.Bytes[I] = static_cast<uint8_t>(I + 1);
    Canvas.WritePixels(5, 4, Source.Target());
    EXPECT_EQ(Pixel(5, 4)[0], 1);
    EXPECT_EQ(Pixel(7, 5)[2], Source.At(2, 1)[2]);
    EXPECT_EQ(Pixel(4, 4)[0], 0);

    TRows Back(3, 2);
    Canvas.ReadPixels(5, 4, Back.Target());
    for (int32_t Y = 0; Y < 2; ++Y)
        EXPECT_EQ(std::memcmp(Back.At(0, Y), Source.At(0, Y), 9), 0) << Y;

    Canvas.SetOrigin(TPoint{-5, -4}); // (5, 4) of the device is now (10, 8) of the canvas
    TRows Moved(1, 1);
    Canvas.ReadPixels(10, 8, Moved.Target());
    EXPECT_EQ(Moved.At(0, 0)[0], 1);
    Canvas.WritePixels(10, 9, Moved.Target());
    EXPECT_EQ(Pixel(5, 5)[0], 1);
    Canvas.SetOrigin(TPoint{});
    EXPECT_EQ(Canvas.ClipRect(), (TRect{0, 0, 16, 12}));
}

TEST(GdiGlyphCanvasTest, DrawsBlackOnWhiteWithoutTheSystemsSmoothing) {
    auto Glyphs = CreateGlyphCanvas();
    TFont Font;
    Font.Name = "Arial";
    Font.Height = -40;
    Glyphs->SetFont(Font);
    const int32_t H = Glyphs->TextHeight("X");
    const int32_t W = Glyphs->TextWidth("W");
    ASSERT_GT(H, 40);
    ASSERT_GT(W, 10);
    EXPECT_EQ(Glyphs->TextWidth("WW"), 2 * W);
    Glyphs->SetSize(W, H);
    Glyphs->TextOut(0, 0, "W");
    const TPixelTarget P = Glyphs->Pixels();
    ASSERT_NE(P.TopRow, nullptr);
    int Black = 0, Other = 0;
    for (int32_t Y = 0; Y < P.Height; ++Y)
        for (int32_t X = 0; X < P.Width * 3; ++X) {
            const uint8_t B = P.TopRow[Y * P.Stride + X];
            Black += B == 0;
            Other += B != 0 && B != 255;
        }
    EXPECT_GT(Black, 0);
    EXPECT_EQ(Other, 0);
}

TEST(SystemColorsTest, SystemColoursAreTheSystemsAndOthersKeepTheirBytes) {
    EXPECT_EQ(ColorToRGB(clBtnFace), GetSysColor(COLOR_BTNFACE));
    EXPECT_EQ(ColorToRGB(clWindowText), GetSysColor(COLOR_WINDOWTEXT));
    EXPECT_EQ(ColorToRGB(0x00123456), 0x00123456u);
    EXPECT_FALSE(IsSystemColor(0x00123456));
}
