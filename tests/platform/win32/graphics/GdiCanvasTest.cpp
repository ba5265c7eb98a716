#include "platform/win32/graphics/GdiCanvas.h"

#include "platform/win32/WindowTestSupport.h"

#include "platform/controls/Form.h"

#include <gtest/gtest.h>

#include <cstdlib>

using namespace nivora;

namespace {

// A canvas over a 32-bit top-down DIB section whose pixels the test reads directly.
class GdiCanvasTest : public testing::Test {
protected:
    static constexpr int W = 64;
    static constexpr int H = 32;

    void SetUp() override {
        BITMAPINFO Info{};
        Info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
        Info.bmiHeader.biWidth = W;
        Info.bmiHeader.biHeight = -H;
        Info.bmiHeader.biPlanes = 1;
        Info.bmiHeader.biBitCount = 32;
        Info.bmiHeader.biCompression = BI_RGB;
        DC = CreateCompatibleDC(nullptr);
        Section = CreateDIBSection(DC, &Info, DIB_RGB_COLORS, reinterpret_cast<void**>(&Bits),
                                   nullptr, 0);
        ASSERT_NE(Section, nullptr);
        Old = SelectObject(DC, Section);
        Canvas.SetHandle(DC);
    }
    void TearDown() override {
        SelectObject(DC, Old);
        DeleteObject(Section);
        DeleteDC(DC);
    }
    // As 0x00BBGGRR, like the colours handed to the canvas.
    TColor Pixel(int X, int Y) const {
        GdiFlush();
        const uint32_t RGB = Bits[Y * W + X] & 0xFFFFFF;
        return ((RGB & 0xFF) << 16) | (RGB & 0xFF00) | (RGB >> 16);
    }
    static bool Near(TColor A, TColor B) {
        for (int Shift = 0; Shift < 24; Shift += 8)
            if (std::abs(int((A >> Shift) & 0xFF) - int((B >> Shift) & 0xFF)) > 8)
                return false;
        return true;
    }

    HDC DC = nullptr;
    HBITMAP Section = nullptr;
    HGDIOBJ Old = nullptr;
    uint32_t* Bits = nullptr;
    TGdiCanvas Canvas;
};

} // namespace

TEST_F(GdiCanvasTest, ClipRectIsTheWholeBitmap) {
    EXPECT_EQ(Canvas.ClipRect(), (TRect{0, 0, W, H}));
}

TEST_F(GdiCanvasTest, FillRectUsesTheBrushAndAClearBrushFillsNothing) {
    Canvas.Brush() = TBrush{0x00336699, bsSolid};
    Canvas.FillRect(TRect{2, 3, 6, 8});
    EXPECT_EQ(Pixel(2, 3), 0x00336699u);
    EXPECT_EQ(Pixel(5, 7), 0x00336699u);
    EXPECT_EQ(Pixel(6, 7), 0u); // half-open
    EXPECT_EQ(Pixel(5, 8), 0u);
    Canvas.Brush().Style = bsClear;
    Canvas.Brush().Color = clWhite;
    Canvas.FillRect(TRect{0, 0, W, H});
    EXPECT_EQ(Pixel(0, 0), 0u);
}

TEST_F(GdiCanvasTest, RectangleHasAPenOutlineAndABrushInside) {
    Canvas.Pen().Color = 0x000000FF;
    Canvas.Brush() = TBrush{0x0000FF00, bsSolid};
    Canvas.Rectangle(TRect{1, 1, 11, 6});
    EXPECT_EQ(Pixel(1, 1), 0x000000FFu);
    EXPECT_EQ(Pixel(10, 5), 0x000000FFu);
    EXPECT_EQ(Pixel(5, 3), 0x0000FF00u);
    EXPECT_EQ(Pixel(11, 3), 0u);
    Canvas.Brush().Style = bsClear;
    Canvas.Rectangle(TRect{20, 1, 30, 11});
    EXPECT_EQ(Pixel(20, 5), 0x000000FFu);
    EXPECT_EQ(Pixel(25, 5), 0u);
}

TEST_F(GdiCanvasTest, TextIsOpaqueOnASolidBrushAndTransparentOnAClearOne) {
    Canvas.Font().Color = clWhite;
    Canvas.Font().SetSize(10);
    Canvas.Brush() = TBrush{0x00FF0000, bsSolid};
    Canvas.TextOut(0, 0, "H");
    EXPECT_EQ(Pixel(0, 0), 0x00FF0000u); // the text's box
    Canvas.Brush().Style = bsClear;
    Canvas.TextOut(32, 0, "H");
    EXPECT_EQ(Pixel(32, 0), 0u);
    bool Ink = false;
    for (int Y = 0; Y < H; ++Y)
        for (int X = 32; X < W; ++X)
            Ink = Ink || Pixel(X, Y) == clWhite;
    EXPECT_TRUE(Ink);
}

TEST_F(GdiCanvasTest, StretchDrawShowsEveryPixelFormat) {
    // Four quadrants, stretched 2x2 -> 8x8; the top-left must land at the top.
    const uint32_t Colours[4] = {0xFF0000, 0x00FF00, 0x0000FF, 0xFFFFFF}; // 0x00RRGGBB
    for (const TPixelFormat Format : {pf8bit, pf15bit, pf16bit, pf24bit, pf32bit}) {
        TBitmap Bitmap;
        Bitmap.SetPixelFormat(Format);
        Bitmap.SetSize(2, 2);
        if (Format == pf8bit) {
            TPaletteEntries Palette{};
            for (int I = 0; I < 4; ++I)
                Palette[I] = {uint8_t(Colours[I] >> 16), uint8_t(Colours[I] >> 8),
                              uint8_t(Colours[I]), 0};
            Bitmap.SetPalette(Palette);
        }
        for (int I = 0; I < 4; ++I)
            Bitmap.SetPixelRGB(I % 2, I / 2, Colours[I]);
        Canvas.StretchDraw(TRect{8, 4, 16, 12}, Bitmap);
        for (int I = 0; I < 4; ++I) {
            const uint32_t C = Colours[I];
            const TColor Expected = ((C & 0xFF) << 16) | (C & 0xFF00) | (C >> 16);
            const int X = 8 + (I % 2) * 4 + 1, Y = 4 + (I / 2) * 4 + 1;
            EXPECT_TRUE(Near(Pixel(X, Y), Expected)) << "format " << int(Format) << " quadrant "
                                                     << I << " got " << std::hex << Pixel(X, Y);
            EXPECT_TRUE(Near(Pixel(X + 2, Y + 2), Expected));
        }
        EXPECT_EQ(Pixel(7, 4), 0u) << "format " << int(Format);
        EXPECT_EQ(Pixel(16, 11), 0u);
    }
}

TEST_F(GdiCanvasTest, DrawPlacesTheBitmapUnscaled) {
    TBitmap Bitmap;
    Bitmap.SetPixelFormat(pf24bit);
    Bitmap.SetSize(3, 2);
    Bitmap.SetPixelRGB(2, 1, 0x0000FF);
    Canvas.Draw(10, 10, Bitmap);
    EXPECT_EQ(Pixel(12, 11), 0x00FF0000u);
    EXPECT_EQ(Pixel(13, 11), 0u);
}

TEST_F(GdiCanvasTest, ManyPaintsLeaveNoGdiObjectsBehind) {
    const DWORD Before = GetGuiResources(GetCurrentProcess(), GR_GDIOBJECTS);
    if (Before == 0)
        GTEST_SKIP() << "the system does not count GDI objects";
    TBitmap Bitmap;
    Bitmap.SetPixelFormat(pf16bit);
    Bitmap.SetSize(4, 4);
    for (int I = 0; I < 500; ++I) {
        Canvas.Brush().Style = I % 2 == 0 ? bsSolid : bsClear;
        Canvas.FillRect(TRect{0, 0, 4, 4});
        Canvas.Rectangle(TRect{0, 0, 9, 9});
        Canvas.TextOut(0, 0, "x");
        Canvas.StretchDraw(TRect{0, 0, 8, 8}, Bitmap);
    }
    EXPECT_LE(GetGuiResources(GetCurrentProcess(), GR_GDIOBJECTS), Before + 2);
}
