/*
 * Checks line drawing in two layers. ClipLine is tested alone, with a table of end points and what
 * one pass turns them into, and LineTo is then run on the same table to show that it draws just
 * the clipped segment. Other tests compare LineTo with pixel sets worked out by hand, follow the
 * pen from call to call, and call DrawLine directly in memory rows. Drawn pixels are found by
 * collecting the non-zero ones, so the tests rely on canvases that start at 0 and on a pen whose
 * stored value is not 0.
 */
#include "raster/DIBCanvas.h"

#include "raster/CanvasTestSupport.h"

#include <gtest/gtest.h>

#include <climits>
#include <memory>
#include <string>
#include <vector>

namespace nivora {
namespace {

using canvastest::BufferCanvas;
using canvastest::NonZeroPixels;
using canvastest::PixelSet;

// Both bytes are non-zero and different, so a bd8 pixel, which keeps only 0xEF, still counts as
// drawn, and swapped bytes in a 16-bit pixel would show.
constexpr uint16_t Pen = 0xBEEF;
constexpr int32_t Side = 100;
// The clipping rectangle has inclusive edges: Right and Bottom are 99, the last column and row,
// and not 100 as in the half-open rectangles used for CopyRect.
const TRect Bounds100 = Rect(0, 0, Side - 1, Side - 1);

// Both ends are included, so Row(0, 0, 3) holds four pixels. A set has no order, so these helpers
// describe which pixels are drawn and not in which direction.
PixelSet Row(int32_t Y, int32_t X0, int32_t X1) {
    PixelSet S;
    for (int32_t X = X0; X <= X1; ++X)
        S.insert({X, Y});
    return S;
}

PixelSet Column(int32_t X, int32_t Y0, int32_t Y1) {
    PixelSet S;
    for (int32_t Y = Y0; Y <= Y1; ++Y)
        S.insert({X, Y});
    return S;
}

// Takes a number of pixels instead of an end point: Diagonal(0, 0, 5) ends at (4, 4).
PixelSet Diagonal(int32_t X0, int32_t Y0, int32_t Count) {
    PixelSet S;
    for (int32_t I = 0; I < Count; ++I)
        S.insert({X0 + I, Y0 + I});
    return S;
}

// Every combination the canvas must draw identically in canvas coordinates.
struct Layout {
    TBitDepth Depth;
    bool BottomUp;
};
const std::vector<Layout> AllLayouts = {{bd8, false}, {bd8, true},   {bd15, false},
                                        {bd15, true}, {bd16, false}, {bd16, true}};

// The depth indexes the array, which ties the names to the values 0, 1 and 2 for bd8, bd15 and
// bd16.
std::string Describe(const Layout& L) {
    static const char* const Names[] = {"bd8", "bd15", "bd16"};
    return std::string(Names[L.Depth]) + (L.BottomUp ? " bottom-up" : " top-down");
}

// The pen colour is set here because LineTo takes none; a canvas left with its initial colour of 0
// would draw pixels that cannot be told from the background.
std::unique_ptr<BufferCanvas> NewCanvas(const Layout& L) {
    auto B = std::make_unique<BufferCanvas>(L.Depth, Side, Side, L.BottomUp);
    B->Canvas.SetPenColor(Pen);
    return B;
}

// LineTo starts at the pen, so MoveTo has to come first. The result holds whatever is non-zero on
// the canvas, including earlier lines, so the callers use a new canvas for each line.
PixelSet Draw(BufferCanvas& B, TPoint From, TPoint To) {
    B.Canvas.MoveTo(From.X, From.Y);
    B.Canvas.LineTo(To.X, To.Y);
    return NonZeroPixels(B.Canvas);
}

// Lines store the pen colour unchanged: the low byte only in bd8, the whole word otherwise.
void ExpectPenColour(const BufferCanvas& B, const PixelSet& Pixels) {
    const uint16_t Stored = B.Canvas.BitDepth() == bd8 ? (Pen & 0xFF) : Pen;
    for (const auto& [X, Y] : Pixels)
        ASSERT_EQ(B.Canvas.Pixels(X, Y), Stored) << "at " << X << "," << Y;
}

TEST(DIBCanvasLineTo, DrawsTheRasterisedPixels) {
    struct Case {
        const char* Name;
        TPoint From, To;
        PixelSet Expected;
    };
    // The sets fix the exact steps, which depend on the direction. From (0, 0) to (4, 2) the line
    // ends on pixel (4, 1) and does not touch its target, while the reverse line starts on (4, 2)
    // and ends on (0, 1). The line to (5, 1) never leaves row 0.
    const std::vector<Case> Cases = {
        {"single point", {5, 5}, {5, 5}, {{5, 5}}},
        {"vertical down", {7, 2}, {7, 6}, Column(7, 2, 6)},
        {"vertical up", {7, 6}, {7, 2}, Column(7, 2, 6)},
        {"wide, steps late", {0, 0}, {4, 2}, {{0, 0}, {1, 0}, {2, 0}, {3, 1}, {4, 1}}},
        {"wide, reversed", {4, 2}, {0, 0}, {{4, 2}, {3, 2}, {2, 2}, {1, 1}, {0, 1}}},
        {"wide, away from origin",
         {10, 20},
         {14, 22},
         {{10, 20}, {11, 20}, {12, 20}, {13, 21}, {14, 21}}},
        {"shallow stays on first row", {0, 0}, {5, 1}, Row(0, 0, 5)},
        {"tall, steps at once", {0, 0}, {2, 4}, {{0, 0}, {1, 1}, {1, 2}, {2, 3}, {2, 4}}},
        {"tall, reversed", {2, 4}, {0, 0}, {{2, 4}, {1, 3}, {1, 2}, {0, 1}, {0, 0}}},
        {"diagonal", {0, 0}, {4, 4}, Diagonal(0, 0, 5)},
        {"anti-diagonal", {0, 4}, {4, 0}, {{0, 4}, {1, 3}, {2, 2}, {3, 1}, {4, 0}}},
        {"horizontal leftwards", {3, 0}, {0, 0}, Row(0, 0, 3)},
        {"clipped at the right edge", {50, 50}, {150, 50}, Row(50, 50, 99)},
        // Unlike PutPixel, lines reach the last column and the last row.
        {"last row", {0, 99}, {99, 99}, Row(99, 0, 99)},
        {"last column", {99, 0}, {99, 99}, Column(99, 0, 99)},
        {"whole diagonal", {0, 0}, {99, 99}, Diagonal(0, 0, 100)},
    };
    for (const Layout& L : AllLayouts) {
        for (const Case& K : Cases) {
            SCOPED_TRACE(Describe(L) + ": " + K.Name);
            auto B = NewCanvas(L);
            const PixelSet Drawn = Draw(*B, K.From, K.To);
            EXPECT_EQ(Drawn, K.Expected);
            ExpectPenColour(*B, Drawn);
            // The pen goes to the requested point even if no pixel was drawn there: after the
            // clipped case it is at (150, 50), not (99, 50).
            EXPECT_EQ(B->Canvas.PenPos(), K.To);
            EXPECT_TRUE(B->Memory.GuardsIntact());
        }
    }
}

// One pass of ClipLine: Result, and the end points as it leaves them.
struct ClipCase {
    // Q1 and Q2 are checked on failure too. They may equal the input, or one end may already have
    // been moved before the segment turned out to miss the rectangle.
    const char* Name;
    TRect R;
    TPoint P1, P2;
    bool Result;
    TPoint Q1, Q2;
};

// An exact example is the segment from (5, 120) to (120, 5), where X + Y stays 125: it meets the
// bottom edge Y = 99 at X = 26 and the right edge X = 99 at Y = 26. The ends keep their roles, so
// a reversed segment gives the same points in swapped order. In the extreme cases the difference
// between two coordinates reaches 4294967295, which needs more than 32 bits. The extreme
// anti-diagonal has X + Y = -1, just off the corner, and shrinks to the single point (0, 0).
const std::vector<ClipCase> ClipCases = {
    {"both inside, edges inclusive", Bounds100, {0, 0}, {99, 99}, true, {0, 0}, {99, 99}},
    {"both inside an offset rect",
     Rect(10, 20, 30, 40),
     {10, 20},
     {30, 40},
     true,
     {10, 20},
     {30, 40}},
    {"both beyond left", Bounds100, {-5, 10}, {-1, 90}, false, {-5, 10}, {-1, 90}},
    {"both beyond right", Bounds100, {100, 0}, {150, 99}, false, {100, 0}, {150, 99}},
    {"both beyond top", Bounds100, {10, -1}, {90, -50}, false, {10, -1}, {90, -50}},
    {"both beyond bottom", Bounds100, {0, 100}, {99, 100}, false, {0, 100}, {99, 100}},
    {"beyond top, one also beyond left", Bounds100, {-5, -5}, {50, -1}, false, {-5, -5}, {50, -1}},
    {"second end out to the right", Bounds100, {50, 50}, {150, 50}, true, {50, 50}, {99, 50}},
    {"first end out to the right", Bounds100, {150, 50}, {50, 50}, true, {99, 50}, {50, 50}},
    {"out through the bottom of an offset rect",
     Rect(10, 20, 30, 40),
     {20, 30},
     {20, 100},
     true,
     {20, 30},
     {20, 40}},
    {"in through the bottom of an offset rect",
     Rect(10, 20, 30, 40),
     {20, 100},
     {20, 30},
     true,
     {20, 40},
     {20, 30}},
    {"both outside, through bottom and right",
     Bounds100,
     {5, 120},
     {120, 5},
     true,
     {26, 99},
     {99, 26}},
    {"both outside, through top and right",
     Bounds100,
     {-10, -10},
     {200, 120},
     true,
     {6, 0},
     {99, 57}},
    {"both outside an offset rect",
     Rect(10, 20, 30, 40),
     {0, 0},
     {40, 60},
     true,
     {14, 20},
     {27, 40}},
    {"both outside an offset rect, other diagonal",
     Rect(10, 20, 30, 40),
     {5, 45},
     {35, 15},
     true,
     {10, 40},
     {30, 20}},
    // Column crossing (0, 0) and row crossing (2, 0) are both on the edges; the row wins.
    {"row crossing wins", Bounds100, {-6, -6}, {3, 1}, true, {2, 0}, {3, 1}},
    // Row crossing x = -0.7 truncates toward zero to 0 and beats the column crossing (0, 2).
    {"crossing truncates toward zero", Bounds100, {-6, -6}, {2, 4}, true, {0, 0}, {2, 4}},
    // The first end lands on the corner, the second cannot be moved: false, yet rewritten.
    {"misses the top-left corner", Bounds100, {-6, 0}, {3, -1}, false, {0, 0}, {3, -1}},
    {"misses the bottom-left corner", Bounds100, {-30, 93}, {3, 100}, false, {0, 99}, {3, 100}},
    {"passes the corner at a distance",
     Bounds100,
     {-20, 90},
     {20, 130},
     false,
     {-20, 90},
     {20, 130}},
    {"full width horizontal", Bounds100, {INT32_MIN, 0}, {INT32_MAX, 0}, true, {0, 0}, {99, 0}},
    {"full height vertical", Bounds100, {0, INT32_MAX}, {0, INT32_MIN}, true, {0, 99}, {0, 0}},
    {"extreme diagonal",
     Bounds100,
     {INT32_MIN, INT32_MIN},
     {INT32_MAX, INT32_MAX},
     true,
     {0, 0},
     {99, 99}},
    {"extreme diagonal reversed",
     Bounds100,
     {INT32_MAX, INT32_MAX},
     {INT32_MIN, INT32_MIN},
     true,
     {99, 99},
     {0, 0}},
    {"extreme anti-diagonal",
     Bounds100,
     {INT32_MIN, INT32_MAX},
     {INT32_MAX, INT32_MIN},
     true,
     {0, 0},
     {0, 0}},
    {"extreme, nearly flat", Bounds100, {INT32_MIN, 50}, {INT32_MAX, 51}, true, {0, 51}, {99, 51}},
    {"from inside to an extreme corner",
     Bounds100,
     {50, 50},
     {INT32_MAX, INT32_MIN + 7},
     true,
     {50, 50},
     {99, 1}},
    {"from inside to the opposite extreme",
     Bounds100,
     {50, 50},
     {INT32_MIN, INT32_MIN},
     true,
     {50, 50},
     {0, 0}},
    {"from the corner to far right", Bounds100, {0, 0}, {INT32_MAX, 1}, true, {0, 0}, {99, 0}},
    {"extreme, missing",
     Bounds100,
     {INT32_MIN, 3},
     {4, INT32_MAX},
     false,
     {INT32_MIN, 3},
     {4, INT32_MAX}},
    {"extreme, missing the other way",
     Bounds100,
     {100, INT32_MAX},
     {INT32_MIN, 0},
     false,
     {100, INT32_MAX},
     {INT32_MIN, 0}},
};

TEST(DIBCanvasClipLine, OnePassResults) {
    for (const ClipCase& K : ClipCases) {
        SCOPED_TRACE(K.Name);
        // ClipLine rewrites the four coordinates in place, so it works on copies and the table
        // stays intact for the drawing test.
        int32_t X1 = K.P1.X, Y1 = K.P1.Y, X2 = K.P2.X, Y2 = K.P2.Y;
        const TRect R = K.R;
        EXPECT_EQ(TDIBCanvas::ClipLine(X1, Y1, X2, Y2, R), K.Result);
        EXPECT_EQ((TPoint{X1, Y1}), K.Q1);
        EXPECT_EQ((TPoint{X2, Y2}), K.Q2);
        // The rectangle is only an input and must come back unchanged.
        EXPECT_EQ(R, K.R);
    }
}

// LineTo draws exactly the clipped segment, or nothing when clipping fails, and always
// leaves the pen on the unclipped target.
TEST(DIBCanvasLineTo, DrawsTheClippedSegment) {
    for (const Layout& L : AllLayouts) {
        for (const ClipCase& K : ClipCases) {
            // LineTo clips to the canvas's own bounds, so only the cases made for a 100 x 100
            // canvas apply; those with an offset rectangle are left to the test above.
            if (K.R != Bounds100)
                continue;
            SCOPED_TRACE(Describe(L) + ": " + K.Name);
            auto Clipped = NewCanvas(L);
            const PixelSet Drawn = Draw(*Clipped, K.P1, K.P2);
            EXPECT_EQ(Clipped->Canvas.PenPos(), K.P2);
            EXPECT_TRUE(Clipped->Memory.GuardsIntact());
            // Nothing may be drawn here even if ClipLine had already moved an end onto the canvas,
            // as in the case that leaves (0, 0) behind.
            if (!K.Result) {
                EXPECT_TRUE(Drawn.empty());
                continue;
            }
            // The expected picture is drawn from Q1 to Q2, which lie inside the bounds and so pass
            // clipping unchanged. Requiring a non-empty set as well rules out two blank canvases
            // agreeing.
            auto Direct = NewCanvas(L);
            EXPECT_EQ(Drawn, Draw(*Direct, K.Q1, K.Q2));
            EXPECT_FALSE(Drawn.empty());
        }
    }
}

TEST(DIBCanvasLineTo, ContinuesFromTheUnclippedTarget) {
    auto B = NewCanvas({bd16, false});
    B->Canvas.MoveTo(50, 50);
    B->Canvas.LineTo(150, 50);
    B->Canvas.LineTo(150, 60); // wholly beyond the right edge
    EXPECT_EQ(B->Canvas.PenPos(), (TPoint{150, 60}));
    EXPECT_EQ(NonZeroPixels(B->Canvas), Row(50, 50, 99));
    // Starts from (150, 60) and is cut to columns 99 down to 50 of row 60. Had the pen stopped at
    // the clipped end (99, 50) instead, this line would slant and the expected second row would
    // not appear.
    B->Canvas.LineTo(50, 60);
    PixelSet Expected = Row(50, 50, 99);
    Expected.merge(Row(60, 50, 99));
    EXPECT_EQ(NonZeroPixels(B->Canvas), Expected);
}

TEST(DIBCanvasLineTo, MoveToOnlyMovesThePen) {
    auto B = NewCanvas({bd16, false});
    // The pen position is not limited to the canvas, so both coordinates have to be kept as given.
    B->Canvas.MoveTo(-7, INT32_MAX);
    EXPECT_EQ(B->Canvas.PenPos(), (TPoint{-7, INT32_MAX}));
    EXPECT_TRUE(NonZeroPixels(B->Canvas).empty());
}

// DrawLine takes memory rows and does no clipping of its own.
TEST(DIBCanvasDrawLine, UsesMemoryRows) {
    BufferCanvas B(bd16, 8, 4, true);
    // The colour is an argument here, so the pen colour is not set. Its two bytes are equal, which
    // lets the check below look at one byte per pixel whatever the byte order.
    B.Canvas.DrawLine(0, 0, 3, 0, 0x1111);
    // Memory row 0 of a bottom-up canvas is canvas row 3.
    EXPECT_EQ(NonZeroPixels(B.Canvas), Row(3, 0, 3));
    // Steps two bytes per pixel through the start of the buffer, confirming in raw memory that the
    // line lies in the first stored row.
    for (int32_t X = 0; X <= 3; ++X)
        EXPECT_EQ(B.Memory.Data()[2 * X], 0x11);
    EXPECT_TRUE(B.Memory.GuardsIntact());
}

} // namespace
} // namespace nivora
