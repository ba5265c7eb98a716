// The saver's frame without a window: the saver's scene on a surface of memory, the picture
// stretched behind the default number of snow flakes.
#include "platform/core/Random.h"
#include "platform/graphics/MemoryBuffer.h"
#include "platform/graphics/Stretch.h"
#include "raster/CanvasTestSupport.h"
#include "scene/PinnedFrame.h"
#include "scene/SaverScene.h"
#include "sprites/SpriteSurface.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <vector>

namespace nivora {
namespace {

constexpr uint16_t Snow = TSaverScene::SnowColor;

using pinnedframe::MakePicture;

class HeadlessFrameTest : public ::testing::Test {
protected:
    HeadlessFrameTest() : SavedSeed(RandSeed()) {
        SetRandSeed(0); // as at process start
        TSaverScene::SetUpSurface(Surface);
        Surface.SetBuffer(std::make_unique<TMemoryBuffer>());
        // The saver window's surface: the desktop less the credit line's 14 rows.
        Surface.SetBounds(0, 0, 1366, 754);
        Surface.BeforeSpriteRender = [this](TObject*, TCanvas* Canvas, TDIBCanvas* Dib) {
            Scene.DrawBackdrop(*Canvas, *Dib);
        };
        Scene.SetPicture(*Picture);
        Scene.StartStorm(1366, 768);
    }
    ~HeadlessFrameTest() override { SetRandSeed(SavedSeed); }

    uint32_t SavedSeed;
    std::unique_ptr<TBitmap> Picture = MakePicture();
    TScoped<TSpriteSurface> Surface{nullptr};
    TSaverScene Scene{nullptr, Surface};
};

TEST_F(HeadlessFrameTest, SnowFallsOverTheStretchedScene) {
    // The scene alone, stretched the same way, to tell snow from background.
    std::vector<uint16_t> Background(1364 * 754);
    StretchDraw(
        TPixelTarget{reinterpret_cast<uint8_t*>(Background.data()), 1364 * 2, 1364, 754, pf16bit},
        Rect(0, 0, 1364, 754), Rect(0, 0, 1364, 754), *Picture);

    auto& Memory = static_cast<TMemoryBuffer&>(Surface.Buffer());
    const TDIBCanvas& Canvas = Surface.DIBCanvas();
    uint64_t PreviousHash = 0;
    for (int Frame = 1; Frame <= 10; ++Frame) {
        Surface.RenderFrame();
        ASSERT_EQ(Memory.PresentCount(), Frame);
        ASSERT_EQ(Canvas.Width(), 1364);
        int32_t SnowPixels = 0;
        for (int32_t Y = 0; Y < 754; ++Y)
            for (int32_t X = 0; X < 1364; ++X) {
                const uint16_t P = Canvas.Pixels(X, Y);
                if (P == Snow)
                    ++SnowPixels;
                else
                    ASSERT_EQ(P, Background[Y * 1364 + X]) << X << "," << Y;
            }
        // Flakes of 1 to 6 pixels, some off the 1364 x 754 part of the 1366 x 768 storm.
        EXPECT_GT(SnowPixels, SnowCountSetting.DefaultNumber());
        EXPECT_LT(SnowPixels, SnowCountSetting.DefaultNumber() * 6);
        const uint64_t Hash = canvastest::CanvasHash(Canvas);
        EXPECT_NE(Hash, PreviousHash) << "the snow did not move in frame " << Frame;
        PreviousHash = Hash;
    }
}

TEST_F(HeadlessFrameTest, SameSeedGivesTheSameFrames) {
    for (int Frame = 0; Frame < pinnedframe::Frames; ++Frame)
        Surface.RenderFrame();
    const TDIBCanvas& Canvas = Surface.DIBCanvas();
    EXPECT_EQ(canvastest::CanvasHash(Canvas), pinnedframe::Hash);
}

} // namespace
} // namespace nivora
