// The saver's frame over two monitors of different heights: on each the whole scene, stretched
// to that monitor alone, the primary's below its credit line, black where no monitor is, and
// snow over all of it.
#include "platform/core/Random.h"
#include "platform/graphics/MemoryBuffer.h"
#include "scene/MonitorLayout.h"
#include "scene/PinnedFrame.h"
#include "scene/SaverScene.h"
#include "sprites/SpriteSurface.h"
#include "sprites/StormSprite.h"
#include "sprites/StretchedPicture.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace nivora {
namespace {

constexpr uint16_t Snow = TSaverScene::SnowColor;

TEST(MonitorSceneTest, EachMonitorShowsTheWholeSceneAndTheGapIsBlack) {
    const uint32_t SavedSeed = RandSeed();
    SetRandSeed(0);
    // A primary of 100 x 60 with a taller one of 80 x 80 right of it; the desktop's lower left
    // corner belongs to neither.
    const TMonitorLayout Layout(
        TRect{0, 0, 180, 80},
        {TMonitor{TRect{0, 0, 100, 60}, true}, TMonitor{TRect{100, 0, 180, 80}, false}}, 14);
    const auto Picture = pinnedframe::MakePicture();
    TScoped<TSpriteSurface> Surface{nullptr};
    TSaverScene Scene{nullptr, Surface};
    TSaverScene::SetUpSurface(Surface);
    Surface.SetBuffer(std::make_unique<TMemoryBuffer>());
    const TRect Bounds = Layout.Surface();
    Surface.SetBounds(Bounds.Left, Bounds.Top, Bounds.Right - Bounds.Left,
                      Bounds.Bottom - Bounds.Top);
    Surface.BeforeSpriteRender = [&Scene](TObject*, TCanvas* Canvas, TDIBCanvas* Dib) {
        Scene.DrawBackdrop(*Canvas, *Dib);
    };
    Scene.SetPicture(*Picture);
    Scene.SetBackdropAreas(Layout.SceneAreas(Surface.BoundsRect()));
    Scene.Storm().SetParticles(Layout.SnowCount(40, 99999));
    Scene.StartStorm(Layout.Width(), Layout.Height());

    struct TRegion {
        const char* What;
        TRect Where; // on the surface
        std::vector<uint16_t> Shown;
    };
    const TRegion Regions[] = {
        {"primary, below the credit line", {0, 14, 100, 60}, StretchedPicture(100, 46, *Picture)},
        {"the taller one", {100, 0, 180, 80}, StretchedPicture(80, 80, *Picture)},
        {"no monitor", {0, 60, 100, 80}, std::vector<uint16_t>(100 * 20, 0)},
    };
    const TDIBCanvas& Canvas = Surface.DIBCanvas();
    // The first frame stretches, the later ones copy what it stretched.
    for (int Frame = 1; Frame <= 3; ++Frame) {
        Surface.RenderFrame();
        ASSERT_EQ(Canvas.Width(), 180);
        ASSERT_EQ(Canvas.Height(), 80);
        for (const TRegion& Region : Regions) {
            const TRect& R = Region.Where;
            const int32_t W = R.Right - R.Left;
            int32_t SnowPixels = 0;
            for (int32_t Y = R.Top; Y < R.Bottom; ++Y)
                for (int32_t X = R.Left; X < R.Right; ++X) {
                    const uint16_t P = Canvas.Pixels(X, Y);
                    if (P == Snow)
                        ++SnowPixels;
                    else
                        ASSERT_EQ(P, Region.Shown[(Y - R.Top) * W + X - R.Left])
                            << Region.What << " at " << X << "," << Y << " in frame " << Frame;
                }
            EXPECT_GT(SnowPixels, 0) << Region.What << " in frame " << Frame;
        }
    }
    SetRandSeed(SavedSeed);
}

// A display change while the storm runs: the old storm goes, a new one covers the new desktop.
TEST(MonitorSceneTest, RestartedStormCoversTheNewDesktop) {
    TScoped<TSpriteSurface> Surface{nullptr};
    TSaverScene Scene{nullptr, Surface};
    TSaverScene::SetUpSurface(Surface);
    Surface.SetBuffer(std::make_unique<TMemoryBuffer>());
    Surface.SetBounds(0, 0, 64, 48);
    Scene.Storm().SetParticles(10);
    for (const bool FrameBetween : {false, true}) {
        Scene.StartStorm(64, 48);
        if (FrameBetween)
            Surface.RenderFrame();
        Scene.Storm().SetParticles(25);
        Scene.RestartStorm(128, 48);
        Surface.RenderFrame();
        ASSERT_EQ(Scene.SnowEngine().SpriteCount(), 1) << FrameBetween;
        const auto* Storm = dynamic_cast<const TStormSprite*>(Scene.SnowEngine().Sprites(0));
        ASSERT_NE(Storm, nullptr);
        EXPECT_EQ(Storm->StormWidth(), 128) << FrameBetween;
        EXPECT_EQ(Storm->ParticleCount(), 25) << FrameBetween;
        Scene.SnowEngine().Clear();
        Surface.RenderFrame();
        Scene.Storm().SetParticles(10);
    }
}

} // namespace
} // namespace nivora
