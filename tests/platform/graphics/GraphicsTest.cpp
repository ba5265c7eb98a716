/*
 * Checks a rounding multiply-divide helper, and a font size that follows from its height and
 * pixels per inch.
 */
#include "platform/graphics/Graphics.h"

#include <gtest/gtest.h>

using namespace nivora;

// INT32_MAX * 2 / 2 needs a 64-bit product. A zero divisor or a quotient beyond 32 bits gives -1.
TEST(GraphicsTest, MulDivRoundsHalvesAwayFromZero) {
    struct {
        int32_t A, B, C, Expected;
    } const Cases[] = {
        {8, 96, 72, 11}, {-11, 72, 96, -8},     {9, 96, 72, 12},
        {3, 1, 2, 2},    {-3, 1, 2, -2},        {3, 1, -2, -2},
        {1, 1, 0, -1},   {INT32_MAX, 2, 1, -1}, {INT32_MAX, 2, 2, INT32_MAX},
    };
    for (const auto& Case : Cases)
        EXPECT_EQ(MulDiv(Case.A, Case.B, Case.C), Case.Expected)
            << Case.A << " * " << Case.B << " / " << Case.C;
}

TEST(GraphicsTest, FontSizeAndHeightFollowEachOther) {
    TFont Font;
    EXPECT_EQ(Font.Size(), 8);
    Font.SetSize(10);
    EXPECT_EQ(Font.Height, -13);
    // Height stays -13, so the size becomes 13 * 72 / 120 = 7.8, rounded to 8.
    Font.PixelsPerInch = 120;
    EXPECT_EQ(Font.Size(), 8);
    Font.Height = 20; // a cell height gives a negative size
    EXPECT_LT(Font.Size(), 0);
}
