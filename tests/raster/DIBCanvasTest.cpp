/*
 * Checks the canvas apart from lines and block copies: the sizes derived from width, height and
 * format, the mapping from pixel to memory, filling, and ownership of objects and pixel memory.
 * Setters recompute the derived sizes, and the tests compare the full set after a change, so a
 * stale value shows. Pixel tests run on buffers with guards around them and compare raw bytes. The
 * lifetime tests depend on call order: a canvas takes its format and geometry first, then its
 * memory, and last the ownership flag, which freezes the geometry.
 */
#include "raster/DIBCanvas.h"

#include "platform/system/PageMemory.h"
#include "raster/CanvasTestSupport.h"
#include "raster/EInvalidWidth.h"

#include <gtest/gtest.h>

#include <climits>
#include <memory>
#include <string>
#include <vector>

namespace nivora {
namespace {

using canvastest::BufferCanvas;
using canvastest::GuardedBuffer;

// RowBytes16 is twice the width whatever the format, so in bd8 it is not the length of a stored
// row. BufferSize is the value that follows the format: 8 x 3 pixels give 24 bytes in bd8 and 48
// in the 16-bit formats.
struct Sizes {
    int32_t Width, RowBytes16, Height, PixelCount, BufferSize;
};

void ExpectSizes(const TDIBCanvas& C, const Sizes& S) {
    EXPECT_EQ(C.Width(), S.Width);
    EXPECT_EQ(C.RowBytes16(), S.RowBytes16);
    EXPECT_EQ(C.Height(), S.Height);
    EXPECT_EQ(C.PixelCount(), S.PixelCount);
    EXPECT_EQ(C.BufferSize(), S.BufferSize);
}

// Records the order in which owned objects go away.
class TRecorder : public TObject {
public:
    // Keeps a reference to the log, so the log has to outlive the recorder. The tests declare it
    // before the canvas, which is therefore destroyed first.
    TRecorder(std::vector<int>& Log, int Id) : FLog(Log), FId(Id) {}
    ~TRecorder() override { FLog.push_back(FId); }

private:
    std::vector<int>& FLog;
    int FId;
};

// Ids run from 1 in the order of insertion, so a log of 1, 2, 3 means destruction from first to
// last.
void AddRecorders(TDIBCanvas& C, std::vector<int>& Log, int Count) {
    for (int Id = 1; Id <= Count; ++Id)
        C.OwnedObjects().push_back(std::make_unique<TRecorder>(Log, Id));
}

TEST(DIBCanvasFields, NewCanvasIsAllZero) {
    TDIBCanvas C;
    ExpectSizes(C, {0, 0, 0, 0, 0});
    EXPECT_FALSE(C.BottomUp());
    EXPECT_EQ(C.PenColor(), 0);
    EXPECT_EQ(C.TransparentIndex(), 0);
    EXPECT_EQ(C.Bits(), nullptr);
    EXPECT_EQ(C.PenPos(), (TPoint{0, 0}));
    EXPECT_TRUE(C.OwnedObjects().empty());
    EXPECT_FALSE(C.OwnsBits());
    EXPECT_EQ(C.BitDepth(), bd8);
    // The depth already reads as bd8 while the bytes per pixel are 0, because no format has been
    // assigned yet.
    EXPECT_EQ(C.BytesPerPixel(), 0);
    // The bounds have inclusive edges, Width - 1 and Height - 1, so an empty canvas gives -1 and
    // not 0.
    EXPECT_EQ(C.BoundsRect(), Rect(0, 0, -1, -1));
}

TEST(DIBCanvasFields, DerivedSizesFollowEverySetter) {
    TDIBCanvas C;
    C.SetBitDepth(bd16);
    C.SetWidth(8);
    C.SetHeight(3);
    // 8 columns by 3 rows are 24 pixels, and two bytes each make 48.
    ExpectSizes(C, {8, 16, 3, 24, 48});
    EXPECT_EQ(C.BoundsRect(), Rect(0, 0, 7, 2));

    C.SetBitDepth(bd8);
    // Only the buffer size changes with the format; the row size for 16-bit pixels stays at 16.
    ExpectSizes(C, {8, 16, 3, 24, 24});
    C.SetBitDepth(bd15);
    ExpectSizes(C, {8, 16, 3, 24, 48});

    C.SetHeight(5);
    ExpectSizes(C, {8, 16, 5, 40, 80});
    C.SetWidth(1024);
    ExpectSizes(C, {1024, 2048, 5, 5120, 10240});
}

// The bitmap sprite sets geometry before the format; the sizes must come out the same.
TEST(DIBCanvasFields, FormatAfterGeometryGivesSameSizes) {
    TDIBCanvas C;
    C.SetWidth(8);
    C.SetHeight(3);
    // Before a format is assigned the buffer size is already counted at one byte per pixel, the
    // default bd8, and assigning bd16 afterwards has to double it.
    EXPECT_EQ(C.BufferSize(), 24);
    C.SetBitDepth(bd16);
    ExpectSizes(C, {8, 16, 3, 24, 48});
}

TEST(DIBCanvasFields, BytesPerPixelIsZeroUntilFormatAssigned) {
    TDIBCanvas C;
    C.SetWidth(8);
    C.SetHeight(3);
    // Setting the geometry does not count as choosing a format, even though it gives the canvas a
    // non-zero buffer size.
    EXPECT_EQ(C.BytesPerPixel(), 0);
    C.SetBitDepth(bd8); // the default value, but now assigned
    EXPECT_EQ(C.BytesPerPixel(), 1);
    C.SetBitDepth(bd15);
    EXPECT_EQ(C.BytesPerPixel(), 2);
    C.SetBitDepth(bd16);
    EXPECT_EQ(C.BytesPerPixel(), 2);
    C.SetBitDepth(bd8);
    EXPECT_EQ(C.BytesPerPixel(), 1);
}

TEST(DIBCanvasFields, WidthAcceptsMultiplesOfFour) {
    // Zero is a multiple of 4 and is accepted like the others.
    for (int32_t W : {0, 4, 12, 1024, 4096}) {
        SCOPED_TRACE(W);
        TDIBCanvas C;
        C.SetBitDepth(bd16);
        C.SetHeight(2);
        EXPECT_NO_THROW(C.SetWidth(W));
        ExpectSizes(C, {W, 2 * W, 2, 2 * W, 4 * W});
    }
}

TEST(DIBCanvasFields, WidthRefusesOthersAndKeepsState) {
    for (int32_t W : {1, 2, 3, 5, 6, 7, 1023, 1025, INT32_MAX}) {
        SCOPED_TRACE(W);
        TDIBCanvas C;
        C.SetBitDepth(bd16);
        C.SetWidth(8);
        C.SetHeight(3);
        // Caught by hand instead of with EXPECT_THROW, so that the text can be checked through
        // both what() and Message().
        try {
            C.SetWidth(W);
            ADD_FAILURE() << "no EInvalidWidth";
        } catch (const EInvalidWidth& E) {
            EXPECT_EQ(std::string(E.what()), "Width must be a multiple of 4");
            EXPECT_EQ(E.Message(), "Width must be a multiple of 4");
        }
        // The width is checked before anything is stored, so the sizes of the earlier 8 x 3 canvas
        // must all survive the refusal.
        ExpectSizes(C, {8, 16, 3, 24, 48});
    }
}

TEST(DIBCanvasFields, InvalidWidthIsASystemException) {
    TDIBCanvas C;
    // Code that catches the general Exception type must receive this error too.
    EXPECT_THROW(C.SetWidth(6), Exception);
}

TEST(DIBCanvasFields, HeightTakesAnyValue) {
    // Height has no multiple-of-four rule, because rows are stored one after another and only
    // their length matters for alignment.
    for (int32_t H : {0, 1, 3, 7, 768}) {
        SCOPED_TRACE(H);
        TDIBCanvas C;
        C.SetBitDepth(bd15);
        C.SetWidth(4);
        C.SetHeight(H);
        ExpectSizes(C, {4, 8, H, 4 * H, 8 * H});
    }
}

// Sizes whose bytes would not fit 32 bits, and negative ones, are kept at 0: an owner that
// sizes its buffer from them gets none rather than a wrapped or negative one.
TEST(DIBCanvasFields, SizesThatDoNotFitAreZero) {
    struct Case {
        TBitDepth Depth;
        int32_t Width, Height;
        Sizes Expected;
    };
    // 65536 x 32767 in bd8 is 2147418112 bytes and just fits; one more row makes 2^31, which does
    // not. In bd16 the limit follows the bytes: 65536 x 16384 is only 2^30 pixels, but 2^31 bytes,
    // so the pixel count becomes 0 as well. A width of 2^30 loses its 16-bit row size even with no
    // rows. For -8 x -3 the product would be a plausible 24, yet the sizes are 0, while the width
    // and height themselves are kept as set.
    const std::vector<Case> Cases = {
        {bd8, 65536, 32767, {65536, 131072, 32767, 2147418112, 2147418112}},
        {bd8, 65536, 32768, {65536, 131072, 32768, 0, 0}},
        {bd16, 65536, 16383, {65536, 131072, 16383, 1073676288, 2147352576}},
        {bd16, 65536, 16384, {65536, 131072, 16384, 0, 0}},
        {bd16, 1 << 30, 0, {1 << 30, 0, 0, 0, 0}},
        {bd8, 1 << 30, 1, {1 << 30, 0, 1, 1 << 30, 1 << 30}},
        {bd8, -8, 3, {-8, 0, 3, 0, 0}},
        {bd16, -8, -3, {-8, 0, -3, 0, 0}},
        {bd16, 8, -3, {8, 16, -3, 0, 0}},
    };
    for (const Case& K : Cases) {
        SCOPED_TRACE(::testing::Message()
                     << "depth " << int(K.Depth) << ", " << K.Width << " x " << K.Height);
        TDIBCanvas C;
        C.SetBitDepth(K.Depth);
        C.SetWidth(K.Width);
        C.SetHeight(K.Height);
        ExpectSizes(C, K.Expected);
    }
}

// Pixel address rule: row r = Y (top-down) or Height-1-Y (bottom-up), rows Width pixels
// apart with no padding, words little-endian.
struct LayoutCase {
    TBitDepth Depth;
    bool BottomUp;
};

class DIBCanvasLayout : public ::testing::TestWithParam<LayoutCase> {};

TEST_P(DIBCanvasLayout, PixelsUseTheDibAddressRule) {
    const auto [Depth, BottomUp] = GetParam();
    const int32_t W = 8, H = 3;
    BufferCanvas B(Depth, W, H, BottomUp);
    TDIBCanvas& C = B.Canvas;
    const int Bpp = Depth == bd8 ? 1 : 2;

    // High bits set so that a sign-extending read would show.
    auto ValueAt = [](int32_t X, int32_t Y) {
        // Row and column occupy separate bits, so each pixel of the 8 x 3 canvas has its own
        // value: (3, 2) gives 0x8283. The low byte carries only the column and 0x80, so in bd8 the
        // rows share their values.
        return static_cast<uint16_t>(0x8000 | (Y << 8) | 0x80 | X);
    };
    // All pixels are written before any is read back, so in the 16-bit formats two pixels sharing
    // an address would show as an overwritten value.
    for (int32_t Y = 0; Y < H; ++Y)
        for (int32_t X = 0; X < W; ++X)
            C.SetPixels(X, Y, ValueAt(X, Y));

    const uint8_t* Mem = B.Memory.Data();
    for (int32_t Y = 0; Y < H; ++Y) {
        const int32_t Row = BottomUp ? H - 1 - Y : Y;
        for (int32_t X = 0; X < W; ++X) {
            SCOPED_TRACE(::testing::Message() << "X=" << X << " Y=" << Y);
            // For a bottom-up bd16 canvas, pixel (1, 0) is in memory row 2, at byte (2 * 8 + 1) *
            // 2 = 34.
            const uint8_t* P = Mem + (Row * W + X) * Bpp;
            const uint16_t V = ValueAt(X, Y);
            EXPECT_EQ(P[0], V & 0xFF);
            if (Depth == bd8) {
                EXPECT_EQ(C.Pixels(X, Y), V & 0xFF);
            } else {
                EXPECT_EQ(P[1], V >> 8);
                EXPECT_EQ(C.Pixels(X, Y), V);
            }
        }
    }
    // The first pixel in memory is the top-left one, or the bottom-left one when stored
    // last row first.
    EXPECT_EQ(Mem[0], ValueAt(0, BottomUp ? H - 1 : 0) & 0xFF);
    EXPECT_TRUE(B.Memory.GuardsIntact());
}

// The opposite direction of the test above: memory is filled directly and read through Pixels, so
// an error made alike in SetPixels and Pixels cannot cancel out.
TEST_P(DIBCanvasLayout, PixelsReadWhatMemoryHolds) {
    const auto [Depth, BottomUp] = GetParam();
    const int32_t W = 4, H = 2;
    BufferCanvas B(Depth, W, H, BottomUp);
    // The largest buffer here has 4 * 2 * 2 = 16 bytes, so the values run from 0xF0 to 0xFF
    // without wrapping and each byte tells its own offset.
    for (std::size_t I = 0; I < B.Memory.Size(); ++I)
        B.Memory.Data()[I] = static_cast<uint8_t>(0xF0 + I);

    const int Bpp = Depth == bd8 ? 1 : 2;
    for (int32_t Y = 0; Y < H; ++Y)
        for (int32_t X = 0; X < W; ++X) {
            const int32_t Offset = ((BottomUp ? H - 1 - Y : Y) * W + X) * Bpp;
            // The byte at the lower address is the low half of the word: the pixel at offset 2
            // reads as 0xF3F2.
            const uint16_t Expected =
                Depth == bd8 ? 0xF0 + Offset : ((0xF0 + Offset + 1) << 8) | (0xF0 + Offset);
            EXPECT_EQ(B.Canvas.Pixels(X, Y), Expected) << "X=" << X << " Y=" << Y;
        }
}

// GoogleTest accepts only letters, digits and underscores in these names, hence the underscore
// where other descriptions use a space.
std::string LayoutName(const ::testing::TestParamInfo<LayoutCase>& Info) {
    static const char* const Names[] = {"bd8", "bd15", "bd16"};
    return std::string(Names[Info.param.Depth]) + (Info.param.BottomUp ? "_BottomUp" : "_TopDown");
}

INSTANTIATE_TEST_SUITE_P(AllFormats, DIBCanvasLayout,
                         ::testing::Values(LayoutCase{bd8, false}, LayoutCase{bd8, true},
                                           LayoutCase{bd15, false}, LayoutCase{bd15, true},
                                           LayoutCase{bd16, false}, LayoutCase{bd16, true}),
                         LayoutName);

TEST(DIBCanvasPixels, Bd8StoresOnlyTheLowByte) {
    BufferCanvas B(bd8, 4, 1, false, 0xEE);
    // The high byte 0x12 must be dropped and must not spill into the next pixel, which is why the
    // neighbours are compared with their background of 0xEE.
    B.Canvas.SetPixels(1, 0, 0x1234);
    EXPECT_EQ(B.Memory.Contents(), (std::vector<uint8_t>{0xEE, 0x34, 0xEE, 0xEE}));
    EXPECT_EQ(B.Canvas.Pixels(1, 0), 0x34);
    EXPECT_TRUE(B.Memory.GuardsIntact());
}

// PutPixel uses half-open bounds: the last column and row are outside.
TEST(DIBCanvasPixels, PutPixelWritesOnlyInsideHalfOpenBounds) {
    struct Case {
        int32_t X, Y;
        bool Written;
    };
    // On the 12 x 6 canvas, (10, 4) is the last pixel that can be written, and column 11 and row 5
    // are refused although they exist in memory. The values at the 32-bit limits check that no sum
    // or sign change brings a far coordinate back inside.
    const std::vector<Case> Cases = {
        {0, 0, true},          {10, 4, true},         {10, 0, true},         {0, 4, true},
        {11, 0, false},        {0, 5, false},         {11, 5, false},        {-1, 5, false},
        {-1, 0, false},        {0, -1, false},        {12, 2, false},        {3, 6, false},
        {INT32_MIN, 0, false}, {INT32_MAX, 0, false}, {0, INT32_MIN, false}, {0, INT32_MAX, false},
    };
    for (TBitDepth Depth : {bd8, bd16}) {
        for (bool BottomUp : {false, true}) {
            for (const Case& K : Cases) {
                SCOPED_TRACE(::testing::Message() << "depth " << int(Depth) << " bottomUp "
                                                  << BottomUp << " at " << K.X << "," << K.Y);
                BufferCanvas B(Depth, 12, 6, BottomUp);
                // The low byte 0xB2 is not 0, so a written pixel is found in bd8 too.
                B.Canvas.PutPixel(K.X, K.Y, 0xA1B2);
                const canvastest::PixelSet Written = canvastest::NonZeroPixels(B.Canvas);
                if (K.Written) {
                    EXPECT_EQ(Written, (canvastest::PixelSet{{K.X, K.Y}}));
                    EXPECT_EQ(B.Canvas.Pixels(K.X, K.Y), Depth == bd8 ? 0xB2 : 0xA1B2);
                } else {
                    EXPECT_TRUE(Written.empty());
                }
                EXPECT_TRUE(B.Memory.GuardsIntact());
            }
        }
    }
}

// Fill must cover exactly BufferSize bytes, whatever the format.
TEST(DIBCanvasFill, FillsExactlyTheBuffer) {
    struct Case {
        TBitDepth Depth;
        int32_t Width, Height;
        uint16_t Color;
    };
    const std::vector<Case> Cases = {
        {bd8, 8, 3, 0x1234},  {bd8, 4, 1, 0x00FF},  {bd8, 12, 5, 0xAB01},
        {bd15, 8, 3, 0x7C1F}, {bd15, 4, 1, 0x8410}, {bd15, 12, 5, 0x0001},
        {bd16, 8, 3, 65503},  {bd16, 4, 1, 0x8410}, {bd16, 12, 5, 0xFFFF},
    };
    for (const Case& K : Cases) {
        SCOPED_TRACE(::testing::Message() << "depth " << int(K.Depth) << " " << K.Width << "x"
                                          << K.Height << " colour " << K.Color);
        BufferCanvas B(K.Depth, K.Width, K.Height, false, 0x5A);
        // The byte loop runs over the buffer, so it proves that Fill covers BufferSize bytes only
        // if the two sizes agree.
        ASSERT_EQ(B.Memory.Size(), static_cast<std::size_t>(B.Canvas.BufferSize()));
        B.Canvas.Fill(K.Color);
        const std::vector<uint8_t> Mem = B.Memory.Contents();
        for (std::size_t I = 0; I < Mem.size(); ++I) {
            // In the 16-bit formats even offsets hold the low byte and odd ones the high byte:
            // 65503 is 0xFFDF and is stored as 0xDF, 0xFF. None of these bytes equals the 0x5A
            // underneath, so a byte left unwritten shows.
            const uint8_t Expected =
                (K.Depth == bd8 || I % 2 == 0) ? (K.Color & 0xFF) : (K.Color >> 8);
            ASSERT_EQ(Mem[I], Expected) << "byte " << I;
        }
        EXPECT_TRUE(B.Memory.GuardsIntact());
    }
}

TEST(DIBCanvasFill, FillBytesWritesExactlyCount) {
    for (std::size_t Offset : {0u, 1u, 3u}) {
        // The counts include 0, which must write nothing, and lengths on both sides of multiples
        // of 4; the odd offsets start them on unaligned addresses. The longest run ends at 3 + 64
        // = 67, within the 80 bytes, so the bytes after it can be checked as well.
        for (int32_t Count : {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 13, 64}) {
            SCOPED_TRACE(::testing::Message() << "offset " << Offset << " count " << Count);
            GuardedBuffer Mem(80, 0x11);
            TDIBCanvas::FillBytes(Mem.Data() + Offset, Count, 0xC7);
            const std::vector<uint8_t> Got = Mem.Contents();
            for (std::size_t I = 0; I < Got.size(); ++I) {
                const bool Inside = I >= Offset && I < Offset + static_cast<std::size_t>(Count);
                ASSERT_EQ(Got[I], Inside ? 0xC7 : 0x11) << "byte " << I;
            }
            EXPECT_TRUE(Mem.GuardsIntact());
        }
    }
}

TEST(DIBCanvasFill, FillWordsWritesExactlyTwiceCountBytes) {
    for (std::size_t Offset : {0u, 2u}) {
        for (int32_t Count : {0, 1, 2, 3, 4, 5, 7, 8, 31}) {
            SCOPED_TRACE(::testing::Message() << "offset " << Offset << " count " << Count);
            GuardedBuffer Mem(80, 0x11);
            TDIBCanvas::FillWords(Mem.Data() + Offset, Count, 0xBEEF);
            const std::vector<uint8_t> Got = Mem.Contents();
            for (std::size_t I = 0; I < Got.size(); ++I) {
                // Count is in words here, so the filled range is 2 * Count bytes long; 31 words
                // from offset 2 end at byte 64.
                const bool Inside = I >= Offset && I < Offset + 2 * static_cast<std::size_t>(Count);
                // The position is taken relative to the start of the fill, the low byte 0xEF
                // coming first in each word.
                const uint8_t Expected = !Inside ? 0x11 : ((I - Offset) % 2 == 0 ? 0xEF : 0xBE);
                ASSERT_EQ(Got[I], Expected) << "byte " << I;
            }
            EXPECT_TRUE(Mem.GuardsIntact());
        }
    }
}

TEST(DIBCanvasLifetime, ClearObjectsDestroysFirstToLast) {
    std::vector<int> Log;
    TDIBCanvas C;
    AddRecorders(C, Log, 4);
    C.ClearObjects();
    EXPECT_EQ(Log, (std::vector<int>{1, 2, 3, 4}));
    EXPECT_TRUE(C.OwnedObjects().empty());
    // Clearing an empty list must do nothing; a second destruction would add to the log.
    C.ClearObjects();
    EXPECT_EQ(Log.size(), 4u);
}

// The canvas owns its objects but not the pixels under it.
TEST(DIBCanvasLifetime, DestructorDestroysObjectsAndLeavesBitsAlone) {
    // The buffer and the log stand outside the inner block, so both can still be examined after
    // the canvas has been destroyed at its end.
    GuardedBuffer Mem(canvastest::BufferBytes(bd16, 16, 4), 0x3C);
    std::vector<int> Log;
    {
        auto C = std::make_unique<TDIBCanvas>();
        C->SetBitDepth(bd16);
        C->SetWidth(16);
        C->SetHeight(4);
        C->SetBits(Mem.Data());
        AddRecorders(*C, Log, 3);
    }
    EXPECT_EQ(Log, (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(Mem.Contents(), std::vector<uint8_t>(Mem.Size(), 0x3C));
    EXPECT_TRUE(Mem.GuardsIntact());
}

TEST(DIBCanvasLifetime, FreeBitsForgetsForeignMemory) {
    BufferCanvas B(bd8, 8, 2, false, 0x77);
    // Without ownership FreeBits only drops the pointer; the bytes and the buffer around them must
    // stay as they were.
    B.Canvas.FreeBits();
    EXPECT_EQ(B.Canvas.Bits(), nullptr);
    EXPECT_FALSE(B.Canvas.OwnsBits());
    EXPECT_EQ(B.Memory.Contents(), std::vector<uint8_t>(B.Memory.Size(), 0x77));
    EXPECT_TRUE(B.Memory.GuardsIntact());
}

// Returns a raw pointer that the callers put into a unique_ptr. The order of the calls matters:
// BufferSize is right only after the format and geometry are set, and the ownership flag comes
// last because the geometry can no longer be changed once it is on. SetBits alone leaves the
// canvas a mere user of the memory.
TDIBCanvas* NewCanvasOwningPages(TBitDepth Depth, int32_t Width, int32_t Height) {
    auto* C = new TDIBCanvas;
    C->SetBitDepth(Depth);
    C->SetWidth(Width);
    C->SetHeight(Height);
    void* P = AllocatePages(static_cast<std::size_t>(C->BufferSize()));
    C->SetBits(P);
    C->SetOwnsBits(true);
    return C;
}

// Released pages would otherwise show up as a leak under the address sanitizer.
TEST(DIBCanvasLifetime, FreeBitsReleasesOwnedPages) {
    std::unique_ptr<TDIBCanvas> C(NewCanvasOwningPages(bd16, 64, 32));
    ASSERT_NE(C->Bits(), nullptr);
    C->Fill(0x1234); // the pages are usable memory
    C->FreeBits();
    EXPECT_FALSE(C->OwnsBits());
    EXPECT_EQ(C->Bits(), nullptr);
    // The first call cleared both the pointer and the flag, so a repeated call has to leave
    // everything as it is and not release the pages twice.
    C->FreeBits(); // nothing left to release
    EXPECT_EQ(C->Bits(), nullptr);
}

TEST(DIBCanvasLifetime, DestructorReleasesOwnedPages) {
    std::vector<int> Log;
    std::unique_ptr<TDIBCanvas> C(NewCanvasOwningPages(bd8, 64, 32));
    ASSERT_NE(C->Bits(), nullptr);
    AddRecorders(*C, Log, 2);
    // Runs the destructor while the canvas still holds both its pages and its objects. The
    // expectation below covers the order of the objects.
    C.reset();
    EXPECT_EQ(Log, (std::vector<int>{1, 2}));
}

// Geometry is frozen while the canvas owns its buffer; the format is not.
TEST(DIBCanvasLifetime, GeometryIgnoredWhileOwningBits) {
    std::unique_ptr<TDIBCanvas> C(NewCanvasOwningPages(bd16, 8, 3));
    C->SetWidth(16);
    C->SetHeight(10);
    // On a canvas that does not own its buffer this width would throw EInvalidWidth; here the call
    // returns before the check.
    C->SetWidth(6); // not even checked
    ExpectSizes(*C, {8, 16, 3, 24, 48});
    // Changing the format still recomputes the buffer size, from 48 to 24 bytes, while the 8 x 3
    // geometry stays.
    C->SetBitDepth(bd8);
    ExpectSizes(*C, {8, 16, 3, 24, 24});
    EXPECT_EQ(C->BytesPerPixel(), 1);

    // Giving up the buffer lifts the freeze, and the sizes follow the setters again: 16 x 10 in
    // bd8 is 160 bytes.
    C->FreeBits();
    C->SetWidth(16);
    C->SetHeight(10);
    ExpectSizes(*C, {16, 32, 10, 160, 160});
}

} // namespace
} // namespace nivora
