// The settling storm stepped headless from a fixed seed: its mass bookkeeping, the repose
// slope, the lee drifts and the depth bound, over surfaces with obstacles on them.
#include "sprites/SettlingStorm.h"

#include "platform/core/Random.h"
#include "raster/CanvasTestSupport.h"
#include "sprites/SpriteEngineError.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <vector>

namespace nivora {
namespace {

using canvastest::BufferCanvas;

constexpr uint16_t Snow = 65503;

// A surface Height rows down, with blocks standing on it: each Rise rows high over its
// columns.
struct TBlock {
    int32_t Left, Right, Rise;
};
std::vector<int32_t> Surface(int32_t Width, int32_t Height, const std::vector<TBlock>& Blocks) {
    std::vector<int32_t> Rows(static_cast<std::size_t>(Width), Height);
    for (const TBlock& B : Blocks)
        for (int32_t C = B.Left; C < B.Right; ++C)
            Rows[static_cast<std::size_t>(C)] = Height - B.Rise;
    return Rows;
}

class SettlingStormTest : public ::testing::Test {
protected:
    SettlingStormTest() : SavedSeed(RandSeed()) { SetRandSeed(0); }
    ~SettlingStormTest() override { SetRandSeed(SavedSeed); }
    uint32_t SavedSeed;
};

TEST_F(SettlingStormTest, FlakesHaveWeightAndTheHeavierFallFaster) {
    TSettlingStorm Storm(400, 300, Snow, 2000);
    EXPECT_EQ(Storm.FlakesInTheAir(), 2000);
    int64_t LightFall = 0, HeavyFall = 0, Light = 0, Heavy = 0;
    for (const TSettlingStorm::TFlake& F : Storm.Flakes()) {
        EXPECT_GE(F.Y, 0);
        EXPECT_LT(F.Y, 300 * TSettlingStorm::Unit);
        if (F.Mass < 64) {
            LightFall += F.Fall;
            ++Light;
        } else if (F.Mass >= 160) {
            HeavyFall += F.Fall;
            ++Heavy;
        }
    }
    ASSERT_GT(Light, 0);
    ASSERT_GT(Heavy, 0);
    // Visibly faster: half as fast again.
    EXPECT_GT(HeavyFall * Light * 2, LightFall * Heavy * 3);
    EXPECT_THROW(TSettlingStorm(10, 10, Snow, -1), EVantor);
}

// Whatever the wind does, every step: the snow that landed is what lies plus what settled
// away (less what gusts lifted off again), no slope of snow is steeper than the repose
// limit, no column is deeper than the bound, and the count of flakes stays in the air.
TEST_F(SettlingStormTest, MassIsKeptTheSlopeAndTheDepthHoldAfterEveryStep) {
    struct TCase {
        const char* Name;
        TWindState Wind;
        int32_t Speed; // held; 0 lets the wind change by itself
    };
    const TCase Cases[] = {{"changing wind", wsCalm, 0},
                           {"steady breeze from the left", wsBreeze, 96},
                           {"gusts from the right", wsGusts, -320}};
    for (const TCase& C : Cases) {
        SCOPED_TRACE(C.Name);
        SetRandSeed(7);
        TSettlingStorm Storm(160, 96, Snow, 300);
        Storm.SetProfile(Surface(160, 96, {{20, 40, 12}, {90, 96, 30}, {130, 150, 5}}));
        if (C.Speed != 0)
            Storm.HoldWind(C.Wind, C.Speed);
        BufferCanvas Screen(bd16, 160, 96);
        for (int32_t Step = 0; Step < 6000; ++Step) {
            Storm.Render(nullptr, Screen.Canvas);
            const TSettlingStorm::TMassBook& M = Storm.Mass();
            ASSERT_EQ(M.Landed - M.Lifted, Storm.PackMass() + M.Settled) << Step;
            const std::vector<int32_t>& Pack = Storm.Pack();
            for (int32_t Col = 0; Col + 1 < 160; ++Col) {
                ASSERT_LE(Pack[Col], Storm.DepthBound()) << Step << " column " << Col;
                // Where the higher of two neighbours holds snow, its top is no steeper.
                const int32_t High = Storm.SnowTop(Col) < Storm.SnowTop(Col + 1) ? Col : Col + 1;
                if (Pack[High] > 0) {
                    ASSERT_LE(std::abs(Storm.SnowTop(Col) - Storm.SnowTop(Col + 1)),
                              TSettlingStorm::ReposeLimit)
                        << Step << " columns " << Col;
                }
            }
            ASSERT_GE(Storm.FlakesInTheAir(), 300);
            ASSERT_LE(Storm.FlakesInTheAir(), 300 + 300 / 8 + 1);
        }
        EXPECT_GT(Storm.Mass().Landed, 0);
        if (C.Wind == wsGusts) {
            EXPECT_GT(Storm.Mass().Lifted, 0) << "strong gusts lift snow";
        }
    }
}

// A steady wind from the left: behind each obstacle, on its right, more snow lies than in
// front of it, on its left.
TEST_F(SettlingStormTest, SteadyWindDriftsSnowToTheLee) {
    constexpr int32_t W = 240, H = 120;
    const std::vector<TBlock> Blocks = {{40, 60, 8}, {130, 150, 6}};
    TSettlingStorm Storm(W, H, Snow, 30);
    Storm.SetProfile(Surface(W, H, Blocks));
    Storm.HoldWind(wsBreeze, 112);
    BufferCanvas Screen(bd16, W, H);
    for (int32_t Step = 0; Step < 10000; ++Step)
        Storm.Render(nullptr, Screen.Canvas);
    const std::vector<int32_t>& Pack = Storm.Pack();
    const auto Mass = [&Pack](int32_t From, int32_t To) {
        int64_t Sum = 0;
        for (int32_t C = From; C < To; ++C)
            Sum += Pack[static_cast<std::size_t>(C)];
        return Sum;
    };
    for (const TBlock& B : Blocks) {
        SCOPED_TRACE(B.Left);
        const int32_t Reach = 20;
        EXPECT_GT(Mass(B.Right, B.Right + Reach), Mass(B.Left - Reach, B.Left));
    }
}

// Thirty minutes of 5 ms steps, snowing hard on a small area: the pack never passes a
// twelfth of the storm's height, and settles away what keeps coming.
TEST_F(SettlingStormTest, TheDepthBoundHoldsOverThirtyMinutes) {
    constexpr int32_t W = 64, H = 48;
    TSettlingStorm Storm(W, H, Snow, 60);
    Storm.SetProfile(Surface(W, H, {{10, 20, 6}}));
    TDIBCanvas NoPixels;
    int32_t Deepest = 0;
    for (int32_t Step = 0; Step < 30 * 60 * 200; ++Step) {
        Storm.Render(nullptr, NoPixels);
        if (Step % 1000 == 0)
            for (int32_t Depth : Storm.Pack())
                Deepest = std::max(Deepest, Depth);
    }
    for (int32_t Depth : Storm.Pack())
        Deepest = std::max(Deepest, Depth);
    EXPECT_LE(Deepest, Storm.DepthBound());
    EXPECT_EQ(Storm.DepthBound(), H * TSettlingStorm::Unit / 12);
    EXPECT_GT(Storm.Mass().Settled, 0);
    const TSettlingStorm::TMassBook& M = Storm.Mass();
    EXPECT_EQ(M.Landed - M.Lifted, Storm.PackMass() + M.Settled);
}

// The pack is drawn where it lies, near-white with the slopes shaded; flakes over the
// canvas's edges are cut, never written outside it.
TEST_F(SettlingStormTest, ThePackIsDrawnOnItsSurface) {
    for (const int32_t Scale : {1, 2}) {
        SCOPED_TRACE(Scale);
        SetRandSeed(3);
        constexpr int32_t W = 52, H = 40;
        TSettlingStorm Storm(W, H, Snow, 150);
        Storm.SetScale(Scale);
        Storm.SetProfile(Surface(W, H, {{20, 30, 10}}));
        Storm.HoldWind(wsCalm, 0);
        BufferCanvas Screen(bd16, W * Scale, H * Scale);
        for (int32_t Step = 0; Step < 3000; ++Step)
            Storm.Render(nullptr, Screen.Canvas);
        // Under each column's top of snow, down to its surface, every pixel is snow.
        for (int32_t C = 0; C < W; ++C) {
            const int32_t Depth = Storm.Pack()[static_cast<std::size_t>(C)];
            const int32_t Rows = (Depth + TSettlingStorm::Unit - 1) / TSettlingStorm::Unit;
            const int32_t Bottom = Storm.Profile()[static_cast<std::size_t>(C)];
            for (int32_t Row = Bottom - Rows + 1; Row < Bottom; ++Row)
                ASSERT_EQ(Screen.Canvas.Pixels(C * Scale, Row * Scale), Snow)
                    << "column " << C << " row " << Row;
        }
        EXPECT_GT(Storm.PackMass(), 0);
    }
}

} // namespace
} // namespace nivora
