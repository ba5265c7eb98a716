/*
 * Checks TBitmap from the outside: memory layout, resizing, copying, palettes, drawing between
 * pixel formats, and refusal of bad arguments. The helpers work out pixel offsets and values on
 * their own, so the tests compare raw bytes with independent expectations instead of asking the
 * class to confirm itself. A typical test shapes a fresh bitmap, plants raw pixels, runs one
 * operation and then reads back pixels or the whole buffer, padding included. Table-driven tests
 * name the failing case through SCOPED_TRACE. Each test builds its own bitmaps and random engine,
 * so no state passes from one test to another.
 */
#include "platform/graphics/Bitmap.h"

#include "platform/core/Exceptions.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cstring>
#include <random>
#include <string>
#include <vector>

using namespace nivora;

namespace {

// The formats TBitmap accepts; pf1bit and pf4bit are left out because SetPixelFormat refuses them.
// The resize test and the seeded draw test loop over this list, the latter over every ordered
// pair.
const TPixelFormat SupportedFormats[] = {pfDevice, pf8bit, pf15bit, pf16bit, pf24bit, pf32bit};

// The table is indexed by the enum value, so its order must follow TPixelFormat. A value above
// pf32bit gives "?" instead of reading past the end.
const char* Name(TPixelFormat F) {
    const char* Names[] = {"pfDevice", "pf1bit",  "pf4bit",  "pf8bit",
                           "pf15bit",  "pf16bit", "pf24bit", "pf32bit"};
    return F <= pf32bit ? Names[F] : "?";
}

// Bytes per pixel, kept separate from the class under test so that offsets computed here don't
// inherit a mistake from it. The default branch serves pf32bit and pfDevice, which both take four
// bytes.
int32_t ExpectedPixelBytes(TPixelFormat F) {
    switch (F) {
    case pf8bit:
        return 1;
    case pf15bit:
    case pf16bit:
        return 2;
    case pf24bit:
        return 3;
    default:
        return 4;
    }
}

// The format goes first, while a new bitmap is still empty, so there are no pixels to convert;
// SetSize then creates the zeroed rows in the final format. On a bitmap that already holds a
// picture this would convert and crop it instead.
void Shape(TBitmap& B, TPixelFormat F, int32_t W, int32_t H) {
    B.SetPixelFormat(F);
    B.SetSize(W, H);
}

// A pixel's bytes read as a little-endian number: an index, a 15/16-bit word, 0x00RRGGBB, or
// 0xXXRRGGBB with the unused byte of a 32-bit pixel on top.
uint32_t Raw(const TBitmap& B, int32_t X, int32_t Y) {
    // ScanLine checks the row, but nothing here checks X, so the caller must keep it below
    // Width().
    const uint8_t* P = B.ScanLine(Y) + X * ExpectedPixelBytes(B.PixelFormat());
    uint32_t V = 0;
    // Starts at the most significant byte, which is the last in memory: bytes 56 34 12 give 0x12,
    // then 0x1234, then 0x123456.
    for (int32_t I = ExpectedPixelBytes(B.PixelFormat()) - 1; I >= 0; --I)
        V = V << 8 | P[I];
    return V;
}

// The inverse of Raw: writes the low byte first and drops whatever doesn't fit the pixel. No
// colour conversion or palette search takes place, so a test can plant an exact index, or set the
// unused bits that SetPixelRGB could not.
void SetRaw(TBitmap& B, int32_t X, int32_t Y, uint32_t V) {
    uint8_t* P = B.ScanLine(Y) + X * ExpectedPixelBytes(B.PixelFormat());
    for (int32_t I = 0; I < ExpectedPixelBytes(B.PixelFormat()); ++I, V >>= 8)
        P[I] = static_cast<uint8_t>(V);
}

// Snapshot of the whole buffer, row padding included, for before-and-after comparisons. With no
// pixels Bits() is null and ImageSize() is 0, which makes an empty vector.
std::vector<uint8_t> Memory(const TBitmap& B) {
    return std::vector<uint8_t>(B.Bits(), B.Bits() + B.ImageSize());
}

// Runs Action and returns the message of the E it throws. If nothing is thrown, the fixed text at
// the end matches no expected message, so the comparison fails. An exception of another type is
// not caught here and fails the test by itself.
template <class E, class F> std::string MessageOf(F&& Action) {
    try {
        Action();
    } catch (const E& Error) {
        return Error.Message();
    }
    return "(nothing raised)";
}

// Grey ramp with a few colours in the low entries.
TPaletteEntries TestPalette() {
    TPaletteEntries P;
    for (int I = 0; I < 256; ++I) {
        const auto V = static_cast<uint8_t>(I);
        P[static_cast<std::size_t>(I)] = {V, V, V, 0};
    }
    // Entries 1 to 4 lose their greys, so those shades are no longer exact matches: 0x010101 finds
    // its nearest colour at index 0, not 1.
    P[1] = {0x12, 0x34, 0x56, 0};
    P[2] = {0xFF, 0x00, 0x00, 0};
    P[3] = {0x00, 0xFF, 0x00, 0};
    P[4] = {0x00, 0x00, 0xFF, 0};
    return P;
}

// Fills the padding too, so that a stray write there shows up later. The values depend on how far
// the engine has advanced; an extra call, or another order of calls, changes all pictures made
// after it with the same engine.
void FillRandom(TBitmap& B, std::mt19937& Random) {
    for (std::size_t I = 0; I < B.ImageSize(); ++I)
        B.Bits()[I] = static_cast<uint8_t>(Random());
    if (B.HasPalette()) {
        TPaletteEntries P;
        for (TPaletteEntry& E : P) {
            // One draw supplies all three colour bytes; the fourth byte of the entry stays 0.
            const uint32_t V = Random();
            E = {static_cast<uint8_t>(V), static_cast<uint8_t>(V >> 8),
                 static_cast<uint8_t>(V >> 16), 0};
        }
        B.SetPalette(P);
    }
}

// "" when both images hold the same bytes, padding included; else the first difference.
std::string FirstDifference(const TBitmap& Actual, const TBitmap& Expected) {
    if (Actual.ImageSize() != Expected.ImageSize())
        return "image sizes differ";
    for (std::size_t I = 0; I < Actual.ImageSize(); ++I)
        if (Actual.Bits()[I] != Expected.Bits()[I]) {
            const auto Stride = static_cast<std::size_t>(Actual.RowBytes());
            // Memory runs from the bottom row up, so the offset is turned back into a picture row.
            // With height 3 and 8-byte rows, offset 17 is in memory row 2, which is picture row 0,
            // byte 1.
            const auto Row = Actual.Height() - 1 - static_cast<int32_t>(I / Stride);
            return "row " + std::to_string(Row) + " byte " + std::to_string(I % Stride) + ": " +
                   std::to_string(Actual.Bits()[I]) + " instead of " +
                   std::to_string(Expected.Bits()[I]);
        }
    return "";
}

} // namespace

TEST(BitmapTest, NewBitmapIsAnEmptyDeviceBitmap) {
    const TBitmap B;
    EXPECT_TRUE(B.Empty());
    EXPECT_EQ(B.Width(), 0);
    EXPECT_EQ(B.Height(), 0);
    EXPECT_EQ(B.PixelFormat(), pfDevice);
    EXPECT_FALSE(B.HasPalette());
    EXPECT_FALSE(B.Transparent());
    EXPECT_EQ(B.Bits(), nullptr);
    EXPECT_EQ(B.ImageSize(), 0u);
}

// Each row is rounded up to a multiple of four bytes: five 24-bit pixels need 15 bytes and take
// 16. Row Y starts at (Height - 1 - Y) * RowBytes, so with three rows, row 2 is at Bits() and row
// 0 is two rows further on.
TEST(BitmapTest, RowsArePaddedToFourBytesAndStoredBottomUp) {
    struct Case {
        TPixelFormat Format;
        int32_t Width;
        int32_t RowBytes;
    };
    const Case Cases[] = {
        {pf8bit, 1, 4},   {pf8bit, 4, 4},   {pf8bit, 5, 8},   {pf15bit, 1, 4},
        {pf15bit, 2, 4},  {pf15bit, 3, 8},  {pf16bit, 3, 8},  {pf24bit, 1, 4},
        {pf24bit, 4, 12}, {pf24bit, 5, 16}, {pf32bit, 3, 12}, {pfDevice, 3, 12},
    };
    const int32_t H = 3;
    for (const Case& C : Cases) {
        SCOPED_TRACE(std::string(Name(C.Format)) + " width " + std::to_string(C.Width));
        TBitmap B;
        Shape(B, C.Format, C.Width, H);
        EXPECT_FALSE(B.Empty());
        EXPECT_EQ(B.RowBytes(), C.RowBytes);
        ASSERT_EQ(B.ImageSize(), static_cast<std::size_t>(C.RowBytes * H));
        EXPECT_EQ(B.ScanLine(H - 1), B.Bits());
        EXPECT_EQ(B.ScanLine(1), B.Bits() + C.RowBytes);
        EXPECT_EQ(B.ScanLine(0), B.Bits() + 2 * C.RowBytes);
        // A freshly sized bitmap must be all zero; later tests rely on this when they expect 0 in
        // pixels that nothing has written.
        EXPECT_EQ(Memory(B), std::vector<uint8_t>(B.ImageSize(), 0));
    }
}

TEST(BitmapTest, PixelBytesFollowTheFormatLayout) {
    struct Case {
        TPixelFormat Format;
        std::vector<uint8_t> Bytes; // of 0x123456
    };
    const Case Cases[] = {
        {pf8bit, {0x34}}, // nearest grey of the default palette
        {pf15bit, {0xCA, 0x08}},
        {pf16bit, {0xAA, 0x11}},
        {pf24bit, {0x56, 0x34, 0x12}},
        {pf32bit, {0x56, 0x34, 0x12, 0x00}},
        {pfDevice, {0x56, 0x34, 0x12, 0x00}},
    };
    for (const Case& C : Cases) {
        SCOPED_TRACE(Name(C.Format));
        TBitmap B;
        Shape(B, C.Format, 3, 2);
        B.SetPixelRGB(2, 0, 0xFF123456); // top right; the high byte is ignored
        // The top row is the last in memory.
        std::vector<uint8_t> Expected(B.ImageSize(), 0);
        // RowBytes() steps over the bottom row, then two pixels lead to X = 2. For pf24bit that is
        // 12 + 6 = 18, so the colour fills bytes 18 to 20 of 24.
        std::copy(C.Bytes.begin(), C.Bytes.end(),
                  Expected.begin() + B.RowBytes() + 2 * ExpectedPixelBytes(C.Format));
        EXPECT_EQ(Memory(B), Expected);
    }
}

TEST(BitmapTest, RowAndPixelAccessOutsideTheBitmapIsRefused) {
    TBitmap B;
    Shape(B, pf24bit, 4, 3);
    // The const reference selects the const overload of ScanLine, which has to apply the same
    // range check.
    const TBitmap& ConstB = B;
    for (int32_t Row : {-1, 3, INT_MIN, INT_MAX}) {
        SCOPED_TRACE(Row);
        EXPECT_EQ(MessageOf<EInvalidGraphicOperation>([&] { B.ScanLine(Row); }),
                  "Scan line index out of range");
        EXPECT_EQ(MessageOf<EInvalidGraphicOperation>([&] { ConstB.ScanLine(Row); }),
                  "Scan line index out of range");
    }
    const TBitmap Empty;
    EXPECT_EQ(MessageOf<EInvalidGraphicOperation>([&] { Empty.ScanLine(0); }),
              "Scan line index out of range");

    struct Point {
        int32_t X, Y;
    };
    // Each point breaks just one limit by one step. The column needs a check of its own: (-1, 0)
    // would still fall inside the buffer, in the bytes of row 1.
    for (const Point P : {Point{-1, 0}, Point{4, 0}, Point{0, -1}, Point{0, 3}}) {
        SCOPED_TRACE(std::to_string(P.X) + "," + std::to_string(P.Y));
        EXPECT_THROW(B.PixelRGB(P.X, P.Y), EInvalidGraphicOperation);
        EXPECT_THROW(B.SetPixelRGB(P.X, P.Y, 0), EInvalidGraphicOperation);
    }
}

// Covers growing, shrinking, one side of each, and an unchanged size. Negative sizes count as 0,
// and a width of 0 still keeps the requested height, so {-5, 2} ends as 0x2.
TEST(BitmapTest, ResizeKeepsTheTopLeftPartAndZeroesTheRest) {
    struct Case {
        int32_t W, H;
    };
    const Case Cases[] = {{6, 5}, {2, 2}, {3, 4}, {6, 1}, {0, 3}, {-5, 2}, {4, -1}, {4, 3}};
    const int32_t OldW = 4, OldH = 3;
    // Gives every old pixel a distinct nonzero value, even when cut to one byte: the low byte runs
    // from 0x18 = 24 up to 24 + 3 * 7 + 2 * 101 = 247. A lost or misplaced pixel therefore can't
    // pass for a zeroed one.
    auto Value = [](int32_t X, int32_t Y) {
        return 0x4B3A2918u + uint32_t(X) * 7 + uint32_t(Y) * 101;
    };
    for (TPixelFormat F : SupportedFormats)
        for (const Case& C : Cases)
            for (bool BySetSize : {true, false}) {
                SCOPED_TRACE(std::string(Name(F)) + " to " + std::to_string(C.W) + "x" +
                             std::to_string(C.H) + (BySetSize ? " by SetSize" : " by Set*"));
                TBitmap B;
                Shape(B, F, OldW, OldH);
                // Keeps as many low bits as the pixel holds: three bytes shift by 8 and give
                // 0x00FFFFFF, four bytes shift by 0 and keep everything.
                const uint32_t Mask = 0xFFFFFFFFu >> (32 - 8 * ExpectedPixelBytes(F));
                for (int32_t Y = 0; Y < OldH; ++Y)
                    for (int32_t X = 0; X < OldW; ++X)
                        SetRaw(B, X, Y, Value(X, Y) & Mask);
                if (BySetSize) {
                    B.SetSize(C.W, C.H);
                } else {
                    B.SetWidth(C.W);
                    B.SetHeight(C.H);
                }
                const int32_t W = std::max(C.W, 0), H = std::max(C.H, 0);
                ASSERT_EQ(B.Width(), W);
                ASSERT_EQ(B.Height(), H);
                EXPECT_EQ(B.PixelFormat(), F);
                for (int32_t Y = 0; Y < H; ++Y)
                    for (int32_t X = 0; X < W; ++X)
                        EXPECT_EQ(Raw(B, X, Y), X < OldW && Y < OldH ? Value(X, Y) & Mask : 0)
                            << X << "," << Y;
                for (int32_t Y = 0; Y < H; ++Y) {
                    const uint8_t* Row = B.ScanLine(Y);
                    // Padding must be zero after a resize as well, so old pixels cut off by a
                    // narrower width may not linger behind the new row end.
                    EXPECT_TRUE(std::all_of(Row + W * ExpectedPixelBytes(F), Row + B.RowBytes(),
                                            [](uint8_t Byte) { return Byte == 0; }))
                        << "padding of row " << Y;
                }
            }
}

TEST(BitmapTest, ResizeKeepsPaletteAndTransparentFlag) {
    TBitmap B;
    Shape(B, pf8bit, 2, 2);
    TPaletteEntries P = TestPalette();
    // Index 200 now has the same red as index 2. Had the resize gone through colours, the search
    // would return the lower index 2, and the check for 200 would fail.
    P[200] = P[2]; // a duplicate must keep its own index
    B.SetPalette(P);
    B.SetTransparent(true);
    SetRaw(B, 0, 0, 200);
    B.SetSize(5, 7);
    EXPECT_EQ(B.Palette(), P);
    EXPECT_TRUE(B.Transparent());
    EXPECT_EQ(Raw(B, 0, 0), 200u);
}

TEST(BitmapTest, AssignMakesAnIndependentDeepCopy) {
    TBitmap Source;
    Shape(Source, pf8bit, 5, 3);
    std::mt19937 Random(7);
    FillRandom(Source, Random);
    Source.SetTransparent(true);

    TBitmap Copy;
    // The target starts with another format and size, so the assignment has to replace everything
    // and not just the pixels.
    Shape(Copy, pf16bit, 2, 2);
    Copy.Assign(&Source);
    EXPECT_EQ(Copy.Width(), 5);
    EXPECT_EQ(Copy.Height(), 3);
    EXPECT_EQ(Copy.PixelFormat(), pf8bit);
    EXPECT_EQ(Copy.RowBytes(), Source.RowBytes());
    EXPECT_EQ(Copy.Palette(), Source.Palette());
    EXPECT_TRUE(Copy.Transparent());
    EXPECT_EQ(FirstDifference(Copy, Source), "");
    EXPECT_NE(Copy.Bits(), Source.Bits());

    // The copy is recorded before the source's pixel, palette and flag are changed; any storage
    // still shared between the two would show up in the comparisons that follow.
    const std::vector<uint8_t> Before = Memory(Copy);
    const TPaletteEntries PaletteBefore = Copy.Palette();
    Source.SetPixelRGB(0, 0, Source.PixelRGB(0, 0) ^ 0xFFFFFF);
    Source.SetPalette(TestPalette());
    Source.SetTransparent(false);
    EXPECT_EQ(Memory(Copy), Before);
    EXPECT_EQ(Copy.Palette(), PaletteBefore);
    EXPECT_TRUE(Copy.Transparent());

    // Assigning a bitmap to itself must keep the picture; releasing the old pixels before copying
    // would lose it.
    Copy.Assign(&Copy);
    EXPECT_EQ(Memory(Copy), Before);

    TBitmap TrueColour;
    Shape(TrueColour, pf24bit, 1, 1);
    // Going from 8-bit to 24-bit by assignment must also drop the palette the target had before.
    Copy.Assign(&TrueColour);
    EXPECT_EQ(Copy.PixelFormat(), pf24bit);
    EXPECT_FALSE(Copy.HasPalette());
}

TEST(BitmapTest, AssignFromNullMakesANewEmptyBitmap) {
    TBitmap B;
    Shape(B, pf8bit, 3, 3);
    B.SetTransparent(true);
    B.Assign(nullptr);
    EXPECT_TRUE(B.Empty());
    EXPECT_EQ(B.Width(), 0);
    EXPECT_EQ(B.Height(), 0);
    EXPECT_EQ(B.PixelFormat(), pfDevice);
    EXPECT_FALSE(B.HasPalette());
    EXPECT_FALSE(B.Transparent());
    EXPECT_EQ(B.Bits(), nullptr);
    EXPECT_EQ(B.RowBytes(), 0);
}

TEST(BitmapTest, DrawClipsTheSourceToTheTarget) {
    struct Position {
        int32_t X, Y;
    };
    // Includes overlaps on each side, positions that miss by exactly one pixel such as {5, 0} and
    // {-3, 0}, and extreme values. At {4, 3} a single pixel is drawn, the source's top left one
    // into the target's bottom right corner.
    const Position Positions[] = {{0, 0},  {1, 1},  {-1, -2},     {3, 2},
                                  {4, 3},  {-2, 3}, {5, 0},       {0, 4},
                                  {-3, 0}, {0, -3}, {INT_MAX, 0}, {INT_MIN, INT_MIN}};
    const int32_t W = 5, H = 4, SW = 3, SH = 3;
    // pf24bit copies bytes; the others convert.
    for (TPixelFormat SourceFormat : {pf24bit, pf16bit, pf8bit}) {
        TBitmap Source;
        Shape(Source, SourceFormat, SW, SH);
        if (SourceFormat == pf8bit)
            Source.SetPalette(TestPalette());
        // Values 1 to 9 are never black in the three source formats; for pf8bit they are indexes
        // of nonblack palette entries. A drawn pixel thus differs from the target's initial 0.
        for (int32_t Y = 0; Y < SH; ++Y)
            for (int32_t X = 0; X < SW; ++X)
                SetRaw(Source, X, Y, 1 + X + SW * Y);
        for (const Position& P : Positions) {
            SCOPED_TRACE(std::string(Name(SourceFormat)) + " at " + std::to_string(P.X) + "," +
                         std::to_string(P.Y));
            TBitmap Target;
            Shape(Target, pf24bit, W, H);
            Target.Draw(P.X, P.Y, Source);
            for (int32_t Y = 0; Y < H; ++Y)
                for (int32_t X = 0; X < W; ++X) {
                    // 64-bit arithmetic is needed because subtracting INT_MIN from a coordinate
                    // overflows 32 bits.
                    const int64_t SX = int64_t{X} - P.X, SY = int64_t{Y} - P.Y;
                    const bool Inside = SX >= 0 && SX < SW && SY >= 0 && SY < SH;
                    EXPECT_EQ(Target.PixelRGB(X, Y),
                              Inside ? Source.PixelRGB(int32_t(SX), int32_t(SY)) : 0u)
                        << X << "," << Y;
                }
        }
    }
}

TEST(BitmapTest, DrawWithNothingToDrawChangesNothing) {
    TBitmap Target;
    Shape(Target, pf16bit, 3, 2);
    SetRaw(Target, 1, 1, 0x1234);
    const std::vector<uint8_t> Before = Memory(Target);
    // Has a width but no rows, while the other empty source has neither and uses another format
    // than the target.
    TBitmap NoRows;
    Shape(NoRows, pf16bit, 3, 0);
    const TBitmap New;
    Target.Draw(0, 0, NoRows);
    Target.Draw(0, 0, New);
    EXPECT_EQ(Memory(Target), Before);

    TBitmap EmptyTarget;
    EmptyTarget.Draw(0, 0, Target);
    EXPECT_TRUE(EmptyTarget.Empty());
}

// Source and target overlap when a bitmap is drawn onto itself one step right and down. Copying in
// place from the top left would read pixels already overwritten and smear them, so the expectation
// comes from a copy taken beforehand.
TEST(BitmapTest, DrawOntoItselfReadsThePictureAsItWasBefore) {
    TBitmap B;
    Shape(B, pf24bit, 4, 3);
    for (int32_t Y = 0; Y < 3; ++Y)
        for (int32_t X = 0; X < 4; ++X)
            B.SetPixelRGB(X, Y, 0x100000u * uint32_t(X + 1) + uint32_t(Y + 1));
    TBitmap Original;
    Original.Assign(&B);
    B.Draw(1, 1, B);
    for (int32_t Y = 0; Y < 3; ++Y)
        for (int32_t X = 0; X < 4; ++X)
            EXPECT_EQ(B.PixelRGB(X, Y),
                      X >= 1 && Y >= 1 ? Original.PixelRGB(X - 1, Y - 1) : Original.PixelRGB(X, Y))
                << X << "," << Y;
}

TEST(BitmapTest, DrawConvertsPixelsByTheFixedRules) {
    struct Case {
        TPixelFormat From;
        uint32_t In;
        TPixelFormat To;
        uint32_t Out;
    };
    // Channels are rescaled to the nearest value, not truncated. Red 0x07 becomes 7 * 31 / 255 =
    // 0.85, so 1, where a plain shift would give 0; 0x03 gives 0.36, so 0. Widening rounds too:
    // the 6-bit green 13 becomes 13 * 255 / 63 = 52.6, so 0x35. Between the 16-bit and 15-bit
    // formats, green 1 becomes 31 / 63 = 0.49, so 0, and green 2 becomes 1.
    const Case Cases[] = {
        {pf24bit, 0xFF0000, pf16bit, 0xF800},
        {pf24bit, 0x00FF00, pf16bit, 0x07E0},
        {pf24bit, 0x0000FF, pf16bit, 0x001F},
        {pf24bit, 0xFFFFFF, pf16bit, 0xFFFF},
        {pf24bit, 0x000000, pf16bit, 0x0000},
        {pf24bit, 0x123456, pf16bit, 0x11AA},
        {pf24bit, 0x070307, pf16bit, 0x0821},
        {pf24bit, 0x030103, pf16bit, 0x0000},
        {pf24bit, 0x080408, pf16bit, 0x0821},

        {pf24bit, 0xFF0000, pf15bit, 0x7C00},
        {pf24bit, 0x00FF00, pf15bit, 0x03E0},
        {pf24bit, 0x0000FF, pf15bit, 0x001F},
        {pf24bit, 0xFFFFFF, pf15bit, 0x7FFF},
        {pf24bit, 0x123456, pf15bit, 0x08CA},
        {pf24bit, 0x070707, pf15bit, 0x0421},
        {pf24bit, 0x040404, pf15bit, 0x0000},
        {pf24bit, 0x080808, pf15bit, 0x0421},

        // The unused byte of a 32-bit pixel is ignored, and written as 0.
        {pf32bit, 0xAB123456, pf16bit, 0x11AA},
        {pf32bit, 0xFFFF0000, pf16bit, 0xF800},
        {pf32bit, 0xAB123456, pf24bit, 0x123456},
        {pf24bit, 0x123456, pf32bit, 0x00123456},
        {pf16bit, 0x11AA, pf32bit, 0x00103552},

        {pf16bit, 0xF800, pf15bit, 0x7C00},
        {pf16bit, 0x07E0, pf15bit, 0x03E0},
        {pf16bit, 0x001F, pf15bit, 0x001F},
        {pf16bit, 0xFFFF, pf15bit, 0x7FFF},
        {pf16bit, 0x11AA, pf15bit, 0x08CA},
        {pf16bit, 0x0020, pf15bit, 0x0000},
        {pf16bit, 0x0040, pf15bit, 0x0020},

        {pf15bit, 0x7C00, pf16bit, 0xF800},
        {pf15bit, 0x03E0, pf16bit, 0x07E0},
        {pf15bit, 0x001F, pf16bit, 0x001F},
        {pf15bit, 0x7FFF, pf16bit, 0xFFFF},
        {pf15bit, 0x08CA, pf16bit, 0x118A},
        {pf15bit, 0x0021, pf16bit, 0x0041},
        {pf15bit, 0x8000, pf16bit, 0x0000},
        {pf15bit, 0xFFFF, pf16bit, 0xFFFF},

        // Same format: stored as it is, unused bit included.
        {pf16bit, 0x0821, pf16bit, 0x0821},
        {pf15bit, 0x8421, pf15bit, 0x8421},

        {pf16bit, 0x11AA, pf24bit, 0x103552},
        {pf16bit, 0x0821, pf24bit, 0x080408},
        {pf16bit, 0xFFFF, pf24bit, 0xFFFFFF},
        {pf15bit, 0x08CA, pf24bit, 0x103152},
        {pf15bit, 0x7FFF, pf24bit, 0xFFFFFF},

        // Through TestPalette.
        {pf8bit, 1, pf16bit, 0x11AA},
        {pf8bit, 2, pf16bit, 0xF800},
        {pf8bit, 255, pf16bit, 0xFFFF},
        {pf8bit, 0, pf16bit, 0x0000},
        {pf8bit, 1, pf15bit, 0x08CA},
        {pf24bit, 0x123456, pf8bit, 1},
        {pf24bit, 0xFE0101, pf8bit, 2},
        {pf24bit, 0x7F7F7F, pf8bit, 0x7F},
        {pf24bit, 0x010101, pf8bit, 0},
        {pf16bit, 0xF800, pf8bit, 2},
    };
    for (const Case& C : Cases) {
        SCOPED_TRACE(std::string(Name(C.From)) + " -> " + Name(C.To) + " of " +
                     std::to_string(C.In));
        TBitmap Source, Target;
        Shape(Source, C.From, 1, 1);
        Shape(Target, C.To, 1, 1);
        if (C.From == pf8bit)
            Source.SetPalette(TestPalette());
        if (C.To == pf8bit)
            Target.SetPalette(TestPalette());
        SetRaw(Source, 0, 0, C.In);
        Target.Draw(0, 0, Source);
        EXPECT_EQ(Raw(Target, 0, 0), C.Out);
    }
}

// Compares Draw on whole pictures with a slow model built from single pixel calls. The standard
// fixes the output of std::mt19937, so the same seed repeats the same pictures.
TEST(BitmapTest, DrawMatchesThePixelByPixelPathOnSeededPictures) {
    std::mt19937 Random(20250101);
    // The source covers the full target width, since X + 3 runs from 3 to 35 of 37 columns. It
    // starts at row 4, so the top four target rows must stay untouched, and its last two rows are
    // cut off.
    const int32_t X0 = -3, Y0 = 4;
    for (TPixelFormat From : SupportedFormats)
        for (TPixelFormat To : SupportedFormats) {
            SCOPED_TRACE(std::string(Name(From)) + " -> " + Name(To));
            TBitmap Source, Target, Expected;
            Shape(Source, From, 37, 29);
            Shape(Target, To, 33, 31);
            FillRandom(Source, Random);
            FillRandom(Target, Random); // padding too: it must stay as it is
            Expected.Assign(&Target);
            // Raw bytes are expected to survive when the formats are equal or both have four
            // bytes, as with pfDevice and pf32bit; the unused byte is then copied too. pf15bit and
            // pf16bit are both two bytes wide but divide their bits differently, so they go
            // through colours.
            const bool SameLayout = ExpectedPixelBytes(From) == ExpectedPixelBytes(To) &&
                                    (From == To || ExpectedPixelBytes(To) == 4);
            for (int32_t Y = 0; Y < Target.Height(); ++Y)
                for (int32_t X = 0; X < Target.Width(); ++X) {
                    const int32_t SX = X - X0, SY = Y - Y0;
                    if (SX < 0 || SX >= Source.Width() || SY < 0 || SY >= Source.Height())
                        continue;
                    // Random palettes differ, so 8 -> 8 goes through colours.
                    if (SameLayout && To != pf8bit)
                        SetRaw(Expected, X, Y, Raw(Source, SX, SY));
                    else
                        Expected.SetPixelRGB(X, Y, Source.PixelRGB(SX, SY));
                }
            Target.Draw(X0, Y0, Source);
            EXPECT_EQ(FirstDifference(Target, Expected), "");
        }
}

// With equal palettes the index itself is copied, which the duplicate red at 200 proves, since a
// colour search would return 2. With different palettes each pixel's colour is looked up in the
// target's palette.
TEST(BitmapTest, EightBitDrawKeepsIndexesOnlyUnderAnEqualPalette) {
    TPaletteEntries P = TestPalette();
    P[200] = P[2];
    TBitmap Source;
    Shape(Source, pf8bit, 3, 1);
    Source.SetPalette(P);
    SetRaw(Source, 0, 0, 200);
    SetRaw(Source, 1, 0, 1);
    SetRaw(Source, 2, 0, 77);

    TBitmap Same;
    Shape(Same, pf8bit, 3, 1);
    Same.SetPalette(P);
    Same.Draw(0, 0, Source);
    EXPECT_EQ(Raw(Same, 0, 0), 200u);
    EXPECT_EQ(Raw(Same, 1, 0), 1u);
    EXPECT_EQ(Raw(Same, 2, 0), 77u);

    TBitmap Grey; // the default ramp
    Shape(Grey, pf8bit, 3, 1);
    Grey.Draw(0, 0, Source);
    // For a grey g the squared distance to pure red is (255 - g)² + 2g², smallest at g = 85, which
    // is 0x55.
    EXPECT_EQ(Raw(Grey, 0, 0), 0x55u); // red's nearest grey
    EXPECT_EQ(Raw(Grey, 1, 0), 0x34u);
    EXPECT_EQ(Raw(Grey, 2, 0), 77u);
}

TEST(BitmapTest, NearestPaletteEntryPrefersTheLowestIndexOnATie) {
    TPaletteEntries P{}; // all black
    P[5] = {10, 0, 0, 0};
    P[9] = {10, 0, 0, 0};
    P[20] = {0, 0, 200, 0};
    P[21] = {0, 0, 220, 0};
    struct Case {
        uint32_t RGB;
        uint32_t Index;
    };
    // 0x050000 lies 5 away from both black and entry 5, so index 0 wins. Blue 0xD2 = 210 is 10
    // away from both 200 and 220 and takes index 20, but 211 is closer to 220 and takes 21.
    const Case Cases[] = {
        {0x0A0000, 5}, {0x050000, 0}, {0x0000D2, 20}, {0x0000D3, 21}, {0x000000, 0}};
    TBitmap B;
    Shape(B, pf8bit, 1, 1);
    B.SetPalette(P);
    for (const Case& C : Cases) {
        B.SetPixelRGB(0, 0, C.RGB);
        EXPECT_EQ(Raw(B, 0, 0), C.Index) << std::hex << C.RGB;
    }
}

TEST(BitmapTest, PaletteBelongsToEightBitBitmapsOnly) {
    TBitmap B;
    EXPECT_FALSE(B.HasPalette());
    EXPECT_EQ(MessageOf<EInvalidGraphicOperation>([&] { B.Palette(); }), "Bitmap has no palette");
    EXPECT_THROW(B.SetPalette(TestPalette()), EInvalidGraphicOperation);

    Shape(B, pf8bit, 2, 1);
    ASSERT_TRUE(B.HasPalette());
    for (int I : {0, 1, 128, 255})
        EXPECT_EQ(B.Palette()[std::size_t(I)],
                  (TPaletteEntry{uint8_t(I), uint8_t(I), uint8_t(I), 0}));

    SetRaw(B, 0, 0, 2);
    B.SetPalette(TestPalette());
    EXPECT_EQ(Raw(B, 0, 0), 2u); // the index stays, its colour changes
    EXPECT_EQ(B.PixelRGB(0, 0), 0xFF0000u);

    // Leaving pf8bit resolves the index through the palette, so the pixel stays red although the
    // palette is gone. Coming back doesn't restore the old palette.
    B.SetPixelFormat(pf24bit);
    EXPECT_FALSE(B.HasPalette());
    EXPECT_EQ(B.PixelRGB(0, 0), 0xFF0000u);
    B.SetPixelFormat(pf8bit);
    EXPECT_EQ(B.Palette()[2], (TPaletteEntry{2, 2, 2, 0})); // a fresh ramp
}

TEST(BitmapTest, SetPixelFormatConvertsThePicture) {
    TBitmap B;
    Shape(B, pf24bit, 2, 2);
    SetRaw(B, 0, 0, 0xFF0000);
    SetRaw(B, 1, 0, 0x123456);
    SetRaw(B, 0, 1, 0xFFFFFF);
    SetRaw(B, 1, 1, 0x808080);
    B.SetTransparent(true);

    struct Step {
        TPixelFormat Format;
        int32_t RowBytes;
        // In the order (0,0), (1,0), (0,1), (1,1).
        uint32_t Pixels[4];
    };
    // The steps are applied to one bitmap in turn, so losses add up and the order matters.
    // 0x808080 becomes level 16 of 31 in the 15-bit format, which widens to 16 * 255 / 31 = 131.6,
    // so 0x84 from the 8-bit step on.
    const Step Steps[] = {
        {pf16bit, 4, {0xF800, 0x11AA, 0xFFFF, 0x8410}},
        {pf15bit, 4, {0x7C00, 0x08CA, 0x7FFF, 0x4210}},
        {pf8bit, 4, {0x55, 0x31, 0xFF, 0x84}}, // nearest greys
        {pf32bit, 8, {0x555555, 0x313131, 0xFFFFFF, 0x848484}},
        {pfDevice, 8, {0x555555, 0x313131, 0xFFFFFF, 0x848484}},
    };
    for (const Step& S : Steps) {
        SCOPED_TRACE(Name(S.Format));
        B.SetPixelFormat(S.Format);
        ASSERT_EQ(B.PixelFormat(), S.Format);
        EXPECT_EQ(B.Width(), 2);
        EXPECT_EQ(B.Height(), 2);
        EXPECT_EQ(B.RowBytes(), S.RowBytes);
        EXPECT_TRUE(B.Transparent());
        EXPECT_EQ(Raw(B, 0, 0), S.Pixels[0]);
        EXPECT_EQ(Raw(B, 1, 0), S.Pixels[1]);
        EXPECT_EQ(Raw(B, 0, 1), S.Pixels[2]);
        EXPECT_EQ(Raw(B, 1, 1), S.Pixels[3]);
    }
}

TEST(BitmapTest, UnsupportedPixelFormatsAreRefusedAndChangeNothing) {
    TBitmap B;
    Shape(B, pf16bit, 3, 2);
    SetRaw(B, 2, 1, 0xBEEF);
    const std::vector<uint8_t> Before = Memory(B);
    // The value 8 lies past the last named format, so the refusal must also cover numbers that
    // aren't enumerators.
    for (TPixelFormat F : {pf1bit, pf4bit, static_cast<TPixelFormat>(8)}) {
        SCOPED_TRACE(int(F));
        EXPECT_EQ(MessageOf<EInvalidGraphicOperation>([&] { B.SetPixelFormat(F); }),
                  "Unsupported pixel format");
        EXPECT_EQ(B.PixelFormat(), pf16bit);
        EXPECT_EQ(Memory(B), Before);
    }
}

TEST(BitmapTest, SizesBeyondTheMemoryLimitAreRefusedAndChangeNothing) {
    struct Case {
        TPixelFormat Format;
        int32_t W, H;
    };
    // Both the whole image and a single row have to fit in INT_MAX bytes. 1 << 30 pixels of two
    // bytes make a row of 2^31 bytes, one too many. An 8-bit row of INT_MAX pixels passes the
    // limit only through rounding up to four, and is refused even with height 0.
    const Case Cases[] = {
        {pf32bit, 100000, 100000}, {pf24bit, INT_MAX, INT_MAX},
        {pf32bit, INT_MAX, 2},     {pf8bit, 65536, 32768}, // 2 GiB, one byte over
        {pf16bit, 1 << 30, 1},     {pf8bit, INT_MAX, 0},   // a single row too long
        {pfDevice, 1 << 29, 0},
    };
    for (const Case& C : Cases) {
        SCOPED_TRACE(std::string(Name(C.Format)) + " " + std::to_string(C.W) + "x" +
                     std::to_string(C.H));
        TBitmap B;
        Shape(B, C.Format, 3, 2);
        B.SetPixelRGB(1, 1, 0x123456);
        const uint8_t* Bits = B.Bits();
        const std::vector<uint8_t> Before = Memory(B);
        EXPECT_EQ(MessageOf<EOutOfResources>([&] { B.SetSize(C.W, C.H); }),
                  "Not enough storage is available to process this command.");
        EXPECT_EQ(B.Width(), 3);
        EXPECT_EQ(B.Height(), 2);
        EXPECT_EQ(B.PixelFormat(), C.Format);
        // The same pointer shows that a refused size keeps the existing buffer, so the old picture
        // isn't released before the new size is accepted.
        EXPECT_EQ(B.Bits(), Bits);
        EXPECT_EQ(Memory(B), Before);
    }
}

TEST(BitmapTest, RowLengthIsCheckedOnFormatChangesToo) {
    TBitmap B;
    // INT_MAX - 3 is 2147483644, already a multiple of four, so it needs no padding. With height 0
    // the row length can be tested without allocating pixels.
    Shape(B, pf8bit, INT_MAX - 3, 0); // the longest row that fits, no memory yet
    EXPECT_EQ(B.RowBytes(), INT_MAX - 3);
    // Two bytes per pixel would double the row to almost 4 GiB. The format and row length must
    // still be the old ones after the refusal.
    EXPECT_THROW(B.SetPixelFormat(pf16bit), EOutOfResources);
    EXPECT_EQ(B.PixelFormat(), pf8bit);
    EXPECT_EQ(B.RowBytes(), INT_MAX - 3);
    EXPECT_THROW(B.SetWidth(INT_MAX), EOutOfResources);
    EXPECT_EQ(B.Width(), INT_MAX - 3);
}
