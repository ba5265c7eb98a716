/*
 * Draws small numbered pictures into a 16-bit target in memory and compares its rows with expected
 * values, so a wrongly chosen source pixel shows up as a wrong number. The target can lie in
 * either memory order but is read back top to bottom, which lets one expectation serve both. The
 * thumbnail test differs: its routine averages source pixels and returns a new 24-bit picture
 * instead of drawing on a target.
 */
#include "platform/graphics/Stretch.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <vector>

using namespace nivora;

namespace {

// A 16-bit picture whose pixel (X, Y) is 10 * Y + X + 1.
std::unique_ptr<TBitmap> Numbered(int32_t Width, int32_t Height) {
    auto B = std::make_unique<TBitmap>();
    B->SetPixelFormat(pf16bit);
    B->SetSize(Width, Height);
    for (int32_t Y = 0; Y < Height; ++Y)
        for (int32_t X = 0; X < Width; ++X) {
            // Values are distinct only up to a width of 10: pixel (10, 0) would repeat the 11 of
            // (0, 1).
            const auto V = static_cast<uint16_t>(10 * Y + X + 1);
            std::memcpy(B->ScanLine(Y) + 2 * X, &V, 2);
        }
    return B;
}

// Target points into Pixels, so the vector must not be resized, nor the object copied, while
// Target is in use.
struct TScreen {
    TScreen(int32_t W, int32_t H, bool BottomUp = false)
        : Width(W), Height(H), Pixels(static_cast<std::size_t>(W) * H, 0) {
        auto* Base = reinterpret_cast<uint8_t*>(Pixels.data());
        // Bottom-up memory holds the top row last, hence a negative stride: a 4 x 4 screen starts
        // 24 bytes in and steps by -8.
        Target = BottomUp ? TPixelTarget{Base + (H - 1) * W * 2, -W * 2, W, H, pf16bit}
                          : TPixelTarget{Base, W * 2, W, H, pf16bit};
    }
    // Canvas rows top to bottom, whatever the memory order.
    std::vector<std::vector<uint16_t>> Rows() const {
        std::vector<std::vector<uint16_t>> R;
        for (int32_t Y = 0; Y < Height; ++Y) {
            std::vector<uint16_t> Row(Width);
            std::memcpy(Row.data(), Target.TopRow + Y * Target.Stride, Width * 2);
            R.push_back(Row);
        }
        return R;
    }
    int32_t Width, Height;
    std::vector<uint16_t> Pixels;
    TPixelTarget Target;
};

using TRows = std::vector<std::vector<uint16_t>>;

TEST(StretchTest, EnlargesByRepeatingPixelsAndRows) {
    for (bool BottomUp : {false, true}) {
        TScreen Screen(4, 4, BottomUp);
        StretchDraw(Screen.Target, Rect(0, 0, 4, 4), Rect(0, 0, 4, 4), *Numbered(2, 2));
        EXPECT_EQ(Screen.Rows(),
                  (TRows{{1, 1, 2, 2}, {1, 1, 2, 2}, {11, 11, 12, 12}, {11, 11, 12, 12}}))
            << BottomUp;
    }
}

TEST(StretchTest, ShrinksByTakingThePixelUnderEachCentre) {
    TScreen Screen(2, 1);
    // Each target pixel stands for 3 x 3 source pixels. The centres lie at columns 1.5 and 4.5 of
    // row 1.5, so columns 1 and 4 of row 1 are taken: 12 and 15.
    StretchDraw(Screen.Target, Rect(0, 0, 2, 1), Rect(0, 0, 2, 1), *Numbered(6, 3));
    EXPECT_EQ(Screen.Rows(), (TRows{{12, 15}}));
}

TEST(StretchTest, DrawsOnlyInsideTheClipAndTheTarget) {
    TScreen Screen(4, 3);
    // 2 x 2 picture over (-2, -1)..(6, 3): each source pixel covers 4 x 2.
    StretchDraw(Screen.Target, Rect(0, 0, 3, 3), Rect(-2, -1, 6, 3), *Numbered(2, 2));
    // Columns 0 and 1 show source column 0, column 2 shows source column 1, and column 3 lies
    // outside the clip and keeps its 0.
    EXPECT_EQ(Screen.Rows(), (TRows{{1, 1, 2, 0}, {11, 11, 12, 0}, {11, 11, 12, 0}}));

    // Three draws that must change nothing: a destination right of the target, one of zero width,
    // and a picture without a size.
    TScreen Untouched(4, 3);
    StretchDraw(Untouched.Target, Rect(0, 0, 4, 3), Rect(5, 0, 9, 3), *Numbered(2, 2));
    StretchDraw(Untouched.Target, Rect(0, 0, 4, 3), Rect(0, 0, 0, 3), *Numbered(2, 2));
    StretchDraw(Untouched.Target, Rect(0, 0, 4, 3), Rect(0, 0, 4, 3), TBitmap());
    EXPECT_EQ(Untouched.Rows(), (TRows(3, std::vector<uint16_t>(4, 0))));
}

TEST(StretchTest, ConvertsAPictureOfAnotherFormat) {
    TBitmap True;
    True.SetPixelFormat(pf24bit);
    True.SetSize(2, 1);
    True.SetPixelRGB(0, 0, 0xFF0000);
    True.SetPixelRGB(1, 0, 0x0000FF);
    TScreen Screen(4, 1);
    StretchDraw(Screen.Target, Rect(0, 0, 4, 1), Rect(0, 0, 4, 1), True);
    // In 5-6-5 pixels full red is the top five bits and full blue the low five.
    EXPECT_EQ(Screen.Rows(), (TRows{{0xF800, 0xF800, 0x001F, 0x001F}}));
}

} // namespace

// A thumbnail: proportions kept within the square, each pixel the mean of the part it stands
// for (a fine pattern of black and white comes out grey), a small picture kept as it is.
TEST(FitPictureTest, ShrinksSmoothlyKeepingProportions) {
    TBitmap Stripes;
    Stripes.SetPixelFormat(pf24bit);
    Stripes.SetSize(400, 100);
    for (int32_t Y = 0; Y < 100; ++Y)
        for (int32_t X = 0; X < 400; ++X)
            Stripes.SetPixelRGB(X, Y, X % 2 == 0 ? 0xFFFFFF : 0x000000);
    TBitmap Tiny;
    Tiny.SetPixelFormat(pf16bit);
    Tiny.SetSize(1, 3);
    for (int32_t Y = 0; Y < 3; ++Y)
        Tiny.SetPixelRGB(0, Y, 0x00FF00);
    // 400 x 100 in a room of 40 gives 40 x 10, each pixel the mean of 10 x 10 with half of them
    // white: 127.5, rounded up to 0x80. The 1 x 3 picture grows threefold to fill a room of 9.
    // With no room the result is still an object, only empty.
    struct {
        const char* Name;
        const TBitmap& Source;
        int32_t Room;
        int32_t Width, Height;
        uint32_t Pixel; // at (0, 0)
    } const Cases[] = {
        {"wide stripes", Stripes, 40, 40, 10, 0x808080},
        {"a pixel wide, three high", Tiny, 9, 3, 9, 0x00FF00},
        {"no room", Stripes, 0, 0, 0, 0},
    };
    for (const auto& C : Cases) {
        SCOPED_TRACE(C.Name);
        const std::unique_ptr<TBitmap> Fitted = FitPicture(C.Source, C.Room);
        EXPECT_EQ(Fitted->PixelFormat(), pf24bit);
        EXPECT_EQ(Fitted->Width(), C.Width);
        EXPECT_EQ(Fitted->Height(), C.Height);
        // An empty result has no pixel to read; its far corner would be (-1, -1).
        if (C.Width > 0) {
            EXPECT_EQ(Fitted->PixelRGB(0, 0), C.Pixel);
            EXPECT_EQ(Fitted->PixelRGB(C.Width - 1, C.Height - 1), C.Pixel);
        }
    }
}
