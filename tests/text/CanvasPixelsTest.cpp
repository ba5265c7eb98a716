#include "platform/graphics/MemoryBuffer.h"
#include "text/FastBMP.h"

#include <gtest/gtest.h>

#include <vector>

using namespace nivora;

namespace {

// A 16-bit canvas, as a surface's, and a 24-bit picture, as the engine's.
class CanvasPixelsTest : public testing::Test {
protected:
    static constexpr int32_t W = 8, H = 6;
    CanvasPixelsTest()
        : Words(W * H, 0x001F), // blue
          Canvas(TPixelTarget{reinterpret_cast<uint8_t*>(Words.data()), W * 2, W, H, pf16bit}) {
        Words[2 * W + 3] = 0xF800; // red at (3, 2)
    }
    static TColor At(const TFastBMP& B, int32_t X, int32_t Y) {
        const uint8_t* P = B.Rows(Y) + X * 3;
        return TColor{P[2]} | TColor{P[1]} << 8 | TColor{P[0]} << 16;
    }

    std::vector<uint16_t> Words;
    TMemoryCanvas Canvas;
};

} // namespace

TEST_F(CanvasPixelsTest, ReadPixelsConvertsAndLeavesWhatLiesOutsideAlone) {
    TFastBMP Picture(3, 3);
    Picture.FillRect(0, 0, 0x00123456, 3, 3);
    Canvas.ReadPixels(6, 1, Picture.Area(3, 3)); // the right column lies outside
    EXPECT_EQ(At(Picture, 0, 0), 0x00FF0000u);
    EXPECT_EQ(At(Picture, 1, 2), 0x00FF0000u);
    EXPECT_EQ(At(Picture, 2, 0), 0x00123456u);

    Canvas.SetOrigin(TPoint{-2, -1}); // canvas (5, 3) is pixel (3, 2)
    Canvas.ReadPixels(5, 3, Picture.Area(1, 1));
    EXPECT_EQ(At(Picture, 0, 0), 0x000000FFu);
}

TEST_F(CanvasPixelsTest, WrittenPixelsLandWhereTheOriginSays) {
    TFastBMP Picture(2, 1);
    Picture.FillRect(0, 0, 0x0000FF00, 1, 2); // green
    Canvas.SetOrigin(TPoint{1, 1});
    Canvas.WritePixels(6, 0, Picture.Area(2, 1)); // one pixel runs off the right
    EXPECT_EQ(Words[1 * W + 7], 0x07E0);
    EXPECT_EQ(Words[1 * W + 6], 0x001F);
    EXPECT_EQ(Canvas.ClipRect(), (TRect{-1, -1, W - 1, H - 1}));
}
