// A storm at a scale runs as at scale 1 on its own area, and every pixel it plots there shows
// as a block of Scale x Scale pixels at Scale times its place, from the storm's position: cut
// only by the canvas's own rules (a flake's by PutPixel's, a streak's by LineTo's).
#include "../raster/CanvasTestSupport.h"
#include "platform/core/Random.h"
#include "sprites/StormSprite.h"
#include "sprites/StormSpriteFactory.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace nivora {
namespace {

using canvastest::BufferCanvas;
using canvastest::NonZeroPixels;

// Storm area and the scale-1 canvas around it, wide enough that nothing of it is cut there:
// the storm sits Margin columns in.
constexpr int32_t AreaW = 60, AreaH = 40, PlainW = 68, PlainH = 52, Margin = 2;

TEST(StormScaleTest, EachPixelOfTheScaleOneRunShowsAsABlockAtScaleTimesItsPlace) {
    struct TCase {
        TStormType Type;
        TBitDepth Depth;
        int32_t Scale;
        int32_t OriginX;
        // The scaled canvas; smaller than Scale times the plain one cuts the blocks.
        int32_t CanvasW, CanvasH;
    };
    const TCase Cases[] = {
        {stSnow, bd16, 2, 0, 2 * PlainW, 2 * PlainH},
        {stSnow, bd8, 3, 0, 3 * PlainW, 3 * PlainH},
        {stSnow, bd16, 4, 9, 4 * PlainW + 12, 4 * PlainH},
        {stSnow, bd16, 2, -5, 2 * PlainW - 24, 2 * PlainH - 33},
        {stRain, bd16, 2, 0, 2 * PlainW, 2 * PlainH},
        {stRain, bd8, 3, 7, 3 * PlainW + 8, 3 * PlainH},
        {stRain, bd16, 2, -5, 2 * PlainW - 24, 2 * PlainH - 33},
    };
    for (const TCase& C : Cases) {
        SCOPED_TRACE(testing::Message()
                     << "type " << int{C.Type} << " scale " << C.Scale << " origin " << C.OriginX
                     << " canvas " << C.CanvasW << " x " << C.CanvasH);
        SetRandSeed(31);
        TStormSprite Plain(AreaW, AreaH, 0x5A5A, 300, C.Type);
        Plain.SetX(Margin);
        SetRandSeed(31);
        TStormSprite Scaled(AreaW, AreaH, 0x5A5A, 300, C.Type);
        Scaled.SetScale(C.Scale);
        Scaled.SetX(static_cast<float>(C.OriginX));
        BufferCanvas PlainScreen(C.Depth, PlainW, PlainH);
        BufferCanvas ScaledScreen(C.Depth, C.CanvasW, C.CanvasH, true);
        // A flake's pixel must leave the last column and row alone; a streak's may not pass them.
        const int32_t Edge = C.Type == stSnow ? 1 : 0;
        uint32_t Seed = 31 * 7;
        for (int Frame = 0; Frame < 25; ++Frame) {
            SCOPED_TRACE(Frame);
            PlainScreen.Canvas.Fill(0);
            ScaledScreen.Canvas.Fill(0);
            SetRandSeed(Seed);
            Plain.Render(nullptr, PlainScreen.Canvas);
            const uint32_t After = RandSeed();
            SetRandSeed(Seed);
            Scaled.Render(nullptr, ScaledScreen.Canvas);
            ASSERT_EQ(RandSeed(), After) << "the same random sequence";
            ASSERT_EQ(Scaled.Particles(), Plain.Particles());

            std::vector<uint8_t> Expected(static_cast<std::size_t>(C.CanvasW) * C.CanvasH, 0);
            for (const auto& [X, Y] : NonZeroPixels(PlainScreen.Canvas))
                for (int32_t J = 0; J < C.Scale; ++J)
                    for (int32_t I = 0; I < C.Scale; ++I) {
                        const int32_t BX = C.OriginX + C.Scale * (X - Margin) + I;
                        const int32_t BY = C.Scale * Y + J;
                        if (BX >= 0 && BY >= 0 && BX < C.CanvasW - Edge && BY < C.CanvasH - Edge)
                            Expected[static_cast<std::size_t>(BY) * C.CanvasW + BX] = 1;
                    }
            int32_t Shown = 0;
            for (int32_t Y = 0; Y < C.CanvasH; ++Y)
                for (int32_t X = 0; X < C.CanvasW; ++X) {
                    const bool Drawn = ScaledScreen.Canvas.Pixels(X, Y) != 0;
                    ASSERT_EQ(Drawn, Expected[static_cast<std::size_t>(Y) * C.CanvasW + X] != 0)
                        << X << ", " << Y;
                    Shown += Drawn;
                }
            ASSERT_GT(Shown, 0);
            Seed = After;
        }
        EXPECT_TRUE(ScaledScreen.Memory.GuardsIntact());
    }
}

TEST(StormScaleTest, BoundsAndTheFactoryTakeTheScale) {
    TScoped<TStormSpriteFactory> Factory(nullptr);
    EXPECT_EQ(Factory.Scale(), 1);
    Factory.SetStormWidth(200);
    Factory.SetStormHeight(150);
    Factory.SetParticles(3);
    struct TCase {
        int32_t Set, Scale;
    };
    for (const TCase C : {TCase{3, 3}, TCase{1, 1}, TCase{0, 1}, TCase{-4, 1}}) {
        SCOPED_TRACE(C.Set);
        Factory.SetScale(C.Set);
        EXPECT_EQ(Factory.Scale(), C.Scale) << "below 1 counts as 1";
        const std::unique_ptr<TSprite> Sprite = Factory.CreateSprite();
        auto* Storm = static_cast<TStormSprite*>(Sprite.get());
        EXPECT_EQ(Storm->Scale(), C.Scale);
        Storm->SetScale(C.Set);
        EXPECT_EQ(Storm->Scale(), C.Scale);
        Storm->SetX(10.5f);
        Storm->SetY(-4.0f);
        TRect R;
        Storm->GetBounds(R);
        EXPECT_EQ(R, Rect(10, -4, 10 + 200 * C.Scale, -4 + 150 * C.Scale));
    }
}

} // namespace
} // namespace nivora
