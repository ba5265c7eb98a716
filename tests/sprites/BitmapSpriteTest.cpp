/*
 * Checks how sprites cut from a grid picture are made, stepped, placed and drawn. The test
 * pictures hold their own coordinates in their pixels, so a drawn pixel tells which part of the
 * picture it came from. In the fixture the factory copies a picture into the surface's format and
 * makes a sprite from its current settings, which the engine then owns. The sprite reads the
 * factory's picture in place, so the picture must outlast its drawing. Rendering an animated
 * sprite also advances it, so the number of drawings matters.
 */
#include "sprites/BitmapSprite.h"

#include "platform/core/Exceptions.h"
#include "raster/CanvasTestSupport.h"
#include "sprites/BitmapSpriteFactory.h"
#include "sprites/SpriteEngine.h"
#include "sprites/SpriteEngineError.h"
#include "sprites/SpriteSurface.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace nivora {
namespace {

using canvastest::BufferCanvas;
using TCell = std::pair<int32_t, int32_t>; // (column, row)

// A pixel that tells where in the picture it came from (X < 256, Y < 128); never 0.
uint16_t Code(int32_t X, int32_t Y) {
    // The column is in the low byte, the row in bits 8 to 14: Code(3, 2) is 0x8203. The top bit
    // tells even Code(0, 0) from an untouched 0.
    return static_cast<uint16_t>(0x8000 | (Y << 8) | X);
}
TCell SourceOf(uint16_t Pixel) {
    // The inverse of Code. An untouched 0 would read as (0, 0) too, so this only makes sense for a
    // pixel that was drawn.
    return {Pixel & 0xFF, (Pixel >> 8) & 0x7F};
}

void SetWord(TBitmap& B, int32_t X, int32_t Y, uint16_t V) {
    // Two bytes per pixel, so X is doubled; memcpy keeps the access independent of the row
    // pointer's type and alignment.
    std::memcpy(B.ScanLine(Y) + 2 * X, &V, sizeof V);
}
uint16_t Word(const TBitmap& B, int32_t X, int32_t Y) {
    uint16_t V;
    std::memcpy(&V, B.ScanLine(Y) + 2 * X, sizeof V);
    return V;
}

// A pf16bit picture whose every pixel holds its own Code.
void Paint(TBitmap& B, int32_t W, int32_t H) {
    B.SetPixelFormat(pf16bit);
    B.SetSize(W, H);
    for (int32_t Y = 0; Y < H; ++Y)
        for (int32_t X = 0; X < W; ++X)
            SetWord(B, X, Y, Code(X, Y));
}

// Every pixel of C: the picture's block from (SrcX, SrcY) in the W x H rectangle at
// (Left, Top), Background elsewhere.
void ExpectBlock(const TDIBCanvas& C, int32_t Left, int32_t Top, int32_t W, int32_t H, int32_t SrcX,
                 int32_t SrcY, uint16_t Background = 0) {
    // Only the first five wrong pixels are reported, enough to fail the test without flooding its
    // output. The rectangle is half-open: column Left + W is already background.
    int32_t Wrong = 0;
    for (int32_t Y = 0; Y < C.Height(); ++Y)
        for (int32_t X = 0; X < C.Width(); ++X) {
            const bool Inside = X >= Left && X < Left + W && Y >= Top && Y < Top + H;
            const uint16_t Want = Inside ? Code(SrcX + X - Left, SrcY + Y - Top) : Background;
            if (C.Pixels(X, Y) != Want && ++Wrong <= 5)
                ADD_FAILURE() << "pixel (" << X << ", " << Y << ") is " << C.Pixels(X, Y)
                              << ", want " << Want;
        }
}

// E may be a base class of what is raised. An exception of an unrelated type is not caught here
// and reaches the test framework.
template <typename E> void ExpectRaises(const std::function<void()>& Action, const char* Message) {
    try {
        Action();
        ADD_FAILURE() << "nothing raised, want \"" << Message << "\"";
    } catch (const E& Error) {
        EXPECT_EQ(Error.Message(), Message);
    }
}

class BitmapSpriteTest : public ::testing::Test {
protected:
    // The factory needs its surface before a picture is set, because SetBitmap converts to the
    // surface's format and refuses without one. Blanking lets a test render several frames and
    // expect 0 around the sprite each time.
    BitmapSpriteTest() {
        Surface.SetBitDepth(bd16);
        Surface.SetBounds(0, 0, 64, 48);
        Surface.SetAutoBlank(true);
        Engine.SetSpriteSurface(&Surface);
        Factory.SetSpriteSurface(&Surface);
    }

    // A sprite of the factory on a coded W x H picture, handed to the engine.
    TBitmapSprite* Make(int32_t W, int32_t H, int32_t FramesX, int32_t FramesY, float X = 0,
                        float Y = 0) {
        // Picture may go at the end of this call because SetBitmap copies it. Direction, interval
        // and transparency are copied by CreateSprite, so a test sets them before calling this. A
        // further call replaces the picture that earlier sprites refer to, so draw only the newest
        // one.
        TBitmap Picture;
        Paint(Picture, W, H);
        Factory.SetBitmap(&Picture);
        Factory.SetFramesX(FramesX);
        Factory.SetFramesY(FramesY);
        std::unique_ptr<TSprite> S = Factory.CreateSprite();
        S->SetX(X);
        S->SetY(Y);
        // The engine owns the sprite from here on; the caller only borrows the pointer.
        return static_cast<TBitmapSprite*>(Engine.AddSprite(std::move(S)));
    }

    // Draws S once with its cell's corner at (0, 0) and tells which cell came out.
    static TCell DrawnCell(TBitmapSprite* S) {
        // X and Y give the centre of the frame. Half its size, rounded down, puts the corner on
        // (0, 0): an 8 pixel frame has X = 4 and its left edge at 4 - 4 = 0.
        S->SetX(static_cast<float>(S->FrameWidth() / 2));
        S->SetY(static_cast<float>(S->FrameHeight() / 2));
        BufferCanvas Target(bd16, 64, 48);
        S->Render(nullptr, Target.Canvas);
        // With 8 pixel cells, cell (1, 0) starts at source column 8, and 8 / 8 = 1. The divisor is
        // the cell size, not the frame size: without a whole grid the two differ, as in a 16 pixel
        // picture of 4 x 0, whose frame is 16 wide and its cells 4.
        const TCell Source = SourceOf(Target.Canvas.Pixels(0, 0));
        return {Source.first / S->CellWidth(), Source.second / S->CellHeight()};
    }

    TScoped<TSpriteSurface> Surface{nullptr};
    TScoped<TBitmapSpriteFactory> Factory{nullptr};
    // Last, so it frees its sprites while their picture still exists.
    TScoped<TSpriteEngine> Engine{nullptr};
};

TEST_F(BitmapSpriteTest, CellsStepThroughTheGridRowByRow) {
    struct TCase {
        TDirection Direction;
        std::vector<TCell> Drawn;
    };
    // The cell changes before each drawing, so the first drawing shows the second cell.
    const TCase Cases[] = {
        {dirForward, {{1, 0}, {2, 0}, {3, 0}, {0, 1}, {1, 1}, {2, 1}, {3, 1}, {0, 0}, {1, 0}}},
        {dirBackward, {{3, 1}, {2, 1}, {1, 1}, {0, 1}, {3, 0}, {2, 0}, {1, 0}, {0, 0}, {3, 1}}},
    };
    for (const TCase& C : Cases) {
        SCOPED_TRACE(C.Direction == dirForward ? "forward" : "backward");
        Factory.SetAnimationDirection(C.Direction);
        TBitmapSprite* S = Make(32, 16, 4, 2);
        ASSERT_TRUE(S->Animated());
        // Nine drawings for eight cells, so both directions pass their wrap: forward from (3, 1)
        // to (0, 0), backward from (0, 0) to (3, 1).
        for (const TCell& Want : C.Drawn) {
            EXPECT_EQ(DrawnCell(S), Want);
            EXPECT_EQ(TCell(S->FrameCol(), S->FrameRow()), Want);
        }
    }
}

TEST_F(BitmapSpriteTest, IntervalCountsFramesBetweenCellChanges) {
    struct TCase {
        int32_t Interval;
        std::vector<int32_t> Columns;
    };
    // With 3 the cell changes at the third, sixth and ninth drawing. The change comes before the
    // drawing, so the first cell shows only twice and the next ones three times. 0 behaves like 1.
    const TCase Cases[] = {
        {0, {1, 2, 3, 0, 1, 2}},
        {1, {1, 2, 3, 0, 1, 2}},
        {3, {0, 0, 1, 1, 1, 2, 2, 2, 3}},
    };
    for (const TCase& C : Cases) {
        SCOPED_TRACE(C.Interval);
        Factory.SetAnimationInterval(C.Interval);
        TBitmapSprite* S = Make(16, 4, 4, 1);
        for (int32_t Want : C.Columns)
            EXPECT_EQ(DrawnCell(S), TCell(Want, 0));
    }
}

TEST_F(BitmapSpriteTest, WithoutWholeGridDrawsFirstCellCentredOnFrame) {
    struct TCase {
        int32_t W, H, FramesX, FramesY;
        float X, Y;
        TRect Bounds; // last pixel inclusive
    };
    // The left edge is X less half the whole picture's width, the right edge follows from the
    // cell's width. Third row: 20 - 16 / 2 = 12 and 12 + 4 - 1 = 15. Last row: the count of 2
    // halves the height to 3, rows 17 to 19, while -1 leaves the width whole.
    const TCase Cases[] = {
        {8, 6, 0, 0, 20, 20, {16, 17, 23, 22}},  // whole picture
        {4, 4, 0, 0, 10, 10, {8, 8, 11, 11}},    // even sizes: one pixel more left of centre
        {16, 6, 4, 0, 20, 20, {12, 17, 15, 22}}, // a quarter wide, centred by the whole width
        {8, 6, -1, 2, 20, 20, {16, 17, 23, 19}}, // a negative count is no grid either
    };
    for (const TCase& C : Cases) {
        SCOPED_TRACE(testing::Message()
                     << C.W << " x " << C.H << " in " << C.FramesX << " x " << C.FramesY);
        TBitmapSprite* S = Make(C.W, C.H, C.FramesX, C.FramesY, C.X, C.Y);
        EXPECT_FALSE(S->Animated());
        TRect R;
        S->GetBounds(R);
        EXPECT_EQ(R, C.Bounds);
        // Drawn the same twice: nothing steps.
        for (int Frame = 0; Frame < 2; ++Frame) {
            BufferCanvas Target(bd16, 64, 48);
            S->Render(nullptr, Target.Canvas);
            // The bounds include their last pixel, so 16 to 23 is 23 - 16 + 1 = 8 wide.
            ExpectBlock(Target.Canvas, R.Left, R.Top, R.Right - R.Left + 1, R.Bottom - R.Top + 1, 0,
                        0);
        }
    }
}

TEST_F(BitmapSpriteTest, PixelsBeyondTheLastWholeCellAreNeverDrawn) {
    // 100 / 3 gives cells of 33 pixels and leaves source column 99 over. X = 16 is 33 / 2 rounded
    // down, so the cell starts at target column 0.
    TBitmapSprite* S = Make(100, 4, 3, 1, 16, 2);
    EXPECT_EQ(S->CellWidth(), 33);
    std::set<int32_t> Seen;
    for (int Frame = 0; Frame < 3; ++Frame) {
        BufferCanvas Target(bd16, 64, 48);
        S->Render(nullptr, Target.Canvas);
        for (int32_t X = 0; X < 33; ++X)
            Seen.insert(SourceOf(Target.Canvas.Pixels(X, 0)).first);
        // Just right of the cell. No picture pixel is 0, so 0 here means the drawing stopped at
        // the cell's edge.
        EXPECT_EQ(Target.Canvas.Pixels(33, 0), 0);
    }
    // The three drawings show cells 1, 2 and 0, together source columns 0 to 98.
    EXPECT_EQ(Seen.size(), 99u);
    EXPECT_EQ(*Seen.rbegin(), 98);
}

TEST_F(BitmapSpriteTest, FrameDrawsAtPositionLessSurfaceOffset) {
    const TPoint Offsets[] = {{0, 0}, {3, 5}, {-2, 1}};
    // RenderFrame reaches this sprite through the engine, so the pointer is not kept. Centre 10
    // less half of 4 puts the corner at 8; offset (3, 5) moves it to (5, 3), and offset (-2, 1) to
    // (10, 7).
    Make(4, 4, 0, 0, 10, 10);
    Surface.SetUseVirtualSize(true);
    for (const TPoint& O : Offsets) {
        SCOPED_TRACE(testing::Message() << "offset " << O.X << ", " << O.Y);
        Surface.SetOffsetX(O.X);
        Surface.SetOffsetY(O.Y);
        Surface.RenderFrame();
        ExpectBlock(Surface.DIBCanvas(), 8 - O.X, 8 - O.Y, 4, 4, 0, 0);
    }
}

TEST_F(BitmapSpriteTest, TransparencyKeysOnBottomLeftPixel) {
    // Key lacks the top bit that Code sets, so just the two pixels written below match it.
    // Background is the target's fill byte 0x11 twice.
    constexpr uint16_t Key = 0x0042;
    constexpr uint16_t Background = 0x1111;
    constexpr uint16_t FactoryIndex = 0x1234;
    TBitmap Picture;
    Paint(Picture, 8, 4);
    // Row 3 is the lowest of four, so the sprite takes its key from here. The pixel at (5, 1)
    // shows that the key then applies to the rest of the picture.
    SetWord(Picture, 0, 3, Key);
    SetWord(Picture, 5, 1, Key);
    Factory.SetBitmap(&Picture);
    Factory.SetTransparentColorIndex(FactoryIndex);

    for (const bool Transparent : {false, true}) {
        SCOPED_TRACE(Transparent ? "transparent" : "opaque");
        Factory.SetTransparent(Transparent);
        std::unique_ptr<TSprite> Made = Factory.CreateSprite();
        auto* S = static_cast<TBitmapSprite*>(Made.get());
        EXPECT_EQ(S->Transparent(), Transparent);
        EXPECT_EQ(S->TransparentColorIndex(), Key);
        // The factory's index reaches the canvas but not the drawing.
        EXPECT_EQ(S->DIBCanvas().TransparentIndex(), FactoryIndex);

        S->SetX(4);
        S->SetY(2);
        BufferCanvas Target(bd16, 8, 4, false, 0x11);
        S->Render(nullptr, Target.Canvas);
        // Rendering has replaced the factory's index with the sprite's own key, for the opaque
        // sprite as well.
        EXPECT_EQ(S->DIBCanvas().TransparentIndex(), Key);
        for (int32_t Y = 0; Y < 4; ++Y)
            for (int32_t X = 0; X < 8; ++X) {
                const uint16_t Source = Word(Factory.Bitmap(), X, Y);
                const uint16_t Want = Transparent && Source == Key ? Background : Source;
                EXPECT_EQ(Target.Canvas.Pixels(X, Y), Want) << X << ", " << Y;
            }
    }
}

TEST_F(BitmapSpriteTest, CreateSpriteCopiesSettingsThatLaterChangesLeaveAlone) {
    Factory.SetAnimationInterval(3);
    Factory.SetAnimationDirection(dirBackward);
    Factory.SetTransparent(true);
    TBitmapSprite* S = Make(32, 16, 4, 2);

    TBitmap& Picture = Factory.Bitmap();
    // Only settings are copied; the pixels stay shared with the factory.
    EXPECT_EQ(S->Bitmap(), &Picture);
    EXPECT_TRUE(S->Animated());
    EXPECT_EQ(S->FramesX(), 4);
    EXPECT_EQ(S->FramesY(), 2);
    EXPECT_EQ(S->FrameWidth(), 8);
    EXPECT_EQ(S->FrameHeight(), 8);
    EXPECT_EQ(S->AnimationInterval(), 3);
    EXPECT_EQ(S->AnimationDirection(), dirBackward);
    EXPECT_TRUE(S->Transparent());
    EXPECT_EQ(S->TransparentColorIndex(), Code(0, 15));
    // The canvas reads the picture in place, top row first.
    const TDIBCanvas& Canvas = S->DIBCanvas();
    EXPECT_EQ(Canvas.Bits(), Picture.ScanLine(15));
    EXPECT_TRUE(Canvas.BottomUp());
    EXPECT_EQ(Canvas.BitDepth(), bd16);
    EXPECT_EQ(Canvas.Width(), 32);
    EXPECT_EQ(Canvas.Height(), 16);
    EXPECT_EQ(Canvas.Pixels(3, 0), Code(3, 0));

    Factory.SetFramesX(2);
    Factory.SetFramesY(0);
    Factory.SetAnimationInterval(7);
    Factory.SetAnimationDirection(dirForward);
    Factory.SetTransparent(false);
    // The flag on the shared picture does follow the factory, so the sprite has to hold its own.
    EXPECT_FALSE(Picture.Transparent());
    EXPECT_TRUE(S->Animated());
    EXPECT_EQ(S->FramesX(), 4);
    EXPECT_EQ(S->FramesY(), 2);
    EXPECT_EQ(S->AnimationInterval(), 3);
    EXPECT_EQ(S->AnimationDirection(), dirBackward);
    EXPECT_TRUE(S->Transparent());

    std::unique_ptr<TSprite> Made = Factory.CreateSprite();
    auto* Next = static_cast<TBitmapSprite*>(Made.get());
    EXPECT_FALSE(Next->Animated());
    // 2 x 0 is no whole grid, so the frame is the full 32 x 16 picture, although the cell is still
    // 32 / 2 = 16 wide.
    EXPECT_EQ(Next->FrameWidth(), 32);
    EXPECT_EQ(Next->FrameHeight(), 16);
    EXPECT_EQ(Next->CellWidth(), 16);
    EXPECT_FALSE(Next->Transparent());
}

TEST_F(BitmapSpriteTest, PictureWithoutRowsOrOddWidthMakesNoSprite) {
    ExpectRaises<EVantor>(
        [&] {
            Factory.Bitmap().SetPixelFormat(pf16bit);
            Factory.Bitmap().SetSize(6, 4);
            Factory.CreateSprite();
        },
        "Bitmap Width must be a multiple of 4");
    ExpectRaises<EInvalidGraphicOperation>(
        [&] {
            // The width is valid this time, which leaves the missing rows as the only reason to
            // refuse.
            Factory.Bitmap().SetSize(8, 0);
            Factory.CreateSprite();
        },
        "Scan line index out of range");
    ExpectRaises<EInvalidGraphicOperation>(
        [&] {
            Factory.Bitmap().Assign(nullptr);
            Factory.CreateSprite();
        },
        "Scan line index out of range");

    // A sprite that fails to take a new picture keeps drawing its old one.
    TBitmap Old;
    Paint(Old, 4, 4);
    // The sprite refers to Old without copying it, so Old is declared first and outlives it.
    TBitmapSprite S(&Old);
    TBitmap Odd;
    Paint(Odd, 6, 4);
    ExpectRaises<EVantor>([&] { S.TakeBitmap(&Odd); }, "Bitmap Width must be a multiple of 4");
    TBitmap Flat;
    Paint(Flat, 8, 0);
    ExpectRaises<EInvalidGraphicOperation>([&] { S.TakeBitmap(&Flat); },
                                           "Scan line index out of range");
    // A refusal must come before anything in the sprite changes: after two of them both the
    // pointer and the drawing are still those of Old.
    EXPECT_EQ(S.Bitmap(), &Old);
    S.SetX(2);
    S.SetY(2);
    BufferCanvas Target(bd16, 8, 8);
    S.Render(nullptr, Target.Canvas);
    ExpectBlock(Target.Canvas, 0, 0, 4, 4, 0, 0);
}

TEST_F(BitmapSpriteTest, SmallerGridMovesCellBackInside) {
    Factory.SetAnimationDirection(dirBackward);
    TBitmapSprite* S = Make(32, 16, 4, 2);
    EXPECT_EQ(DrawnCell(S), TCell(3, 1));

    S->SetFramesX(6);
    EXPECT_EQ(TCell(S->FrameCol(), S->FrameRow()), TCell(3, 1));
    // Six columns left column 3 alone; among two it no longer exists and goes to 0, not to the
    // nearest column 1. Row 1 is still valid and stays until FramesY shrinks too.
    S->SetFramesX(2);
    EXPECT_EQ(TCell(S->FrameCol(), S->FrameRow()), TCell(0, 1));
    EXPECT_EQ(S->FrameWidth(), 16);
    S->SetFramesY(1);
    EXPECT_EQ(TCell(S->FrameCol(), S->FrameRow()), TCell(0, 0));
    EXPECT_EQ(S->FrameHeight(), 16);
    // Stepping goes on from the moved cell: one back from (0, 0) in a 2 x 1 grid wraps to (1, 0).
    EXPECT_EQ(DrawnCell(S), TCell(1, 0));
}

TEST_F(BitmapSpriteTest, StepsWithoutWholeGridStayOnThePicture) {
    struct TCase {
        int32_t FramesX, FramesY;
    };
    const TCase Cases[] = {{0, 0}, {4, 0}, {0, 2}, {-3, -1}};
    for (const TDirection Direction : {dirForward, dirBackward})
        for (const TCase& C : Cases) {
            SCOPED_TRACE(testing::Message() << C.FramesX << " x " << C.FramesY << " direction "
                                            << static_cast<int>(Direction));
            Factory.SetAnimationDirection(Direction);
            TBitmapSprite* S = Make(16, 8, C.FramesX, C.FramesY);
            // The factory leaves such sprites still. Switching animation on by hand makes drawing
            // step with counts of 0 or less, which must not lead to a cell off the picture.
            S->SetAnimated(true);
            for (int Frame = 0; Frame < 6; ++Frame) {
                const TCell Cell = DrawnCell(S);
                EXPECT_EQ(Cell, TCell(S->FrameCol(), S->FrameRow()));
                EXPECT_GE(Cell.first, 0);
                // A count below 1 acts as a single cell: 4 x 0 stays in row 0 with columns 0 to 3,
                // and -3 x -1 stays at (0, 0).
                EXPECT_LT(Cell.first, std::max(C.FramesX, 1));
                EXPECT_GE(Cell.second, 0);
                EXPECT_LT(Cell.second, std::max(C.FramesY, 1));
            }
        }
}

TEST_F(BitmapSpriteTest, DrawsNothingOnceItsPictureIsGoneOrDoesNotFit) {
    struct TCase {
        const char* Name;
        // Runs after the sprite is made and before it is drawn.
        std::function<void(TBitmapSprite*)> Spoil;
        TBitDepth TargetDepth;
    };
    const TCase Cases[] = {
        {"picture dropped", [](TBitmapSprite* S) { S->TakeBitmap(nullptr); }, bd16},
        {"picture replaced",
         [this](TBitmapSprite*) {
             // The factory's picture becomes 16 x 8 while the sprite was set up for 8 x 4.
             TBitmap Bigger;
             Paint(Bigger, 16, 8);
             Factory.SetBitmap(&Bigger);
         },
         bd16},
        {"picture converted", [this](TBitmapSprite*) { Factory.Bitmap().SetPixelFormat(pf8bit); },
         bd16},
        {"target of another depth", [](TBitmapSprite*) {}, bd8},
    };
    for (const TCase& C : Cases) {
        SCOPED_TRACE(C.Name);
        // Make sets a new picture, so nothing of the previous case's change remains. Centre (4, 2)
        // puts the sprite wholly inside the target, where a drawing would leave nonzero pixels.
        TBitmapSprite* S = Make(8, 4, 0, 0, 4, 2);
        C.Spoil(S);
        BufferCanvas Target(C.TargetDepth, 16, 8);
        S->Render(nullptr, Target.Canvas);
        EXPECT_TRUE(canvastest::NonZeroPixels(Target.Canvas).empty());
        EXPECT_TRUE(Target.Memory.GuardsIntact());
    }
}

TEST(BitmapSpriteFactoryTest, SetBitmapRefusesWithoutChangingThePicture) {
    struct TCase {
        bool Linked;
        TBitDepth Depth;
        int32_t Width;
        const char* Message;
    };
    // The first two rows differ only in width and raise the same message, so the width plays no
    // part in it. The last one has its surface, but an 8-bit one without a palette.
    const TCase Cases[] = {
        {false, bd16, 12, "SpriteSurface property must be assigned"},
        {false, bd16, 6, "SpriteSurface property must be assigned"},
        {true, bd8, 12, "ColorPalette property must be assigned"},
    };
    for (const TCase& C : Cases) {
        SCOPED_TRACE(C.Message);
        TScoped<TSpriteSurface> Surface(nullptr);
        Surface.SetBitDepth(C.Depth);
        TScoped<TBitmapSpriteFactory> Factory(nullptr);
        if (C.Linked)
            Factory.SetSpriteSurface(&Surface);
        // Painted directly, since SetBitmap refuses here. The size 8 x 4 differs from the refused
        // pictures in both directions, so a half-made change would show.
        Paint(Factory.Bitmap(), 8, 4);
        TBitmap Value;
        Paint(Value, C.Width, 2);
        ExpectRaises<Exception>([&] { Factory.SetBitmap(&Value); }, C.Message);
        EXPECT_EQ(Factory.Bitmap().Width(), 8);
        EXPECT_EQ(Factory.Bitmap().Height(), 4);
        EXPECT_EQ(Factory.Bitmap().PixelFormat(), pf16bit);
        EXPECT_EQ(Word(Factory.Bitmap(), 7, 3), Code(7, 3));
    }
}

// A picture that is only stretched behind the sprites may have any width; the sprites
// made from it may not.
TEST(BitmapSpriteFactoryTest, PicturesOfAnyWidthAreTakenButMakeNoSprite) {
    TScoped<TSpriteSurface> Surface(nullptr);
    Surface.SetBitDepth(bd16);
    TScoped<TBitmapSpriteFactory> Factory(nullptr);
    Factory.SetSpriteSurface(&Surface);
    for (const int32_t Width : {1, 2, 3, 5, 127}) {
        SCOPED_TRACE(Width);
        TBitmap Value;
        Value.SetPixelFormat(pf24bit);
        Value.SetSize(Width, 3);
        // The last pixel of the last row is the one a wrong row length would lose or misplace.
        // Pixel (0, 0) stays black even at width 1, as it is in another row.
        Value.SetPixelRGB(Width - 1, 2, 0xFFFFFF);
        Factory.SetBitmap(&Value);
        const TBitmap& Picture = Factory.Bitmap();
        EXPECT_EQ(Picture.PixelFormat(), pf16bit);
        // Has to hold before the next check, which reads column Width - 1.
        ASSERT_EQ(Picture.Width(), Width);
        EXPECT_EQ(Picture.PixelRGB(Width - 1, 2), 0xFFFFFFu);
        EXPECT_EQ(Picture.PixelRGB(0, 0), 0u);
        ExpectRaises<EVantor>([&] { Factory.CreateSprite(); },
                              "Bitmap Width must be a multiple of 4");
    }
}

TEST(BitmapSpriteFactoryTest, SetBitmapTakesACopyInTheSurfaceFormat) {
    TScoped<TSpriteSurface> Surface(nullptr);
    Surface.SetBitDepth(bd16);
    TScoped<TBitmapSpriteFactory> Factory(nullptr);
    Factory.SetSpriteSurface(&Surface);
    EXPECT_EQ(Factory.SupportedBitDepths(), TBitDepths({bd8, bd15, bd16}));

    TBitmap Value;
    Value.SetPixelFormat(pf24bit);
    Value.SetSize(4, 2);
    Value.SetPixelRGB(0, 0, 0xFF0000);
    Value.SetPixelRGB(1, 0, 0x0000FF);
    Value.SetPixelRGB(3, 1, 0xFFFFFF);
    Factory.SetBitmap(&Value);
    const TBitmap& Picture = Factory.Bitmap();
    EXPECT_NE(&Picture, &Value);
    EXPECT_EQ(Picture.PixelFormat(), pf16bit);
    EXPECT_EQ(Picture.Width(), 4);
    EXPECT_EQ(Picture.Height(), 2);
    // A 16-bit pixel has 5 red, 6 green and 5 blue bits from the top, so full red becomes 0xF800,
    // full blue 0x001F and white 0xFFFF. Pixel (2, 0) was never set.
    EXPECT_EQ(Word(Picture, 0, 0), 0xF800);
    EXPECT_EQ(Word(Picture, 1, 0), 0x001F);
    EXPECT_EQ(Word(Picture, 2, 0), 0x0000);
    EXPECT_EQ(Word(Picture, 3, 1), 0xFFFF);

    // nullptr empties the picture, surface or not.
    Factory.SetSpriteSurface(nullptr);
    // There is nothing to convert, so the missing surface raises no exception here as it does for
    // a real picture.
    Factory.SetBitmap(nullptr);
    EXPECT_TRUE(Factory.Bitmap().Empty());
}

} // namespace
} // namespace nivora
