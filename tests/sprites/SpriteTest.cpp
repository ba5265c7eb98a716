/*
 * Checks a single sprite: its stored state, what one Move does to it, how it dies and how it is
 * placed at random. The fixture joins one engine to one surface, and Add hands the engine a
 * logging sprite and returns a plain pointer for the test to set up. Tests of a frame then call
 * Move on the sprite itself, so a single step is seen without a whole engine pass. The order
 * inside that step is checked too: life span, spin, mover, wrap. Tests with random placement run
 * from a fixed generator seed and put the earlier one back.
 */
#include "sprites/Sprite.h"
#include "platform/core/Random.h"
#include "sprites/SpriteEngine.h"
#include "sprites/SpriteSurface.h"
#include "sprites/SpriteTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>

namespace nivora {
namespace {

using spritetest::TLog;
using spritetest::TLogMover;
using spritetest::TLogSprite;

// A 640 x 480 surface with one engine on it; sprites are admitted by a move pass.
class SpriteTest : public ::testing::Test {
protected:
    SpriteTest() {
        Surface.SetBounds(0, 0, 640, 480);
        Engine.SetSpriteSurface(&Surface);
    }

    // The engine owns the sprite; the returned pointer is good until a move pass frees it, so
    // tests must not use it after a pass that removes dead sprites. The cast holds because the
    // sprite is made right here as a TLogSprite.
    TLogSprite* Add(const std::string& Name) {
        auto* S =
            static_cast<TLogSprite*>(Engine.AddSprite(std::make_unique<TLogSprite>(Name, Log)));
        Engine.MoveSprites();
        return S;
    }

    // Log comes first so that it is destroyed last: sprites still in the engine write "free ..."
    // into it from their destructors. Engine comes after Surface and so goes before it.
    TLog Log;
    TScoped<TSpriteSurface> Surface{nullptr};
    TScoped<TSpriteEngine> Engine{nullptr};
};

TEST(SpriteStateTest, StartsVisibleAliveAtOriginWithoutLinks) {
    TLog Log;
    TLogSprite S("A", Log);
    EXPECT_TRUE(S.Visible());
    EXPECT_FALSE(S.Dead());
    EXPECT_EQ(S.Position(), (TPoint{0, 0}));
    EXPECT_EQ(S.Angle(), 0.0f);
    EXPECT_EQ(S.LifeSpan(), 0);
    EXPECT_EQ(S.ZOrder(), 0);
    EXPECT_EQ(S.SpinDirection(), dirForward);
    EXPECT_EQ(S.MoverData(), nullptr);
    EXPECT_EQ(S.SpriteEngine(), nullptr);
    EXPECT_EQ(S.SpriteSurface(), nullptr);
}

TEST(SpriteStateTest, SetAngleKeepsTheAngleInOneTurn) {
    struct Case {
        float Value;
        float Expected;
    };
    // Results are compared exactly, so the values that need whole turns added or taken off are
    // ones a float holds without rounding: 725 - 2 * 360 = 5, -0.5 + 360 = 359.5, 1080.25 - 3 *
    // 360 = 0.25. The full turn 360 itself becomes 0.
    const Case Cases[] = {
        {-30.0f, 330.0f},
        {360.0f, 0.0f},
        {725.0f, 5.0f},
        {-720.0f, 0.0f},
        {359.9f, 359.9f},
        {0.0f, 0.0f},
        {-0.5f, 359.5f},
        {1080.25f, 0.25f},
        // Not finite: no angle stands for it.
        {std::numeric_limits<float>::infinity(), 0.0f},
        {-std::numeric_limits<float>::infinity(), 0.0f},
        {std::numeric_limits<float>::quiet_NaN(), 0.0f},
    };
    TLog Log;
    TLogSprite S("A", Log);
    for (const Case& C : Cases) {
        S.SetAngle(C.Value);
        EXPECT_EQ(S.Angle(), C.Expected) << C.Value;
    }
    // Too large for steps of 360 to change it; it still ends inside the turn.
    S.SetAngle(1e30f);
    EXPECT_GE(S.Angle(), 0.0f);
    EXPECT_LT(S.Angle(), 360.0f);
}

TEST(SpriteStateTest, PositionTruncatesTowardZero) {
    struct Case {
        float X, Y;
        TPoint Expected;
    };
    // Truncation is not rounding down: -1.9 gives -1, where a floor would give -2. The lowest
    // integer is written as -2147483647 - 1 because the literal 2147483648 does not fit an int.
    const Case Cases[] = {
        {-0.5f, 2.9f, {0, 2}},
        {-1.9f, -2.1f, {-1, -2}},
        {639.99f, 0.0f, {639, 0}},
        // Beyond the integer range it saturates; NaN is 0.
        {1e10f, -1e10f, {2147483647, -2147483647 - 1}},
        {std::numeric_limits<float>::quiet_NaN(), 3.0f, {0, 3}},
    };
    TLog Log;
    TLogSprite S("A", Log);
    for (const Case& C : Cases) {
        S.SetX(C.X);
        S.SetY(C.Y);
        EXPECT_EQ(S.Position(), C.Expected) << C.X << ", " << C.Y;
    }
}

TEST_F(SpriteTest, LifeSpanCountsDownOnlyWhenPositive) {
    struct Case {
        int32_t LifeSpan;
        int32_t After;
        bool Dead;
    };
    // A span of 1 reaches 0 and kills the sprite, and 2 leaves one more frame. Spans of 0 and -5
    // stay as they are and the sprite lives on, so neither stands for "already over".
    const Case Cases[] = {{1, 0, true}, {2, 1, false}, {0, 0, false}, {-5, -5, false}};
    for (const Case& C : Cases) {
        // A new sprite for each case: the first one ends dead, and the next Add runs a move pass
        // that removes it.
        TLogSprite* S = Add("A");
        S->SetLifeSpan(C.LifeSpan);
        S->Move();
        EXPECT_EQ(S->LifeSpan(), C.After) << C.LifeSpan;
        EXPECT_EQ(S->Dead(), C.Dead) << C.LifeSpan;
        EXPECT_EQ(S->Visible(), !C.Dead) << C.LifeSpan;
    }
}

TEST_F(SpriteTest, TheFrameThatEndsTheLifeSpanDoesNothingElse) {
    TScoped<TLogMover> Mover(nullptr, Log);
    Engine.SetSpriteMover(&Mover);
    Surface.SetWrapHorizontal(true);
    TLogSprite* S = Add("A");
    S->SetLifeSpan(1);
    S->SetSpin(10);
    S->SetAngle(20);
    S->SetX(-1);
    // Drops what was logged while the sprite was being admitted, so that an entry found later can
    // come from this Move alone.
    Log.clear();

    // An ordinary frame would turn the angle from 20 to 30, log "move A" and wrap X from -1 to
    // 639. None of that may happen once the span has run out.
    S->Move();

    EXPECT_TRUE(S->Dead());
    EXPECT_EQ(S->Angle(), 20.0f);
    EXPECT_EQ(S->X(), -1.0f);
    EXPECT_TRUE(Log.empty());
}

TEST_F(SpriteTest, SpinTurnsTheAngleOnlyWhenPositive) {
    struct Case {
        float Angle, Spin;
        TDirection Direction;
        float Expected;
    };
    // Forward, 355 + 10 = 365 becomes 5; backward, 5 - 10 = -5 becomes 355. A spin of -10 does not
    // turn the other way: the angle stays 355 rather than going to 345.
    const Case Cases[] = {
        {355, 10, dirForward, 5},   {5, 10, dirBackward, 355},     {355, -10, dirForward, 355},
        {355, 0, dirBackward, 355}, {90, 0.5f, dirForward, 90.5f},
    };
    TLogSprite* S = Add("A");
    for (const Case& C : Cases) {
        S->SetAngle(C.Angle);
        S->SetSpin(C.Spin);
        S->SetSpinDirection(C.Direction);
        S->Move();
        EXPECT_EQ(S->Angle(), C.Expected) << C.Angle << " " << C.Spin;
    }
}

TEST_F(SpriteTest, WrapBringsThePositionBackIntoTheVirtualArea) {
    struct Case {
        float Value;
        float Expected;
    };
    // Strict comparisons: the far edge itself stays.
    const Case Horizontal[] = {{-1, 639}, {640, 640}, {640.5f, 0.5f}, {-1280.5f, 639.5f},
                               {0, 0},    {1300, 20}, {-640, 0},      {1280.25f, 0.25f}};
    // Whole widths are added or taken off until the value fits: -1280.5 + 3 * 640 = 639.5 and 1300
    // - 2 * 640 = 20. Y is set to -7, outside the area, so a wrap on the wrong axis would show.
    Surface.SetWrapHorizontal(true);
    TLogSprite* S = Add("A");
    for (const Case& C : Horizontal) {
        S->SetX(C.Value);
        S->SetY(-7);
        S->Move();
        EXPECT_EQ(S->X(), C.Expected) << C.Value;
        EXPECT_EQ(S->Y(), -7.0f) << "vertical wrap is off";
    }

    Surface.SetWrapHorizontal(false);
    Surface.SetWrapVertical(true);
    const Case Vertical[] = {{-1, 479}, {480, 480}, {480.5f, 0.5f}, {-960.5f, 479.5f}};
    for (const Case& C : Vertical) {
        S->SetX(-7);
        S->SetY(C.Value);
        S->Move();
        EXPECT_EQ(S->Y(), C.Expected) << C.Value;
        EXPECT_EQ(S->X(), -7.0f) << "horizontal wrap is off";
    }
}

TEST_F(SpriteTest, WithoutWrapOrMoverMoveLeavesThePosition) {
    TLogSprite* S = Add("A");
    S->SetX(-1280.5f);
    S->SetY(9999.0f);
    S->SetSpin(3);
    S->Move();
    EXPECT_EQ(S->X(), -1280.5f);
    EXPECT_EQ(S->Y(), 9999.0f);
}

TEST_F(SpriteTest, WrapEndsForEmptyAreasAndUnusablePositions) {
    Surface.SetWrapHorizontal(true);
    Surface.SetWrapVertical(true);
    TLogSprite* S = Add("A");

    // An area of no width cannot be wrapped into: the position stays.
    Surface.SetBounds(0, 0, 0, 0);
    // Adding or taking off a size of 0 gets a position no nearer to the area, so Move has to
    // return without trying.
    S->SetX(-5);
    S->SetY(1000);
    S->Move();
    EXPECT_EQ(S->X(), -5.0f);
    EXPECT_EQ(S->Y(), 1000.0f);

    Surface.SetBounds(0, 0, 640, 480);
    // Infinity plus or minus 640 is still infinity, and comparisons with NaN are false, so neither
    // value can be brought inside; both must come through unchanged.
    S->SetX(-std::numeric_limits<float>::infinity());
    S->SetY(std::numeric_limits<float>::quiet_NaN());
    S->Move();
    EXPECT_TRUE(std::isinf(S->X()));
    EXPECT_TRUE(std::isnan(S->Y()));

    // Too far out for steps of 640 to change it; it still ends inside.
    S->SetX(-1e30f);
    S->SetY(1e30f);
    S->Move();
    // The exact result is left open. The upper limits are inclusive because the wrap lets the far
    // edge itself stand.
    EXPECT_GE(S->X(), 0.0f);
    EXPECT_LE(S->X(), 640.0f);
    EXPECT_GE(S->Y(), 0.0f);
    EXPECT_LE(S->Y(), 480.0f);
}

TEST_F(SpriteTest, TheMoverMovesAfterTheSpinAndBeforeTheWrap) {
    TScoped<TLogMover> Mover(nullptr, Log);
    Engine.SetSpriteMover(&Mover);
    Surface.SetWrapHorizontal(true);
    TLogSprite* S = Add("A");
    S->SetSpin(10);
    // Starts at a value the spin cannot give, so a mover that is not called fails the test. Seeing
    // 10 proves the spin came first; X going from -1 to 639 proves the wrap came last.
    float AngleSeen = -1;
    Mover.OnMove = [&](TSprite* Sprite) {
        AngleSeen = Sprite->Angle();
        Sprite->SetX(-1);
    };

    S->Move();

    EXPECT_EQ(AngleSeen, 10.0f);
    EXPECT_EQ(S->X(), 639.0f);
}

TEST_F(SpriteTest, ViewAndCollisionRectanglesFollowOffsetsAndMargins) {
    Surface.SetUseVirtualSize(true);
    Surface.SetVirtualWidth(2000);
    Surface.SetOffsetX(100);
    Surface.SetOffsetY(50);
    TLogSprite* S = Add("A");
    S->SetX(200.7f);
    S->SetY(100);
    S->SetMarginLeft(1);
    S->SetMarginTop(2);
    S->SetMarginRight(3);
    S->SetMarginBottom(4);

    // The view is the truncated position less the surface offset, 200 - 100 and 100 - 50, with the
    // default 10 x 10 box. The margins then shrink it from each side: 100 + 1, 50 + 2, 110 - 3, 60
    // - 4.
    TRect View;
    S->GetViewRect(View);
    EXPECT_EQ(View, Rect(100, 50, 110, 60));
    TRect Collision;
    S->GetCollisionRect(Collision);
    EXPECT_EQ(Collision, Rect(101, 52, 107, 56));
}

TEST_F(SpriteTest, SetDeadHidesAndQueuesOnceAndCannotBeUndone) {
    int Removed = 0;
    Engine.OnRemoveSprite = [&](TObject*, TSprite*) { ++Removed; };

    TLogSprite* Twice = Add("Twice");
    Twice->SetDead(true);
    Twice->SetDead(true);
    // The third request to remove the same sprite; the count of 1 below shows it is still removed
    // once.
    Engine.KillSprite(Twice);
    EXPECT_FALSE(Twice->Visible());
    Engine.MoveSprites();
    EXPECT_EQ(Removed, 1);
    EXPECT_EQ(Engine.SpriteCount(), 0);

    // Brought back to life, it stays hidden and its engine still frees it.
    TLogSprite* Revived = Add("Revived");
    Revived->SetDead(true);
    Revived->SetDead(false);
    EXPECT_FALSE(Revived->Dead());
    EXPECT_FALSE(Revived->Visible());
    Engine.MoveSprites();
    EXPECT_EQ(Removed, 2);
    EXPECT_EQ(Engine.SpriteCount(), 0);

    TLogSprite* Alive = Add("Alive");
    Alive->SetDead(false);
    EXPECT_TRUE(Alive->Visible());
}

TEST_F(SpriteTest, ASpriteKilledBeforeItHasAnEngineIsQueuedNowhere) {
    auto Owned = std::make_unique<TLogSprite>("A", Log);
    Owned->SetDead(true);
    EXPECT_TRUE(Owned->Dead());
    EXPECT_FALSE(Owned->Visible());

    // The dead flag does not keep the sprite out, nor do two passes remove it: the engine's queue
    // was not told of a death that came before the link.
    TSprite* S = Engine.AddSprite(std::move(Owned));
    Engine.MoveSprites();
    Engine.MoveSprites();
    ASSERT_EQ(Engine.SpriteCount(), 1);
    EXPECT_EQ(Engine.Sprites(0), S);
}

class SpriteRandomTest : public SpriteTest {
protected:
    // The generator's seed is shared by the whole program, so it is read before the constructor's
    // body replaces it, and the destructor puts it back for later tests.
    SpriteRandomTest() : Saved(RandSeed()) { SetRandSeed(12345); }
    ~SpriteRandomTest() override { SetRandSeed(Saved); }
    uint32_t Saved;
};

TEST_F(SpriteRandomTest, RandomPositionDrawsXThenYInsideTheVirtualArea) {
    struct Case {
        int32_t Width, Height;
        TPoint Expected;
    };
    // From seed 12345 the draws are 246 of 640 and then 138 of 480; a size of 0 draws 0
    // but still takes its turn.
    const Case Cases[] = {{640, 480, {246, 138}}, {0, 480, {0, 138}}};
    Surface.SetUseVirtualSize(true);
    TLogSprite* S = Add("A");
    for (const Case& C : Cases) {
        // Without this the second case would go on from the third draw, and its Y could not be
        // compared with the first case's 138.
        SetRandSeed(12345);
        Surface.SetVirtualWidth(C.Width);
        Surface.SetVirtualHeight(C.Height);
        S->RandomizePosition();
        EXPECT_EQ(S->Position(), C.Expected) << C.Width;
    }
}

TEST_F(SpriteRandomTest, NoSurfaceNoRandomPosition) {
    TLogSprite S("A", Log);
    S.SetX(7);
    S.RandomizePosition();
    EXPECT_EQ(S.X(), 7.0f);
    // An unchanged seed shows that no number was drawn, not merely that the result was dropped.
    EXPECT_EQ(RandSeed(), 12345u);

    TScoped<TSpriteEngine> Lone(nullptr);
    Lone.SetRandomizeStartingPosition(true);
    auto Owned = std::make_unique<TLogSprite>("B", Log);
    Owned->SetX(7);
    TSprite* B = Lone.AddSprite(std::move(Owned));
    EXPECT_EQ(B->X(), 7.0f);
    EXPECT_EQ(RandSeed(), 12345u);
}

TEST_F(SpriteRandomTest, TheEngineCanPlaceNewSpritesAtRandom) {
    Engine.SetRandomizeStartingPosition(true);
    // Placement happens inside AddSprite, before any move pass, and uses the surface's own 640 x
    // 480.
    TSprite* S = Engine.AddSprite(std::make_unique<TLogSprite>("A", Log));
    EXPECT_EQ(S->Position(), (TPoint{246, 138}));
}

} // namespace
} // namespace nivora
