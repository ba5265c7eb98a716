/*
 * Checks CopyRect, the block transfer between two canvases, over the pixel formats and row orders.
 * The table tests stamp a source so that a pixel's value depends on its position, copy a block
 * into a destination of zeros and let ExpectBlock compare the whole destination. Two others look
 * at raw memory rows and at pixels equal to the transparent key. The last test sends thousands of
 * generated blocks through both CopyRect and a slow pixel-by-pixel model, then compares the bytes.
 * One seeded generator feeds all of those cases, so the order of its draws decides what each case
 * contains.
 */
#include "raster/DIBCanvas.h"

#include "raster/CanvasTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cstdint>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace nivora {
namespace {

using canvastest::BufferCanvas;

// Neighbouring pixels differ, and no stamped pixel is 0, so a shifted or missing pixel shows.
uint16_t StampValue(TBitDepth Depth, int32_t X, int32_t Y) {
    // The remainder lies in 0 to 250, so adding 1 gives 1 to 251, which fits a byte. One step
    // right adds 7 and one step down adds 13, both modulo 251: pixel (2, 1) gets 1 + 27 = 28.
    if (Depth == bd8)
        return static_cast<uint16_t>(1 + (X * 7 + Y * 13) % 251);
    // The top bit keeps the word from being 0 even at (0, 0), which holds 0x8000; (1, 0) holds
    // 0x801F. It also means that bd15 words are tested with bit 15 set, so a copy that cleared it
    // would fail.
    return static_cast<uint16_t>(0x8000 | ((X * 31 + Y * 97) & 0x7FFF));
}

// Writing goes through SetPixels, so the pattern is laid out in canvas coordinates and looks the
// same for top-down and bottom-up storage.
void Stamp(TDIBCanvas& C) {
    for (int32_t Y = 0; Y < C.Height(); ++Y)
        for (int32_t X = 0; X < C.Width(); ++X)
            C.SetPixels(X, Y, StampValue(C.BitDepth(), X, Y));
}

// One depth serves both canvases, because a block is copied only between pixels of equal size;
// PixelSizesMustMatch covers mixed depths. The two row orders vary independently, since a copy
// between opposite orders has to walk the rows of one side backwards.
struct Layout {
    TBitDepth Depth;
    bool SourceBottomUp, DestBottomUp;
};

// Three depths times two source orders times two destination orders gives 12 layouts.
std::vector<Layout> AllLayouts() {
    std::vector<Layout> Result;
    for (TBitDepth D : {bd8, bd15, bd16})
        for (bool S : {false, true})
            for (bool T : {false, true})
                Result.push_back({D, S, T});
    return Result;
}

// The depth is used directly as an index, so bd8, bd15 and bd16 must stay 0, 1 and 2. Only
// bottom-up sides are named; a layout shown as plain "bd16" is top-down on both.
std::string Describe(const Layout& L) {
    static const char* const Names[] = {"bd8", "bd15", "bd16"};
    return std::string(Names[L.Depth]) + (L.SourceBottomUp ? " source bottom-up" : "") +
           (L.DestBottomUp ? " dest bottom-up" : "");
}

// The destination starts all 0. Inside Written (half-open) every pixel must be the source
// pixel the block puts there; everywhere else it must still be 0.
void ExpectBlock(const BufferCanvas& Dest, const TDIBCanvas& Source, int32_t X, int32_t Y,
                 const TRect& SourceRect, const TRect& Written) {
    // The scan covers the whole destination and not just the block, so a pixel written outside
    // Written fails as surely as a wrong one inside it.
    for (int32_t DY = 0; DY < Dest.Canvas.Height(); ++DY)
        for (int32_t DX = 0; DX < Dest.Canvas.Width(); ++DX) {
            const bool Inside = DX >= Written.Left && DX < Written.Right && DY >= Written.Top &&
                                DY < Written.Bottom;
            // The source pixel is found from the unclipped X, Y and SourceRect, since clipping
            // shifts both sides by the same amount. A 16 x 16 block from column 16 placed at X =
            // -8 puts source column 0 + 8 + 16 = 24 at destination column 0. The sum is widened to
            // 64 bits so that large operands cannot overflow before the cast. Source is read only
            // inside Written, so an empty Written allows any X and Y.
            const uint16_t Expected =
                Inside ? Source.Pixels(static_cast<int32_t>(int64_t{DX} - X + SourceRect.Left),
                                       static_cast<int32_t>(int64_t{DY} - Y + SourceRect.Top))
                       : 0;
            // A failed ASSERT leaves this helper only, so one bad case reports its first wrong
            // pixel and the calling test goes on with the next case.
            ASSERT_EQ(Dest.Canvas.Pixels(DX, DY), Expected) << "at " << DX << "," << DY;
        }
    // Pixels can look only inside the canvas, so writes past either end of the buffer are left to
    // this check.
    EXPECT_TRUE(Dest.Memory.GuardsIntact());
}

// CopyRect writes nothing unless at least two columns and two rows of the block land on the
// destination. A 16-wide block at X = 98 covers columns 98 and 99 of a 100-wide canvas and is
// copied; at X = 99 only one column is left, and the whole block is dropped, even though 16 rows
// would fit.
TEST(DIBCanvasCopyRect, ClipsToTheDestination) {
    const TRect Cell = Rect(16, 16, 32, 32);
    // An empty Written is never matched by ExpectBlock, so the destination must still be all 0.
    const TRect None = Rect(0, 0, 0, 0);
    struct Case {
        const char* Name;
        int32_t X, Y;
        TRect SourceRect, Written;
    };
    // On the left side the same rule shows at X = -14, where the block spans columns -14 to 1 and
    // leaves columns 0 and 1, and at X = -15, where it leaves only column 0. The far positions
    // near the 32-bit limits check that adding the block size to them does not wrap back onto the
    // canvas.
    const std::vector<Case> Cases = {
        {"inside", 40, 30, Cell, Rect(40, 30, 56, 46)},
        {"overhangs top-left", -8, -8, Cell, Rect(0, 0, 8, 8)},
        {"two columns at the right", 98, 10, Cell, Rect(98, 10, 100, 26)},
        {"one column at the right", 99, 10, Cell, None},
        {"two columns at the left", -14, 10, Cell, Rect(0, 10, 2, 26)},
        {"one column at the left", -15, 10, Cell, None},
        {"two rows at the bottom", 10, 98, Cell, Rect(10, 98, 26, 100)},
        {"one row at the bottom", 10, 99, Cell, None},
        {"two rows at the top", 10, -14, Cell, Rect(10, 0, 26, 2)},
        {"one row at the top", 10, -15, Cell, None},
        {"two by two in the corner", 98, 98, Cell, Rect(98, 98, 100, 100)},
        {"one column in the corner", 99, 98, Cell, None},
        {"just past the right", 100, 10, Cell, None},
        {"just past the left", -16, 10, Cell, None},
        {"far right", 1000000000, 10, Cell, None},
        {"far left", INT32_MIN, 10, Cell, None},
        {"far above", 10, INT32_MIN, Cell, None},
        {"far below", 10, 1000000000, Cell, None},
        {"two pixels wide", 10, 10, Rect(16, 16, 18, 32), Rect(10, 10, 12, 26)},
        {"two pixels tall", 10, 10, Rect(16, 16, 32, 18), Rect(10, 10, 26, 12)},
        {"one pixel wide", 10, 10, Rect(16, 16, 17, 32), None},
        {"one pixel tall", 10, 10, Rect(16, 16, 32, 17), None},
        {"single pixel", 10, 10, Rect(16, 16, 17, 17), None},
        {"empty", 10, 10, Rect(16, 16, 16, 32), None},
        {"inverted columns", 10, 10, Rect(32, 16, 16, 32), None},
        {"inverted rows", 10, 10, Rect(16, 32, 32, 16), None},
        {"whole source", 0, 0, Rect(0, 0, 64, 48), Rect(0, 0, 64, 48)},
        {"whole source overhanging", 50, 60, Rect(0, 0, 64, 48), Rect(50, 60, 100, 100)},
    };
    for (const Layout& L : AllLayouts()) {
        // The source is stamped once per layout and shared by the cases, while each case gets its
        // own destination, because ExpectBlock relies on untouched pixels being 0.
        BufferCanvas Source(L.Depth, 64, 48, L.SourceBottomUp);
        Stamp(Source.Canvas);
        for (const Case& K : Cases) {
            SCOPED_TRACE(Describe(L) + ": " + K.Name);
            BufferCanvas Dest(L.Depth, 100, 100, L.DestBottomUp);
            const TRect SourceRect = K.SourceRect;
            Dest.Canvas.CopyRect(K.X, K.Y, Source.Canvas, SourceRect, false);
            // The rectangle is handed over as a separate copy and compared with the table's, so a
            // call that clipped it in place would be noticed.
            EXPECT_EQ(SourceRect, K.SourceRect);
            ExpectBlock(Dest, Source.Canvas, K.X, K.Y, K.SourceRect, K.Written);
        }
    }
}

// A rectangle reaching past the source is cut to it first; the block moves with its cut
// top-left corner, and the destination's two-column, two-row rule applies to what is left.
TEST(DIBCanvasCopyRect, ClipsToTheSource) {
    const TRect None = Rect(0, 0, 0, 0);
    struct Case {
        const char* Name;
        int32_t X, Y;
        TRect SourceRect, Written;
    };
    // In the first case 6 columns lie left of the source, so the block's X moves from 10 to 16 and
    // 10 columns remain, up to 26. With both canvases cutting, the corner (50, 60) moves to (58,
    // 68) and the destination then ends the block at 100. Moving the corner can exceed 32 bits: X
    // = INT32_MAX with Left = INT32_MIN gives 4294967295, which would wrap to -1 and draw nine
    // columns that must not appear.
    const std::vector<Case> Cases = {
        {"past the source's left", 10, 10, Rect(-6, 16, 10, 32), Rect(16, 10, 26, 26)},
        {"past the source's top", 10, 10, Rect(16, -4, 32, 8), Rect(10, 14, 26, 22)},
        {"past the source's right", 10, 10, Rect(56, 16, 70, 32), Rect(10, 10, 18, 26)},
        {"past the source's bottom", 10, 10, Rect(16, 40, 32, 60), Rect(10, 10, 26, 18)},
        {"around the whole source", 0, 0, Rect(-10, -10, 80, 80), Rect(10, 10, 74, 58)},
        {"cut by both canvases", 50, 60, Rect(-8, -8, 64, 48), Rect(58, 68, 100, 100)},
        {"one source column left", 10, 10, Rect(63, 0, 80, 16), None},
        {"one source row left", 10, 10, Rect(0, 47, 16, 60), None},
        {"left of the source", 10, 10, Rect(-20, 0, -4, 16), None},
        {"below the source", 10, 10, Rect(0, 48, 16, 60), None},
        {"the whole plane", 0, 0, Rect(INT32_MIN, INT32_MIN, INT32_MAX, INT32_MAX), None},
        {"from the far left to the far right", INT32_MAX, 0, Rect(INT32_MIN, 0, 10, 16), None},
        {"to the far right", 0, 0, Rect(0, 0, INT32_MAX, INT32_MAX), Rect(0, 0, 64, 48)},
    };
    for (const Layout& L : AllLayouts()) {
        BufferCanvas Source(L.Depth, 64, 48, L.SourceBottomUp);
        Stamp(Source.Canvas);
        for (const Case& K : Cases) {
            SCOPED_TRACE(Describe(L) + ": " + K.Name);
            BufferCanvas Dest(L.Depth, 100, 100, L.DestBottomUp);
            Dest.Canvas.CopyRect(K.X, K.Y, Source.Canvas, K.SourceRect, false);
            // The uncut position and rectangle are still right for the lookup: in the first case
            // destination column 16 reads source column 16 - 10 - 6 = 0.
            ExpectBlock(Dest, Source.Canvas, K.X, K.Y, K.SourceRect, K.Written);
        }
    }
}

// Words of either 16-bit format copy as they are; bytes and words do not mix.
TEST(DIBCanvasCopyRect, PixelSizesMustMatch) {
    struct Case {
        TBitDepth From, To;
        bool Copies;
    };
    // The stamped 16-bit words have bit 15 set, so the two pairs that copy also show that nothing
    // is converted between bd15 and bd16. For the byte and word pairs the destination must stay
    // entirely 0.
    const std::vector<Case> Cases = {
        {bd8, bd16, false}, {bd16, bd8, false}, {bd8, bd15, false},
        {bd15, bd16, true}, {bd16, bd15, true},
    };
    for (const Case& K : Cases) {
        SCOPED_TRACE(::testing::Message() << "from " << int(K.From) << " to " << int(K.To));
        BufferCanvas Source(K.From, 16, 8);
        Stamp(Source.Canvas);
        BufferCanvas Dest(K.To, 16, 8);
        Dest.Canvas.CopyRect(2, 1, Source.Canvas, Rect(0, 0, 8, 4), false);
        // Eight columns and four rows at (2, 1) fill columns 2 to 9 and rows 1 to 4, well inside
        // both 16 x 8 canvases, so the depths alone decide whether anything is written.
        ExpectBlock(Dest, Source.Canvas, 2, 1, Rect(0, 0, 8, 4),
                    K.Copies ? Rect(2, 1, 10, 5) : Rect(0, 0, 0, 0));
    }
}

// Widths that are not a whole number of 32-bit moves, at every alignment.
TEST(DIBCanvasCopyRect, CopiesOddWidthsExactly) {
    for (const Layout& L : AllLayouts()) {
        BufferCanvas Source(L.Depth, 32, 12, L.SourceBottomUp);
        Stamp(Source.Canvas);
        // Widths start at 2 because a single column is never copied. With four start columns on
        // each side this makes 160 blocks per layout, pairing each alignment of the source with
        // each alignment of the destination. The right edge reaches 3 + 11 = 14 at most, inside
        // both the 20 and the 32 columns, so clipping plays no part.
        for (int32_t W = 2; W <= 11; ++W)
            for (int32_t X = 0; X < 4; ++X)
                for (int32_t Left = 0; Left < 4; ++Left) {
                    SCOPED_TRACE(::testing::Message() << Describe(L) << ": width " << W << " at "
                                                      << X << " from column " << Left);
                    BufferCanvas Dest(L.Depth, 20, 8, L.DestBottomUp);
                    const TRect SourceRect = Rect(Left, 3, Left + W, 7);
                    Dest.Canvas.CopyRect(X, 2, Source.Canvas, SourceRect, false);
                    ExpectBlock(Dest, Source.Canvas, X, 2, SourceRect, Rect(X, 2, X + W, 6));
                }
    }
}

TEST(DIBCanvasCopyRect, CopiesAWholeCanvas) {
    for (const Layout& L : AllLayouts()) {
        SCOPED_TRACE(Describe(L));
        BufferCanvas Source(L.Depth, 100, 100, L.SourceBottomUp);
        Stamp(Source.Canvas);
        BufferCanvas Dest(L.Depth, 100, 100, L.DestBottomUp);
        // The block meets all four edges of both canvases without crossing any, which the
        // inclusive and half-open forms of the bounds must agree on. When the storage orders
        // differ, the first row in memory on one side goes to the last on the other.
        Dest.Canvas.CopyRect(0, 0, Source.Canvas, Rect(0, 0, 100, 100), false);
        ExpectBlock(Dest, Source.Canvas, 0, 0, Rect(0, 0, 100, 100), Rect(0, 0, 100, 100));
    }
}

// The built-in scene is shorter than a 1024 x 768 screen: the rows below it stay as they were.
TEST(DIBCanvasCopyRect, SceneOntoTallerScreenWritesOnlyItsRows) {
    for (TBitDepth Depth : {bd8, bd16}) {
        SCOPED_TRACE(int(Depth));
        auto Scene = std::make_unique<BufferCanvas>(Depth, 1024, 709, true);
        Stamp(Scene->Canvas);
        auto Screen = std::make_unique<BufferCanvas>(Depth, 1024, 768, false);
        Screen->Canvas.CopyRect(0, 0, Scene->Canvas, Rect(0, 0, 1024, 709), false);
        // Rows 709 to 767 lie outside Written, so those 59 rows of the destination have to be 0
        // still. The source is bottom-up and the destination top-down, so the rows are also
        // reversed on the way.
        ExpectBlock(*Screen, Scene->Canvas, 0, 0, Rect(0, 0, 1024, 709), Rect(0, 0, 1024, 709));
    }
}

// Upright whatever the storage order: checked against raw memory, not through Pixels.
TEST(DIBCanvasCopyRect, BlockArrivesUpright) {
    for (const Layout& L : AllLayouts()) {
        SCOPED_TRACE(Describe(L));
        const int32_t SW = 8, SH = 6, DW = 12, DH = 8;
        const int Bpp = L.Depth == bd8 ? 1 : 2;
        BufferCanvas Source(L.Depth, SW, SH, L.SourceBottomUp);
        // At most 8 * 6 * 2 = 96 bytes are numbered from 0x10 up, so no value repeats and a row or
        // byte taken from the wrong place cannot match by chance.
        for (std::size_t I = 0; I < Source.Memory.Size(); ++I)
            Source.Memory.Data()[I] = static_cast<uint8_t>(0x10 + I);
        BufferCanvas Dest(L.Depth, DW, DH, L.DestBottomUp);

        Dest.Canvas.CopyRect(3, 2, Source.Canvas, Rect(2, 1, 6, 4), false);

        for (int32_t Row = 0; Row < 3; ++Row) {
            // Canvas rows become memory rows by counting from the end when stored bottom-up. The
            // block's first row is source row 1, held in memory row 6 - 1 - 1 = 4, and destination
            // row 2, held in memory row 8 - 1 - 2 = 5.
            const int32_t SourceRow = L.SourceBottomUp ? SH - 1 - (1 + Row) : 1 + Row;
            const int32_t DestRow = L.DestBottomUp ? DH - 1 - (2 + Row) : 2 + Row;
            // Rows follow each other without padding, so a row starts at row * width pixels, and
            // the pixel offset is scaled to bytes at the end. Top-down bd16 starts at (1 * 8 + 2)
            // * 2 = byte 20 of the source.
            const uint8_t* From = Source.Memory.Data() + (SourceRow * SW + 2) * Bpp;
            const uint8_t* To = Dest.Memory.Data() + (DestRow * DW + 3) * Bpp;
            EXPECT_TRUE(std::equal(From, From + 4 * Bpp, To)) << "block row " << Row;
        }
        EXPECT_TRUE(Dest.Memory.GuardsIntact());
    }
}

TEST(DIBCanvasCopyRect, TransparentSkipsTheSourceKey) {
    struct Case {
        const char* Name;
        TBitDepth Depth;
        uint16_t Key;
        bool Transparent;
        std::vector<uint16_t> Row; // source pixels of each row
        // One character stands for each of the 8 source columns, so this string and Row must have
        // the same length.
        const char* Skipped;       // 'x' where the destination keeps its value
    };
    // The key is compared at the pixel's own size. In bd8, key 0x0105 means 5, so 0x15 and 0x51
    // are copied. In 16-bit formats 0x0005 and 0x8105 differ from 0x0105 and are copied, and in
    // bd15 the top bit counts too: 0xFFFF does not match 0x7FFF. The opaque cases reuse the key 0
    // data to show that the key is ignored when Transparent is false.
    const std::vector<Case> Cases = {
        {"bd8 key 0", bd8, 0, true, {0, 1, 2, 0, 5, 0, 255, 3}, "x..x.x.."},
        {"bd8 opaque", bd8, 0, false, {0, 1, 2, 0, 5, 0, 255, 3}, "........"},
        {"bd8 key uses only the low byte",
         bd8,
         0x0105,
         true,
         {5, 1, 0, 5, 0x15, 0x51, 5, 6},
         "x..x..x."},
        {"bd8 key 255", bd8, 0xFFFF, true, {255, 254, 0, 255, 1, 2, 3, 255}, "x..x...x"},
        {"bd16 key 0", bd16, 0, true, {0, 1, 0x8000, 0, 0xFFFF, 0x0100, 0, 7}, "x..x..x."},
        {"bd16 opaque", bd16, 0, false, {0, 1, 0x8000, 0, 0xFFFF, 0x0100, 0, 7}, "........"},
        {"bd16 key compares the whole word",
         bd16,
         0x0105,
         true,
         {0x0105, 0x0005, 0x0100, 0x0501, 0x0105, 0x8105, 0x0104, 0x0105},
         "x...x..x"},
        {"bd15 key", bd15, 0x7FFF, true, {0x7FFF, 0xFFFF, 0x7FFE, 0, 0x7FFF, 1, 2, 3}, "x...x..."},
    };
    for (const Case& K : Cases) {
        SCOPED_TRACE(K.Name);
        BufferCanvas Source(K.Depth, 8, 2);
        for (int32_t Y = 0; Y < 2; ++Y)
            for (int32_t X = 0; X < 8; ++X)
                Source.Canvas.SetPixels(X, Y, K.Row[X]);
        // The key belongs to the source canvas; the destination's own transparent index is left
        // alone and must play no part.
        Source.Canvas.SetTransparentIndex(K.Key);
        // The background is a value that no source row contains. With a destination of 0, a
        // skipped pixel and a copied key of 0 would look the same.
        BufferCanvas Dest(K.Depth, 12, 4, false, 0xEE);

        Dest.Canvas.CopyRect(2, 1, Source.Canvas, Rect(0, 0, 8, 2), K.Transparent);

        const uint16_t Background = K.Depth == bd8 ? 0xEE : 0xEEEE;
        for (int32_t Y = 0; Y < 4; ++Y)
            for (int32_t X = 0; X < 12; ++X) {
                const bool InBlock = X >= 2 && X < 10 && Y >= 1 && Y < 3;
                // The test for InBlock comes first, which keeps the index into Skipped within 0 to
                // 7.
                const uint16_t Expected = InBlock && K.Skipped[X - 2] != 'x'
                                              ? Source.Canvas.Pixels(X - 2, Y - 1)
                                              : Background;
                EXPECT_EQ(Dest.Canvas.Pixels(X, Y), Expected) << "at " << X << "," << Y;
            }
        EXPECT_TRUE(Dest.Memory.GuardsIntact());
    }
}

// Pixel-by-pixel model of the block transfer, through the canvas's checked-elsewhere Pixels.
void ReferenceCopyRect(TDIBCanvas& Dest, int32_t X, int32_t Y, const TDIBCanvas& Source,
                       const TRect& SourceRect, bool Transparent) {
    // Works in 64 bits so that the edge sums cannot overflow. Unlike CopyRect it does not cut the
    // rectangle to the source, so a non-empty rectangle must already lie inside it, as RandomSpan
    // arranges. Empty and inverted ones leave at the early return: with W at 1 or less, DX + W - 1
    // is not greater than DX.
    int64_t W = int64_t{SourceRect.Right} - SourceRect.Left;
    int64_t H = int64_t{SourceRect.Bottom} - SourceRect.Top;
    int64_t SX = SourceRect.Left, SY = SourceRect.Top, DX = X, DY = Y;
    // At least two columns and two rows of the block must land on the canvas.
    if (std::max<int64_t>(DX, 0) >= std::min<int64_t>(DX + W - 1, Dest.Width() - 1) ||
        std::max<int64_t>(DY, 0) >= std::min<int64_t>(DY + H - 1, Dest.Height() - 1))
        return;
    // SX and W have to be adjusted while DX still holds the negative offset. For DX = -8 and W =
    // 16, reading starts 8 columns further right, 8 columns remain and DX becomes 0.
    if (DX < 0) {
        SX -= DX;
        W += DX;
        DX = 0;
    }
    // Comes after the left cut, because Width - DX is the room left on the canvas only once DX is
    // no longer negative.
    if (DX + W - 1 >= Dest.Width())
        W = Dest.Width() - DX;
    if (DY < 0) {
        SY -= DY;
        H += DY;
        DY = 0;
    }
    if (DY + H - 1 >= Dest.Height())
        H = Dest.Height() - DY;
    // Pixels returns just a byte in bd8, so a key with high bits set would never match unless it
    // were cut to its low byte as well.
    const uint16_t Key =
        Source.BitDepth() == bd8 ? (Source.TransparentIndex() & 0xFF) : Source.TransparentIndex();
    for (int64_t Row = 0; Row < H; ++Row)
        for (int64_t Col = 0; Col < W; ++Col) {
            const uint16_t V =
                Source.Pixels(static_cast<int32_t>(SX + Col), static_cast<int32_t>(SY + Row));
            if (!(Transparent && V == Key))
                Dest.SetPixels(static_cast<int32_t>(DX + Col), static_cast<int32_t>(DY + Row), V);
        }
}

// Small, fully specified generator: the same cases on every compiler and library.
class TCaseRandom {
public:
    explicit TCaseRandom(uint32_t Seed) : FState(Seed) {}
    uint32_t Next() {
        FState = FState * 1664525u + 1013904223u;
        // Unsigned arithmetic wraps modulo 2^32 by definition, which makes the sequence the same
        // everywhere. The low bits of such a generator repeat quickly, the lowest one simply
        // alternating, so 8 of them are dropped and results lie in 0 to 2^24 - 1.
        return FState >> 8;
    }
    // N must be positive, as it is the divisor. The result is in 0 to N - 1.
    int32_t Below(int32_t N) { return static_cast<int32_t>(Next() % static_cast<uint32_t>(N)); }
    // Both ends are included, so Between(1, 12) can return 12; Lo must not exceed Hi.
    int32_t Between(int32_t Lo, int32_t Hi) { return Lo + Below(Hi - Lo + 1); }
    bool OneIn(int32_t N) { return Below(N) == 0; }

private:
    uint32_t FState;
};

struct RandomCase {
    int Index;
    TBitDepth Depth;
    int32_t SourceWidth, SourceHeight, DestWidth, DestHeight;
    bool SourceBottomUp, DestBottomUp;
    TRect SourceRect;
    int32_t X, Y;
    bool Transparent;
    uint16_t Key;
};

// Gives the geometry and the key but not the pixels, which depend on how far the generator has
// run. To reproduce a case, start from the seed and go through the cases before it.
std::string Describe(const RandomCase& C) {
    std::ostringstream S;
    S << "case " << C.Index << ": depth " << int(C.Depth) << ", source " << C.SourceWidth << "x"
      << C.SourceHeight << (C.SourceBottomUp ? " bottom-up" : " top-down") << ", dest "
      << C.DestWidth << "x" << C.DestHeight << (C.DestBottomUp ? " bottom-up" : " top-down")
      << ", rect (" << C.SourceRect.Left << "," << C.SourceRect.Top << "," << C.SourceRect.Right
      << "," << C.SourceRect.Bottom << ") at (" << C.X << "," << C.Y << ")"
      << (C.Transparent ? ", transparent key " : ", opaque key ") << C.Key;
    return S.str();
}

// A source edge pair inside [0, Size]; now and then empty or inverted.
void RandomSpan(TCaseRandom& R, int32_t Size, int32_t& Lo, int32_t& Hi) {
    // Length is drawn first so that Lo can be limited to what still fits: with Size 48 and Length
    // 40, Lo is at most 8 and Lo + Length at most 48.
    const int32_t Length = R.Below(Size + 1);
    Lo = R.Below(Size - Length + 1);
    // One time in fifteen Hi becomes Lo, Lo - 1 or Lo - 2, which may be negative when Lo is small.
    // Such a span must copy nothing.
    Hi = R.OneIn(15) ? Lo - R.Below(3) : Lo + Length;
}

// The draws happen in a fixed order from the shared generator, so inserting, removing or moving
// one changes this case and those after it.
RandomCase MakeCase(TCaseRandom& R, int Index) {
    RandomCase C{};
    C.Index = Index;
    C.Depth = static_cast<TBitDepth>(R.Below(3));
    // Widths are built as multiples of 4, from 4 to 48 here, because SetWidth refuses others.
    C.SourceWidth = 4 * R.Between(1, 12);
    C.SourceHeight = R.Between(1, 40);
    C.DestWidth = 4 * R.Between(1, 16);
    C.DestHeight = R.Between(1, 48);
    C.SourceBottomUp = R.OneIn(2);
    C.DestBottomUp = R.OneIn(2);
    RandomSpan(R, C.SourceWidth, C.SourceRect.Left, C.SourceRect.Right);
    RandomSpan(R, C.SourceHeight, C.SourceRect.Top, C.SourceRect.Bottom);
    // An inverted span counts as length 0, so the position range below still starts at -1.
    const int32_t W = std::max(C.SourceRect.Right - C.SourceRect.Left, 0);
    const int32_t H = std::max(C.SourceRect.Bottom - C.SourceRect.Top, 0);
    // Mostly overlapping the destination, reaching just past every edge.
    C.X = R.Between(-W - 1, C.DestWidth);
    C.Y = R.Between(-H - 1, C.DestHeight);
    C.Transparent = !R.OneIn(3);
    // The key keeps 16 random bits in bd8 as well, which exercises the rule that only its low byte
    // matters there.
    C.Key = static_cast<uint16_t>(R.Next());
    return C;
}

// Source pixels hit the key often; in 16-bit ones also share its low byte, which must not
// be enough to make them transparent.
void FillSource(TCaseRandom& R, TDIBCanvas& Source, uint16_t Key) {
    for (int32_t Y = 0; Y < Source.Height(); ++Y)
        for (int32_t X = 0; X < Source.Width(); ++X) {
            uint16_t V = static_cast<uint16_t>(R.Next());
            // A quarter of the pixels equal the key, a quarter share only its low byte for
            // certain, and the rest stay random. In bd8 the first two groups store the same byte,
            // so about half of such a source is transparent.
            switch (R.Below(4)) {
            case 0:
                V = Key;
                break;
            case 1:
                V = static_cast<uint16_t>((V & 0xFF00) | (Key & 0xFF));
                break;
            default:
                break;
            }
            Source.SetPixels(X, Y, V);
        }
}

TEST(DIBCanvasCopyRect, MatchesPixelModelOnRandomBlocks) {
    TCaseRandom R(20240611u);
    for (int Index = 0; Index < 6000; ++Index) {
        const RandomCase C = MakeCase(R, Index);
        BufferCanvas Source(C.Depth, C.SourceWidth, C.SourceHeight, C.SourceBottomUp);
        FillSource(R, Source.Canvas, C.Key);
        Source.Canvas.SetTransparentIndex(C.Key);
        // Kept so that the end of the loop can show that the source was only read.
        const std::vector<uint8_t> SourceBefore = Source.Memory.Contents();

        BufferCanvas Actual(C.Depth, C.DestWidth, C.DestHeight, C.DestBottomUp);
        // A random destination lets a pixel that should have been left alone be told from one that
        // was written. The model's canvas then gets the same bytes, so the two buffers can differ
        // only through the copy itself.
        for (std::size_t I = 0; I < Actual.Memory.Size(); ++I)
            Actual.Memory.Data()[I] = static_cast<uint8_t>(R.Next());
        BufferCanvas Expected(C.Depth, C.DestWidth, C.DestHeight, C.DestBottomUp);
        std::copy_n(Actual.Memory.Data(), Actual.Memory.Size(), Expected.Memory.Data());

        const TRect SourceRect = C.SourceRect;
        Actual.Canvas.CopyRect(C.X, C.Y, Source.Canvas, SourceRect, C.Transparent);
        ReferenceCopyRect(Expected.Canvas, C.X, C.Y, Source.Canvas, C.SourceRect, C.Transparent);

        const std::vector<uint8_t> Got = Actual.Memory.Contents();
        const std::vector<uint8_t> Want = Expected.Memory.Contents();
        const auto Diff = std::mismatch(Got.begin(), Got.end(), Want.begin());
        // Stops at the first differing case. The reported position is a byte offset in memory, so
        // on a bottom-up canvas a small offset belongs to the last canvas rows.
        ASSERT_TRUE(Diff.first == Got.end())
            << Describe(C) << "; first difference at byte " << (Diff.first - Got.begin());
        ASSERT_TRUE(Actual.Memory.GuardsIntact()) << Describe(C);
        ASSERT_EQ(Source.Memory.Contents(), SourceBefore) << Describe(C);
        ASSERT_EQ(SourceRect, C.SourceRect) << Describe(C);
    }
}

} // namespace
} // namespace nivora
