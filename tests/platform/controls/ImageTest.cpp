/*
 * Checks how an image control sizes itself to its picture, where it places the picture and which
 * pixels it draws. The fixture puts the control on a 40 x 30 parent and gives it a small
 * two-coloured picture. Painting goes into an array prefilled with a background colour, which
 * tells untouched pixels from drawn ones. The array is made at the control's current size, so
 * bounds must be set before painting.
 */
#include "platform/controls/Image.h"
#include "platform/graphics/MemoryBuffer.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <vector>

using namespace nivora;

namespace {

constexpr uint32_t Red = 0xFF0000;
constexpr uint32_t Blue = 0x0000FF;
constexpr uint32_t Background = 0x123456;

// A 4 x 2 picture: left half red, right half blue.
std::unique_ptr<TBitmap> Picture() {
    auto B = std::make_unique<TBitmap>();
    B->SetPixelFormat(pf24bit);
    B->SetSize(4, 2);
    for (int32_t Y = 0; Y < 2; ++Y)
        for (int32_t X = 0; X < 4; ++X)
            B->SetPixelRGB(X, Y, X < 2 ? Red : Blue);
    return B;
}

class ImageTest : public testing::Test {
protected:
    void SetUp() override {
        Parent.SetBounds(0, 0, 40, 30);
        Image.SetParent(&Parent);
        // The temporary bitmap dies at the end of this statement, so later paints work only if the
        // control does not depend on the pointer.
        Image.SetPicture(Picture().get());
    }
    // The image painted into memory of its own size, as 0x00RRGGBB.
    std::vector<uint32_t> Painted() {
        const int32_t W = Image.Width();
        const int32_t H = Image.Height();
        std::vector<uint32_t> Pixels(static_cast<std::size_t>(W * H), Background);
        // One uint32_t per pixel, so a row takes W * 4 bytes and has no padding.
        TMemoryCanvas Canvas(
            TPixelTarget{reinterpret_cast<uint8_t*>(Pixels.data()), W * 4, W, H, pf32bit});
        Image.PaintWith(Canvas);
        return Pixels;
    }
    uint32_t At(const std::vector<uint32_t>& Pixels, int32_t X, int32_t Y) {
        // Uses the control's present width, so pixels painted before a resize must not be read
        // after it.
        return Pixels[static_cast<std::size_t>(Y * Image.Width() + X)];
    }

    TScoped<TControl> Parent{nullptr};
    TScoped<TImage> Image{nullptr};
};

} // namespace

TEST_F(ImageTest, AutoSizeTakesThePicturesSizeAndAlignmentTheParentsWidth) {
    // The picture is already set, but without auto-size the control keeps its initial width.
    EXPECT_EQ(Image.Width(), 105);
    Image.SetAutoSize(true);
    EXPECT_EQ(Image.BoundsRect(), (TRect{0, 0, 4, 2}));
    Image.SetAlign(alTop);
    // The alignment dictates the width of 40, and auto-size still decides the height.
    EXPECT_EQ(Image.BoundsRect(), (TRect{0, 0, 40, 2}));
    const auto Taller = Picture();
    Taller->SetHeight(6);
    Image.SetPicture(Taller.get());
    EXPECT_EQ(Image.BoundsRect(), (TRect{0, 0, 40, 6}));
    // An empty picture leaves the size alone.
    Image.SetPicture(nullptr);
    EXPECT_EQ(Image.BoundsRect(), (TRect{0, 0, 40, 6}));
}

TEST_F(ImageTest, DrawsUnscaledCentredOrStretched) {
    Image.SetBounds(0, 0, 8, 4);
    auto Pixels = Painted();
    EXPECT_EQ(At(Pixels, 0, 0), Red);
    EXPECT_EQ(At(Pixels, 3, 1), Blue);
    EXPECT_EQ(At(Pixels, 4, 0), Background);
    EXPECT_EQ(At(Pixels, 0, 2), Background);

    Image.SetCenter(true);
    // (8 - 4) / 2 = 2 from the left and (4 - 2) / 2 = 1 from the top.
    EXPECT_EQ(Image.DestRect(), (TRect{2, 1, 6, 3}));
    Pixels = Painted();
    EXPECT_EQ(At(Pixels, 1, 1), Background);
    EXPECT_EQ(At(Pixels, 2, 1), Red);
    EXPECT_EQ(At(Pixels, 5, 2), Blue);
    EXPECT_EQ(At(Pixels, 6, 2), Background);

    // Centring is still on, but stretching wins: 4 x 2 fills 8 x 4, so red ends at column 3.
    Image.SetStretch(true);
    Pixels = Painted();
    EXPECT_EQ(At(Pixels, 0, 0), Red);
    EXPECT_EQ(At(Pixels, 3, 3), Red);
    EXPECT_EQ(At(Pixels, 4, 0), Blue);
    EXPECT_EQ(At(Pixels, 7, 3), Blue);
}

TEST_F(ImageTest, APictureLargerThanTheControlIsCentredOnIt) {
    Image.SetBounds(0, 0, 2, 2);
    Image.SetCenter(true);
    // (2 - 4) / 2 = -1: the control's column 0 shows the picture's column 1, the last red one, and
    // column 1 the first blue one.
    EXPECT_EQ(Image.DestRect(), (TRect{-1, 0, 3, 2}));
    const auto Pixels = Painted();
    EXPECT_EQ(At(Pixels, 0, 0), Red);
    EXPECT_EQ(At(Pixels, 1, 0), Blue);
}

TEST_F(ImageTest, AnEmptyPictureDrawsNothing) {
    Image.SetPicture(nullptr);
    Image.SetBounds(0, 0, 3, 3);
    for (const uint32_t Pixel : Painted())
        EXPECT_EQ(Pixel, Background);
}

TEST_F(ImageTest, ClicksComeFromTheMouse) {
    int Clicks = 0;
    Image.OnClick = [&](TObject*) { ++Clicks; };
    Image.MouseDown(mbLeft, 0, 1, 1);
    Image.MouseUp(mbLeft, 0, 1, 1);
    EXPECT_EQ(Clicks, 1);
}
