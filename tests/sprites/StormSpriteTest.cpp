/*
 * Checks the storm sprite's snow and rain against a second, plain statement of the same rules. The
 * constructor and Render both draw from one shared generator, so the order and number of draws
 * count as results just like the particles and pixels. For single particles, a test lists the
 * draws it wants, SeedFor finds a seed that gives them, and the storm is then built and rendered
 * from that seed. The seed must therefore be set just before the storm is made, with no other draw
 * in between. Larger storms are compared frame by frame with ReferenceFrame, and one is pinned by
 * a hash.
 */
#include "sprites/StormSprite.h"

#include "platform/core/Random.h"
#include "raster/CanvasTestSupport.h"
#include "sprites/SpriteEngine.h"
#include "sprites/SpriteEngineError.h"
#include "sprites/SpriteSurface.h"
#include "sprites/StormSpriteFactory.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <memory>
#include <ostream>
#include <vector>

namespace nivora {

// Must stay in the particle's own namespace, outside the unnamed one, because GoogleTest finds it
// through the argument's type. Shape is cast to int, or the stream would write it as a character.
void PrintTo(const TStormParticle& P, std::ostream* OS) {
    *OS << "{X " << P.X << ", Y " << P.Y << ", Size " << P.Size << ", Shape " << int{P.Shape}
        << "}";
}

namespace {

using canvastest::BufferCanvas;
using canvastest::NonZeroPixels;
using canvastest::PixelSet;

// Both colours are nonzero, so a drawn pixel stands out from a canvas filled with 0, and they
// differ, so the factory test can tell which one was taken.
constexpr uint16_t Snow = 65503;
constexpr uint16_t Rain = 33808;

// The generator's formula, kept apart from the code under test.
uint32_t Draw(uint32_t& Seed, uint32_t N) {
    // The seed wraps modulo 2^32, and the upper half of the 64-bit product scales it to 0 .. N -
    // 1. From seed 1 the next seed is 134775814, and with N = 100 the product 13477581400 shifted
    // down by 32 gives 3. N = 0 gives 0 but still moves the seed on.
    Seed = Seed * 134775813u + 1u;
    return static_cast<uint32_t>((uint64_t{Seed} * N) >> 32);
}

uint32_t SeedAfter(uint32_t Seed, std::size_t Draws) {
    // The step of the seed does not depend on N, so drawing from 1 stands for a draw from any
    // range.
    for (std::size_t I = 0; I < Draws; ++I)
        Draw(Seed, 1);
    return Seed;
}

// A draw from Random(N) that must land in [Lo, Hi].
struct TDraw {
    // Both ends are inclusive.
    uint32_t N, Lo, Hi;
};
TDraw Is(uint32_t N, uint32_t V) {
    return {N, V, V};
}
// V must be at least 1: V - 1 is unsigned, and for 0 it would wrap and let every value through.
TDraw Below(uint32_t N, uint32_t V) {
    return {N, 0, V - 1};
}
// The complement of Below for the same N and V. Together they pick the side of a test such as
// Random(100) < 30.
TDraw AtLeast(uint32_t N, uint32_t V) {
    return {N, V, N - 1};
}
// For a draw whose value does not matter. It still has to be listed, or the draws after it would
// be matched one place too early.
TDraw AnyOf(uint32_t N) {
    return {N, 0, N - 1};
}

// The first seed whose next draws fall as listed, so a test sets up a particle and its
// moves through the real constructor and Render.
uint32_t SeedFor(const std::vector<TDraw>& Draws) {
    // Tries seeds one after another and leaves a seed at its first misfit. The list must be one
    // that some seed can meet, because nothing else ends the search. Each exact value makes a
    // match rarer: a place in a 10 x 10 area with a fixed size and shape fits about one seed in 10
    // * 10 * 4 * 256 = 102400, which is why these storms are small.
    for (uint32_t Start = 1;; ++Start) {
        uint32_t Seed = Start;
        bool Fits = true;
        for (const TDraw& D : Draws) {
            const uint32_t V = Draw(Seed, D.N);
            if (V < D.Lo || V > D.Hi) {
                Fits = false;
                break;
            }
        }
        if (Fits)
            return Start;
    }
}

// The draws of a one-particle storm's constructor that put it at (X, Y).
std::vector<TDraw> Particle(int32_t W, int32_t H, int32_t X, int32_t Y, int32_t Size, TDraw Shape) {
    // The order is the constructor's: X, Y, size, shape. If the constructor changes its order,
    // this list has to follow.
    return {Is(W, X), Is(H, Y), Is(4, Size), Shape};
}

// Joins the constructor's draws and the frame's draws into one list, in the order the generator
// hands them out.
std::vector<TDraw> operator+(std::vector<TDraw> A, const std::vector<TDraw>& B) {
    A.insert(A.end(), B.begin(), B.end());
    return A;
}

// The plain per-particle frame, written straight from the description: the fast loops in
// Render must match it pixel for pixel and draw for draw.
void ReferenceFrame(std::vector<TStormParticle>& Particles, TStormType Type, int32_t W, int32_t H,
                    uint16_t Color, int32_t DX, int32_t DY, TDIBCanvas& C) {
    // Set once before the loop, so the pen takes the colour even when there are no particles.
    if (Type == stRain)
        C.SetPenColor(Color);
    for (TStormParticle& P : Particles) {
        if (Type == stSnow) {
            // Falls in 30 of 100 cases, by 1 to Size rows; size 0 also falls 1, since Random(0) is
            // 0. The distance is drawn only when the flake falls, so the number of draws per frame
            // varies.
            if (Random(100) < 30) {
                P.Y += static_cast<int32_t>(Random(static_cast<uint32_t>(P.Size))) + 1;
                // One height is taken off, not as many as needed. With H = 2, a flake at row 1
                // that falls 3 goes to 4 and then to 2, still outside the area.
                if (P.Y >= H)
                    P.Y -= H;
            }
            if (Random(100) < 20) {
                // The side is drawn before the distance. Separate statements fix that order, which
                // the comparison of seeds depends on. The distance is 1 to Size + 1 columns.
                const bool Left = Random(100) < 50;
                const auto Step = static_cast<int32_t>(Random(static_cast<uint32_t>(P.Size + 1)));
                if (Left) {
                    P.X -= Step + 1;
                    if (P.X < 0)
                        P.X += W;
                } else {
                    P.X += Step + 1;
                    if (P.X >= W)
                        P.X -= W;
                }
            }
            const int32_t SX = P.X + DX, SY = P.Y + DY;
            // Tested after the move, so the draws are used up either way. A flake centred on row 0
            // is left out whole, even though its lower pixel would fall on row 1.
            if (SY <= 0)
                continue;
            C.PutPixel(SX, SY, Color);
            // Shape bits count only from a certain size on: the right pixel from size 1, the upper
            // and lower from size 2, the left and the second to the right at size 3. The centre
            // needs no bit.
            if (P.Size >= 1 && (P.Shape & 1))
                C.PutPixel(SX + 1, SY, Color);
            if (P.Size >= 2 && (P.Shape & 2))
                C.PutPixel(SX, SY - 1, Color);
            if (P.Size >= 2 && (P.Shape & 4))
                C.PutPixel(SX, SY + 1, Color);
            if (P.Size == 3 && (P.Shape & 8))
                C.PutPixel(SX - 1, SY, Color);
            if (P.Size == 3 && (P.Shape & 16))
                C.PutPixel(SX + 2, SY, Color);
        } else {
            // Rain falls every frame without a draw, by 4 to 7 rows. The test below is > where
            // snow has >=, so a drop may rest exactly on row H for one frame.
            P.Y += P.Size + 4;
            if (P.Y > H)
                P.Y -= H;
            // A drift to the right uses one draw, the other outcomes two. The second chance is
            // taken from the remaining 70 of 100, so about 21 drift left and 49 stay.
            if (Random(100) < 30) {
                if (++P.X >= W)
                    P.X = 0;
            } else if (Random(100) < 30) {
                if (--P.X < 0)
                    P.X = W - 1;
            }
            const int32_t SX = P.X + DX, SY = P.Y + DY;
            C.MoveTo(SX, SY);
            // The end point is drawn as well, so size 0 gives the 3 rows SY to SY + 2 and size 3
            // gives 9.
            C.LineTo(SX, SY + 2 * (P.Size + 1));
        }
    }
}

// Puts storms on an engine and a surface, and has them rendered directly, without a move pass. The
// generator starts at seed 0 for each test; a test that sets no seed of its own relies on that.
class StormSpriteTest : public ::testing::Test {
protected:
    StormSpriteTest() {
        Engine.SetSpriteSurface(&Surface);
        SetRandSeed(0);
    }

    // The engine links the storm to the surface, whose offsets Render reads.
    TStormSprite* Add(std::unique_ptr<TStormSprite> Storm, float X = 0, float Y = 0) {
        Storm->SetX(X);
        Storm->SetY(Y);
        return static_cast<TStormSprite*>(Engine.AddSprite(std::move(Storm)));
    }
    // The storm's constructor draws its particles here, so a test that needs certain particles
    // sets the seed before this call.
    TStormSprite* MakeStorm(int32_t W, int32_t H, uint16_t Color, int32_t Count, TStormType Type,
                            float X = 0, float Y = 0) {
        return Add(std::make_unique<TStormSprite>(W, H, Color, Count, Type), X, Y);
    }
    // A scrolled surface shifts what is drawn the opposite way: a pixel's place is the sprite's
    // position plus the particle's, less the offset.
    void ScrollSurface(int32_t X, int32_t Y) {
        Surface.SetUseVirtualSize(true);
        Surface.SetOffsetX(X);
        Surface.SetOffsetY(Y);
    }

    TScoped<TSpriteSurface> Surface{nullptr};
    TScoped<TSpriteEngine> Engine{nullptr};
};

TEST_F(StormSpriteTest, ConstructorDrawsXYSizeShapePerParticleInOrder) {
    struct TCase {
        int32_t W, H;
        // The range each coordinate should be drawn from. A width of -5 taken as unsigned would be
        // 4294967291, hence the 0 expected for negative sizes.
        uint32_t RangeX, RangeY;
    };
    // A negative size draws like 0: a huge range would put particles far outside the area.
    const TCase Cases[] = {{200, 150, 200, 150}, {1, 7, 1, 7}, {0, 0, 0, 0}, {-5, -7, 0, 0}};
    for (const TCase& C : Cases) {
        SCOPED_TRACE(testing::Message() << C.W << " x " << C.H);
        SetRandSeed(12345);
        TStormSprite Storm(C.W, C.H, Snow, 40, stRain);
        EXPECT_EQ(Storm.StormWidth(), C.W);
        EXPECT_EQ(Storm.StormHeight(), C.H);
        EXPECT_EQ(Storm.ColorIndex(), Snow);
        EXPECT_EQ(Storm.StormType(), stRain);
        EXPECT_EQ(Storm.ParticleCount(), 40);
        EXPECT_TRUE(Storm.Visible());

        // Replays the draws with the separate formula. The final seed must agree too, which fixes
        // the number at four per particle, or 160, even where a range of 0 leaves nothing to
        // choose.
        uint32_t Seed = 12345;
        std::vector<TStormParticle> Expected;
        for (int I = 0; I < 40; ++I) {
            TStormParticle P{};
            P.X = static_cast<int32_t>(Draw(Seed, C.RangeX));
            P.Y = static_cast<int32_t>(Draw(Seed, C.RangeY));
            P.Size = static_cast<int32_t>(Draw(Seed, 4));
            P.Shape = static_cast<uint8_t>(Draw(Seed, 256));
            Expected.push_back(P);
        }
        EXPECT_EQ(Storm.Particles(), Expected);
        EXPECT_EQ(RandSeed(), Seed);
    }
}

TEST_F(StormSpriteTest, NegativeParticleCountRaisesBeforeDrawing) {
    SetRandSeed(77);
    try {
        TStormSprite Storm(200, 150, Snow, -1, stSnow);
        FAIL() << "no exception";
    } catch (const EVantor& E) {
        EXPECT_EQ(E.Message(), "Particle count must not be negative");
    }
    // The seed is still 77, so the count was refused before the first draw.
    EXPECT_EQ(RandSeed(), 77u);
}

TEST_F(StormSpriteTest, BoundsCoverTheStormFromTheTruncatedPosition) {
    // The position loses its fraction toward zero, 10.7 to 10 and -3.2 to -3, and the size is
    // added after that: 10 + 200 = 210 and -3 + 150 = 147.
    TStormSprite* Storm = MakeStorm(200, 150, Snow, 0, stSnow, 10.7f, -3.2f);
    TRect R;
    Storm->GetBounds(R);
    EXPECT_EQ(R, Rect(10, -3, 210, 147));
}

TEST_F(StormSpriteTest, SnowMovesBySizeAndWrapsOnce) {
    constexpr int32_t W = 40, H = 30;
    struct TCase {
        const char* Name;
        int32_t Size, X, Y;
        // The draws Render should make, no more and no fewer. A distance is listed only after
        // Falls, and a side with its distance only after Drifts.
        std::vector<TDraw> Frame;
        int32_t NewX, NewY;
    };
    const TDraw NoFall = AtLeast(100, 30), Falls = Below(100, 30);
    const TDraw NoDrift = AtLeast(100, 20), Drifts = Below(100, 20);
    const TDraw Left = Below(100, 50), Right = AtLeast(100, 50);
    // Each distance is its draw plus one. From row 29, a draw of 2 falls 3 to 32 and wraps to 2;
    // from column 1, a draw of 3 drifts 4 left to -3 and wraps to 37, which is W - 3.
    const TCase Cases[] = {
        {"stays", 2, 10, 10, {NoFall, NoDrift}, 10, 10},
        {"size 0 falls one", 0, 10, 10, {Falls, Is(0, 0), NoDrift}, 10, 11},
        {"size 3 falls 3, wraps", 3, 10, H - 1, {Falls, Is(3, 2), NoDrift}, 10, 2},
        {"size 0 drifts one right", 0, 10, 10, {NoFall, Drifts, Right, Is(1, 0)}, 11, 10},
        {"size 3 drifts 4 left, wraps", 3, 1, 10, {NoFall, Drifts, Left, Is(4, 3)}, W - 3, 10},
        {"size 1 drifts 2 right, wraps", 1, W - 1, 10, {NoFall, Drifts, Right, Is(2, 1)}, 1, 10},
        {"size 2 falls and drifts", 2, 10, 10, {Falls, Is(2, 1), Drifts, Left, Is(3, 2)}, 7, 12},
    };
    BufferCanvas Screen(bd16, 64, 48);
    for (const TCase& C : Cases) {
        SCOPED_TRACE(C.Name);
        const std::vector<TDraw> Draws = Particle(W, H, C.X, C.Y, C.Size, AnyOf(256)) + C.Frame;
        const uint32_t Seed = SeedFor(Draws);
        SetRandSeed(Seed);
        // Made right after the seed is set: the constructor takes the first four draws of the
        // list, and Render goes on with the rest.
        TStormSprite* Storm = MakeStorm(W, H, Snow, 1, stSnow);
        Storm->Render(nullptr, Screen.Canvas);
        EXPECT_EQ(Storm->Particles()[0].X, C.NewX);
        EXPECT_EQ(Storm->Particles()[0].Y, C.NewY);
        // Catches a draw too many or too few even when the particle ends in the right place.
        EXPECT_EQ(RandSeed(), SeedAfter(Seed, Draws.size()));
    }
}

TEST_F(StormSpriteTest, FlakePixelsFollowSizeAndShape) {
    struct TCase {
        const char* Name;
        int32_t Size;
        uint8_t Shape;
        // Where the flake's centre should land on the canvas, after position and scrolling are
        // counted in.
        int32_t SX, SY;
        PixelSet Pixels;
    };
    // The canvas is 16 x 12. In the last case the flake at (13, 10) loses its pixels at (15, 10)
    // and (13, 11), because flakes leave the final column and row alone. At the left edge only the
    // pixel in column -1 is lost.
    const TCase Cases[] = {
        {"size 0 is one pixel", 0, 0xFF, 5, 5, {{5, 5}}},
        {"size 1 adds the right pixel", 1, 0x01, 5, 5, {{5, 5}, {6, 5}}},
        {"size 1 ignores bits 1-7", 1, 0xFE, 5, 5, {{5, 5}}},
        {"size 2 adds up and down", 2, 0x06, 5, 5, {{5, 5}, {5, 4}, {5, 6}}},
        {"size 2 ignores bits 3-7", 2, 0xF9, 5, 5, {{5, 5}, {6, 5}}},
        {"size 3 shows six", 3, 0x1F, 5, 5, {{5, 5}, {6, 5}, {5, 4}, {5, 6}, {4, 5}, {7, 5}}},
        {"bits 5-7 have no effect", 3, 0xF0, 5, 5, {{5, 5}, {7, 5}}},
        {"row 0 draws nothing", 3, 0x1F, 5, 0, {}},
        {"above the canvas draws nothing", 3, 0x1F, 5, -1, {}},
        {"row 1 puts its upper pixel on row 0", 2, 0x06, 5, 1, {{5, 1}, {5, 0}, {5, 2}}},
        {"left edge clips", 3, 0x1F, 0, 5, {{0, 5}, {1, 5}, {0, 4}, {0, 6}, {2, 5}}},
        {"last column and row untouched", 3, 0x1F, 13, 10, {{13, 10}, {14, 10}, {13, 9}, {12, 10}}},
    };
    // The particle sits at (5, 5) of its storm in every case, and the sprite's position brings it
    // to (SX, SY). For SX = 13 the position is 13 - 5 + 7 = 15, and 15 + 5 - 7 gives 13 again.
    constexpr int32_t W = 10, H = 10, PX = 5, PY = 5, OffX = 7, OffY = -3;
    ScrollSurface(OffX, OffY);
    for (const TCase& C : Cases) {
        SCOPED_TRACE(C.Name);
        // The two extra draws keep the flake from falling or drifting, so it is drawn where the
        // constructor put it.
        const uint32_t Seed = SeedFor(Particle(W, H, PX, PY, C.Size, Is(256, C.Shape)) +
                                      std::vector{AtLeast(100, 30), AtLeast(100, 20)});
        SetRandSeed(Seed);
        TStormSprite* Storm = MakeStorm(W, H, Snow, 1, stSnow, static_cast<float>(C.SX - PX + OffX),
                                        static_cast<float>(C.SY - PY + OffY));
        BufferCanvas Screen(bd16, 16, 12);
        Storm->Render(nullptr, Screen.Canvas);
        EXPECT_EQ(NonZeroPixels(Screen.Canvas), C.Pixels);
        for (const auto& [X, Y] : C.Pixels)
            EXPECT_EQ(Screen.Canvas.Pixels(X, Y), Snow);
    }
}

TEST_F(StormSpriteTest, RainFallsDriftsAndDrawsAStreakBySize) {
    constexpr int32_t W = 40, H = 30;
    struct TCase {
        const char* Name;
        int32_t Size, X, Y;
        std::vector<TDraw> Frame;
        int32_t NewX, NewY;
    };
    // Both pairs hold the same ranges; the names tell the first draw, for the right, from the
    // second, for the left.
    const TDraw Right = Below(100, 30), NotRight = AtLeast(100, 30);
    const TDraw Left = Below(100, 30), Stays = AtLeast(100, 30);
    // A drift to the right lists a single draw, since the second is then not made. From row 24 a
    // fall of 6 lands on 30, the height, and stays; from row 29 a fall of 4 reaches 33 and wraps
    // to 3.
    const TCase Cases[] = {
        {"size 0 falls 4", 0, 10, 5, {NotRight, Stays}, 10, 9},
        {"size 1 falls 5", 1, 10, 5, {NotRight, Stays}, 10, 10},
        {"size 2 falls 6", 2, 10, 5, {NotRight, Stays}, 10, 11},
        {"size 3 falls 7", 3, 10, 5, {NotRight, Stays}, 10, 12},
        {"drifts right", 1, 10, 5, {Right}, 11, 10},
        {"drifts left", 1, 10, 5, {NotRight, Left}, 9, 10},
        {"right edge goes to 0", 1, W - 1, 5, {Right}, 0, 10},
        {"left edge goes to the last column", 1, 0, 5, {NotRight, Left}, W - 1, 10},
        {"landing on the height stays there", 2, 10, H - 6, {NotRight, Stays}, 10, H},
        {"passing the height wraps", 0, 10, H - 1, {NotRight, Stays}, 10, 3},
    };
    // Rows per streak by size, 2 * (Size + 1) + 1 with the end point counted.
    constexpr int32_t Streak[4] = {3, 5, 7, 9};
    constexpr int32_t PosX = 2, PosY = 3;
    for (const TCase& C : Cases) {
        SCOPED_TRACE(C.Name);
        const std::vector<TDraw> Draws = Particle(W, H, C.X, C.Y, C.Size, AnyOf(256)) + C.Frame;
        const uint32_t Seed = SeedFor(Draws);
        SetRandSeed(Seed);
        TStormSprite* Storm = MakeStorm(W, H, Rain, 1, stRain, PosX, PosY);
        // Large enough that no streak is cut: the lowest starts at row 30 + 3 = 33 and is 7 rows
        // long, ending at row 39 of 48.
        BufferCanvas Screen(bd16, 48, 48);
        Storm->Render(nullptr, Screen.Canvas);
        EXPECT_EQ(Storm->Particles()[0].X, C.NewX);
        EXPECT_EQ(Storm->Particles()[0].Y, C.NewY);
        EXPECT_EQ(RandSeed(), SeedAfter(Seed, Draws.size()));

        const int32_t SX = C.NewX + PosX, SY = C.NewY + PosY;
        PixelSet Expected;
        for (int32_t Row = SY; Row < SY + Streak[C.Size]; ++Row)
            Expected.insert({SX, Row});
        EXPECT_EQ(NonZeroPixels(Screen.Canvas), Expected);
        EXPECT_EQ(Screen.Canvas.Pixels(SX, SY), Rain);
        EXPECT_EQ(Screen.Canvas.PenColor(), Rain);
        // The pen rests on the last row drawn, not one past it.
        EXPECT_EQ(Screen.Canvas.PenPos(), (TPoint{SX, SY + Streak[C.Size] - 1}));
    }
}

TEST_F(StormSpriteTest, RainAtTheHeightWrapsInTheNextFrame) {
    constexpr int32_t W = 40, H = 30;
    const std::vector<TDraw> Still = {AtLeast(100, 30), AtLeast(100, 30)};
    // Lists the draws of both frames, so one seed keeps the drop in its column twice. It starts at
    // row 26, falls 4 to land on 30, and in the next frame reaches 34 and wraps to 4.
    SetRandSeed(SeedFor(Particle(W, H, 10, H - 4, 0, AnyOf(256)) + Still + Still));
    TStormSprite* Storm = MakeStorm(W, H, Rain, 1, stRain);
    BufferCanvas Screen(bd16, 48, 48);
    Storm->Render(nullptr, Screen.Canvas);
    EXPECT_EQ(Storm->Particles()[0].Y, H);
    EXPECT_EQ(Screen.Canvas.Pixels(10, H), Rain); // one row below the storm's area
    Storm->Render(nullptr, Screen.Canvas);
    EXPECT_EQ(Storm->Particles()[0].Y, 4);
}

TEST_F(StormSpriteTest, EmptyStormDrawsNothingButRainStillSetsThePen) {
    for (TStormType Type : {stSnow, stRain}) {
        SCOPED_TRACE(int{Type});
        TStormSprite* Storm = MakeStorm(200, 150, Rain, 0, Type);
        EXPECT_TRUE(Storm->Particles().empty());
        BufferCanvas Screen(bd16, 16, 12);
        // A pen colour other than Rain, so the snow storm leaving it alone and the rain storm
        // setting it give different results.
        Screen.Canvas.SetPenColor(7);
        SetRandSeed(5);
        Storm->Render(nullptr, Screen.Canvas);
        EXPECT_EQ(Screen.Canvas.PenColor(), Type == stRain ? Rain : 7);
        EXPECT_TRUE(NonZeroPixels(Screen.Canvas).empty());
        EXPECT_EQ(RandSeed(), 5u);
    }
}

// The fast loops against the plain frame, in every format and row order: a storm larger than
// the canvas and shifted up and left, so particles cross every edge, and storms smaller than
// one step, zero or negative, where a single wrap leaves them outside their area.
TEST_F(StormSpriteTest, RenderMatchesThePlainFrameDrawForDraw) {
    struct TCase {
        TStormType Type;
        TBitDepth Depth;
        bool BottomUp;
        int32_t W, H, PosX, PosY;
    };
    // One wrap is not enough in the tiny storms: in the 3 x 2 one, a flake at column 0 that drifts
    // 4 left goes to -4 and then to -1. The fast loops must keep such places as they are and not
    // correct them.
    const TCase Cases[] = {
        {stSnow, bd16, false, 90, 70, -10, -8}, {stSnow, bd8, true, 90, 70, -10, -8},
        {stSnow, bd15, true, 90, 70, -10, -8},  {stRain, bd16, true, 90, 70, -10, -8},
        {stRain, bd8, false, 90, 70, -10, -8},  {stRain, bd15, false, 90, 70, -10, -8},
        {stSnow, bd16, false, 3, 2, 20, 20},    {stRain, bd16, true, 3, 2, 20, 20},
        {stSnow, bd8, true, 0, 0, 30, 5},       {stRain, bd8, false, 0, 0, 30, 5},
        {stSnow, bd16, false, -5, -3, 30, 25},  {stRain, bd16, false, -5, -3, 30, 25},
    };
    constexpr int32_t CanvasW = 64, CanvasH = 48, OffX = 3, OffY = 2;
    ScrollSurface(OffX, OffY);
    for (const TCase& C : Cases) {
        SCOPED_TRACE(testing::Message()
                     << "type " << int{C.Type} << " depth " << int{C.Depth}
                     << (C.BottomUp ? " bottom-up " : " top-down ") << C.W << " x " << C.H);
        SetRandSeed(2024);
        TStormSprite* Storm = MakeStorm(C.W, C.H, 0xA55A, 400, C.Type, static_cast<float>(C.PosX),
                                        static_cast<float>(C.PosY));
        // A copy of the starting particles. From here each side moves its own set, so an error in
        // one frame carries on into the next.
        std::vector<TStormParticle> Plain = Storm->Particles();
        BufferCanvas Fast(C.Depth, CanvasW, CanvasH, C.BottomUp);
        BufferCanvas Slow(C.Depth, CanvasW, CanvasH, C.BottomUp);
        for (int Frame = 0; Frame < 30; ++Frame) {
            SCOPED_TRACE(Frame);
            // The plain frame runs first; the seed is then put back so that Render gets the same
            // numbers. When both end on the same seed, the next frame starts from there without
            // being seeded again.
            const uint32_t Before = RandSeed();
            ReferenceFrame(Plain, C.Type, C.W, C.H, 0xA55A, C.PosX - OffX, C.PosY - OffY,
                           Slow.Canvas);
            const uint32_t After = RandSeed();
            SetRandSeed(Before);
            Storm->Render(nullptr, Fast.Canvas);
            ASSERT_EQ(RandSeed(), After);
            ASSERT_EQ(Storm->Particles(), Plain);
            // Compares the canvas memory itself, so a pixel written in the wrong format or row
            // order is found as well.
            ASSERT_EQ(Fast.Memory.Contents(), Slow.Memory.Contents());
            EXPECT_EQ(Fast.Canvas.PenColor(), Slow.Canvas.PenColor());
            EXPECT_EQ(Fast.Canvas.PenPos(), Slow.Canvas.PenPos());
            // Clears after frames 4, 9, 14 and so on. In between, old pixels stay and both sides
            // draw over them; left uncleared, they would pile up and could hide a wrong pixel of
            // the same colour.
            if (Frame % 5 == 4) {
                Fast.Canvas.Fill(0);
                Slow.Canvas.Fill(0);
            }
        }
        EXPECT_TRUE(Fast.Memory.GuardsIntact());
    }
}

// Seed 0 and the saver's sizes; the value came from the plain frame, blanked between frames as
// the surface does.
TEST_F(StormSpriteTest, SaverSizedSnowFrameIsPinned) {
    // Uses the seed 0 set by the fixture, so a draw added before this line changes the hash. The
    // storm is larger than the canvas, so cutting at the right and bottom edges is part of the
    // result.
    TStormSprite* Storm = MakeStorm(1366, 768, Snow, 700, stSnow);
    BufferCanvas Screen(bd16, 1364, 754);
    for (int Frame = 0; Frame < 10; ++Frame) {
        Screen.Canvas.Fill(0);
        Storm->Render(nullptr, Screen.Canvas);
    }
    // Covers the tenth frame's pixels, but they depend on all the draws before them: a change to
    // the order or number of draws shows up here even if each flake is still drawn correctly.
    EXPECT_EQ(canvastest::CanvasHash(Screen.Canvas), 0xcc3d84264a5e901bull);
}

TEST(StormSpriteFactoryTest, StartsEmptyAndDrawsEveryFormat) {
    TScoped<TStormSpriteFactory> Factory(nullptr);
    EXPECT_EQ(Factory.Particles(), 0);
    EXPECT_EQ(Factory.StormType(), stSnow);
    EXPECT_EQ(Factory.StormWidth(), 0);
    EXPECT_EQ(Factory.StormHeight(), 0);
    EXPECT_EQ(Factory.ColorIndexSnow(), 0);
    EXPECT_EQ(Factory.ColorIndexRain(), 0);
    EXPECT_EQ(Factory.SupportedBitDepths(), (TBitDepths{bd8, bd15, bd16}));
}

TEST(StormSpriteFactoryTest, CopiesItsPropertiesAndTheColourOfItsType) {
    for (TStormType Type : {stSnow, stRain}) {
        SCOPED_TRACE(int{Type});
        TScoped<TStormSpriteFactory> Factory(nullptr);
        Factory.SetColorIndexSnow(Snow);
        Factory.SetColorIndexRain(Rain);
        Factory.SetParticles(7);
        Factory.SetStormHeight(150);
        Factory.SetStormType(Type);
        Factory.SetStormWidth(200);
        const std::unique_ptr<TSprite> Sprite = Factory.CreateSprite();
        // Every property is changed after the sprite is made. The checks below expect the earlier
        // values, so the storm must hold its own copies and not look back at the factory.
        Factory.SetColorIndexSnow(1);
        Factory.SetColorIndexRain(2);
        Factory.SetParticles(3);
        Factory.SetStormWidth(4);
        Factory.SetStormHeight(5);
        Factory.SetStormType(Type == stSnow ? stRain : stSnow);

        // CreateSprite returns the base type, so the cast also checks that a storm was really
        // made; the test stops here if it was not.
        const auto* Storm = dynamic_cast<const TStormSprite*>(Sprite.get());
        ASSERT_NE(Storm, nullptr);
        EXPECT_EQ(Storm->ColorIndex(), Type == stSnow ? Snow : Rain);
        EXPECT_EQ(Storm->StormType(), Type);
        EXPECT_EQ(Storm->ParticleCount(), 7);
        EXPECT_EQ(Storm->Particles().size(), 7u);
        EXPECT_EQ(Storm->StormWidth(), 200);
        EXPECT_EQ(Storm->StormHeight(), 150);
    }
}

TEST(StormSpriteFactoryTest, NegativeParticlesReachTheCaller) {
    TScoped<TStormSpriteFactory> Factory(nullptr);
    // The setter takes the negative count without complaint. It is refused when the storm is made,
    // and CreateSprite lets that exception pass on.
    Factory.SetParticles(-3);
    EXPECT_THROW(Factory.CreateSprite(), EVantor);
}

} // namespace
} // namespace nivora
