/*
 * Checks the 24-bit picture that text is drawn with: its memory layout, its size limits, and the
 * operations that fill, shrink and blend it. The tests build small pictures, run one operation and
 * read pixels back through the row pointers, so layout and arithmetic are checked together.
 * FillRect takes its height before its width, while the constructor, ShrinkTo and BlendText take
 * the width first.
 */
#include "text/FastBMP.h"
#include "platform/core/Exceptions.h"

#include <gtest/gtest.h>

#include <cstdint>

using namespace nivora;

namespace {

void SetGrey(TFastBMP& B, int32_t X, int32_t Y, uint8_t G) {
    uint8_t* P = B.Rows(Y) + X * 3;
    P[0] = P[1] = P[2] = G;
}

// The bytes lie blue, green, red, whereas TColor has red lowest: 0x33, 0x66, 0x99 in memory come
// back as 0x00336699.
TColor PixelOf(const TFastBMP& B, int32_t X, int32_t Y) {
    const uint8_t* P = B.Rows(Y) + X * 3;
    return TColor{P[2]} | TColor{P[1]} << 8 | TColor{P[0]} << 16;
}

} // namespace

TEST(FastBMPTest, RowsArePaddedToFourBytesAndTopDown) {
    // Three bytes a pixel, rounded up to a multiple of four: width 5 gives 15, so 16.
    const struct {
        int32_t Width, RowSize;
    } Cases[] = {{0, 0}, {1, 4}, {2, 8}, {3, 12}, {4, 12}, {5, 16}, {100, 300}};
    for (const auto& C : Cases) {
        TFastBMP B(C.Width, 3);
        EXPECT_EQ(B.RowSize(), C.RowSize) << C.Width;
        EXPECT_EQ(B.RowSize() % 4, 0);
        if (C.Width > 0) {
            EXPECT_EQ(B.Rows(0), B.Bits());
            EXPECT_EQ(B.Rows(2), B.Bits() + 2 * C.RowSize);
        }
    }
}

TEST(FastBMPTest, SizesBeyond32BitsRaiseIntegerOverflow) {
    EXPECT_THROW(TFastBMP(INT32_MAX, 1), EIntOverflow);
    // One row of 120000 bytes still fits; 40000 of them, 4800000000 bytes, do not.
    EXPECT_THROW(TFastBMP(40000, 40000), EIntOverflow);
    TFastBMP Negative(-5, -1);
    EXPECT_EQ(Negative.Width(), 0);
    EXPECT_EQ(Negative.Height(), 0);
}

TEST(FastBMPTest, FillRectTakesColourAsRedGreenBlueAndClips) {
    TFastBMP B(4, 3);
    B.FillRect(0, 0, 0x00000000, 3, 4);
    B.FillRect(2, 1, 0x00336699, 5, 5); // height 5, width 5: runs off both edges
    EXPECT_EQ(B.Rows(1)[6], 0x33);      // blue first
    EXPECT_EQ(B.Rows(1)[8], 0x99);
    EXPECT_EQ(PixelOf(B, 3, 2), 0x00336699u);
    EXPECT_EQ(PixelOf(B, 1, 1), 0u);
    EXPECT_EQ(PixelOf(B, 2, 0), 0u);
    // Covers columns and rows -3 to 0, so a single pixel falls inside the picture.
    B.FillRect(-3, -3, 0x00FFFFFF, 4, 4);
    EXPECT_EQ(PixelOf(B, 0, 0), 0x00FFFFFFu);
    EXPECT_EQ(PixelOf(B, 1, 1), 0u);
}

TEST(FastBMPTest, ShrinkToAveragesEachBlockRoundingDown) {
    TFastBMP Big(4, 2);
    // Clears pixel (3, 1) too, the 0 of the right block, which is not set below.
    Big.FillRect(0, 0, 0, 2, 4);
    // Left block 1, 2, 2, 2: 7 / 4 = 1. Right block 255 three times and 0: 765 / 4 = 191.
    SetGrey(Big, 0, 0, 1);
    SetGrey(Big, 1, 0, 2);
    SetGrey(Big, 0, 1, 2);
    SetGrey(Big, 1, 1, 2);
    SetGrey(Big, 2, 0, 255);
    SetGrey(Big, 3, 0, 255);
    SetGrey(Big, 2, 1, 255);
    TFastBMP Small(2, 1);
    Big.ShrinkTo(Small, 2, 1, 2);
    EXPECT_EQ(PixelOf(Small, 0, 0), 0x00010101u);
    EXPECT_EQ(PixelOf(Small, 1, 0), 0x00BFBFBFu);

    // Each byte on its own.
    Big.FillRect(0, 0, 0x00FF0010, 2, 2);
    Big.ShrinkTo(Small, 2, 1, 2);
    EXPECT_EQ(PixelOf(Small, 0, 0), 0x00FF0010u);
}

TEST(FastBMPTest, ShrinkToStaysInsideBothPictures) {
    TFastBMP Big(8, 8);
    Big.FillRect(0, 0, 0x00808080, 8, 8);
    TFastBMP Small(1, 1);
    // Eight pixels at factor 4 give two blocks each way, and Small has room for one.
    Big.ShrinkTo(Small, 4, 4, 4); // asks for more than either has
    EXPECT_EQ(PixelOf(Small, 0, 0), 0x00808080u);
}

TEST(FastBMPTest, BlendTextMixesByGreyLevelDividingBy256) {
    // The two ends are exact, not products: 0xAB * 255 / 256 would give 0xAA.
    const struct {
        uint8_t Grey;
        TColor Background, Font, Expected;
    } Cases[] = {
        {255, 0x00123456, 0x00000000, 0x00123456}, // paper keeps the background
        {0, 0x00FFFFFF, 0x00ABCDEF, 0x00ABCDEF},   // full ink is the font colour exactly
        {128, 0x00FFFFFF, 0x00000000, 0x007F7F7F}, // 255 * 128 / 256 = 127
        {1, 0x00FFFFFF, 0x00000000, 0x00000000},   // 255 / 256 rounds down to 0
        {254, 0x00000000, 0x00FFFFFF, 0x00000000}, // 255 * 1 / 256 rounds down to 0
        {100, 0x000000C8, 0x00C80000, 0x0079004E}, // per byte: 200*100/256=78, 200*155/256=121
    };
    for (const auto& C : Cases) {
        TFastBMP Text(1, 1);
        SetGrey(Text, 0, 0, C.Grey);
        TFastBMP Blend(1, 1);
        // Blend holds the background going in and the mixture coming out.
        Blend.FillRect(0, 0, C.Background, 1, 1);
        Blend.BlendText(Text, 1, 1, C.Font);
        EXPECT_EQ(PixelOf(Blend, 0, 0), C.Expected) << int(C.Grey);
    }
}

TEST(FastBMPTest, BlendTextTouchesOnlyTheTextArea) {
    TFastBMP Text(3, 2);
    Text.FillRect(0, 0, 0, 2, 3);
    TFastBMP Blend(3, 2);
    Blend.FillRect(0, 0, 0x00FFFFFF, 2, 3);
    Blend.BlendText(Text, 2, 1, 0x00000000);
    EXPECT_EQ(PixelOf(Blend, 1, 0), 0u);
    EXPECT_EQ(PixelOf(Blend, 2, 0), 0x00FFFFFFu);
    EXPECT_EQ(PixelOf(Blend, 0, 1), 0x00FFFFFFu);
}
