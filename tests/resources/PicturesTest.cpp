/*
 * Checks the BMP, GIF and ICO bytes the picture code produces, and the colour reduction behind
 * them, by reading them back. Headers are read field by field at fixed offsets, bitmaps also go
 * through the program's own decoder, and GIFs go through a separate LZW decoder written here, so
 * the GIF writer is not checked against itself. The painted pictures are then pinned by hash,
 * probed at a few points and compared with what the external tool writes. The coding and
 * quantizing tests use small synthetic images instead, with fixed random seeds so that a failure
 * repeats.
 */
#include "Pictures.h"
#include "BmpWriter.h"
#include "GifWriter.h"
#include "Quantize.h"

#include "platform/graphics/Bitmap.h"
#include "platform/graphics/BitmapFile.h"
#include "resources/PictureHashes.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <random>
#include <string>
#include <vector>

using namespace nivora;
using namespace nivora::pictures;
using namespace nivora::test;

namespace {

// Little-endian read with no bounds check, so callers first make sure that At + 3 lies inside the
// file. Bytes 42 00 00 00 (hex) give 66.
uint32_t U32(const std::vector<uint8_t>& F, std::size_t At) {
    // Each byte is widened before its shift; a top byte of 0x80 or more shifted left by 24 as a
    // plain int would not fit.
    return uint32_t{F[At]} | uint32_t{F[At + 1]} << 8 | uint32_t{F[At + 2]} << 16 |
           uint32_t{F[At + 3]} << 24;
}

// Little-endian like U32 and just as unchecked: bytes F7 00 give 247.
uint16_t U16(const std::vector<uint8_t>& F, std::size_t At) {
    return static_cast<uint16_t>(F[At] | F[At + 1] << 8);
}

// A strict reader of the GIFs we write: one image, global table, no interlace; every LZW
// code must be in range and read at the width a decoder expects.
struct TGif {
    int32_t Width = 0;
    int32_t Height = 0;
    TPalette Palette{};
    std::vector<uint8_t> Indexes;
};

// Returns an empty string on success, otherwise the first rule the file broke, which the tests
// print by comparing with "". Indexes are appended and fields are filled as they are read, so pass
// a fresh TGif and ignore its contents after a failure.
std::string DecodeGif(const std::vector<uint8_t>& F, TGif& Gif) {
    std::size_t At = 0;
    // Measured from the current At, so it has to be asked again each time At moves and before the
    // bytes there are read.
    const auto Need = [&](std::size_t N) { return At + N <= F.size(); };
    if (!Need(13) || std::memcmp(F.data(), "GIF89a", 6) != 0)
        return "no GIF89a header";
    Gif.Width = U16(F, 6);
    Gif.Height = U16(F, 8);
    const uint8_t Flags = F[10];
    At = 13;
    if ((Flags & 0x80) == 0)
        return "no global colour table";
    // The low three bits hold the table's size as a power of two less one: 7 gives 2 << 7 = 256
    // entries, or 768 bytes.
    const std::size_t Entries = std::size_t{2} << (Flags & 7);
    if (Entries != 256 || !Need(Entries * 3))
        return "global table is not 256 entries";
    for (std::size_t I = 0; I < 256; ++I)
        Gif.Palette[I] = {F[At + 3 * I], F[At + 3 * I + 1], F[At + 3 * I + 2]};
    At += Entries * 3;
    // For 21 F9 04, four bytes and 00, At moves 2 to the length, 5 to the zero and 1 past it. A
    // file that ends inside an extension leaves the loop and fails the descriptor check below.
    while (Need(1) && F[At] == 0x21) { // extensions: label, then sub-blocks
        At += 2;
        while (Need(1) && F[At] != 0)
            At += F[At] + 1;
        ++At;
    }
    // Ten bytes of descriptor and the LZW root size after it make the 11.
    if (!Need(11) || F[At] != 0x2C)
        return "no image descriptor";
    if (U16(F, At + 1) != 0 || U16(F, At + 3) != 0 || U16(F, At + 5) != Gif.Width ||
        U16(F, At + 7) != Gif.Height || F[At + 9] != 0)
        return "image is not the whole screen, or interlaced, or has its own table";
    const int RootBits = F[At + 10];
    At += 11;
    std::vector<uint8_t> Data;
    while (Need(1) && F[At] != 0) {
        if (!Need(std::size_t{F[At]} + 1))
            return "data block cut short";
        // The blocks are joined before decoding because a code may begin in one block and end in
        // the next.
        Data.insert(Data.end(), F.begin() + static_cast<std::ptrdiff_t>(At + 1),
                    F.begin() + static_cast<std::ptrdiff_t>(At + 1 + F[At]));
        At += F[At] + 1;
    }
    // At stands on the zero-length block that ends the data; the trailer must follow it and be the
    // file's last byte.
    if (!Need(2) || F[At + 1] != 0x3B || At + 2 != F.size())
        return "no trailer after the data";

    // With 8 root bits the clear code is 256, the end code 257, the first free code 258 and the
    // first width 9 bits.
    const uint32_t Clear = 1u << RootBits;
    const uint32_t End = Clear + 1;
    std::vector<std::vector<uint8_t>> Table(4096);
    uint32_t Next = 0;
    int Bits = 0;
    const auto Reset = [&] {
        // Only the roots are rewritten. Longer strings from before the reset stay in the table but
        // cannot be reached, since a code is looked up only below Next.
        for (uint32_t I = 0; I < Clear; ++I)
            Table[I] = {static_cast<uint8_t>(I)};
        Next = Clear + 2;
        Bits = RootBits + 1;
    };
    Reset();
    std::size_t BitPos = 0;
    // Negative means that no code has been read since the last reset, so there is no string to
    // extend yet.
    int64_t Previous = -1;
    bool Ended = false;
    while (!Ended) {
        if (BitPos + static_cast<std::size_t>(Bits) > Data.size() * 8)
            return "ran out of data before the end code";
        uint32_t Code = 0;
        // Codes are packed from the lowest bit up: at 9 bits, bytes 00 01 give code 256, its top
        // bit being the lowest bit of the second byte.
        for (int I = 0; I < Bits; ++I, ++BitPos)
            Code |= uint32_t{(Data[BitPos / 8] >> (BitPos % 8)) & 1u} << I;
        if (Code == Clear) {
            Reset();
            Previous = -1;
            continue;
        }
        if (Code == End) {
            Ended = true;
            continue;
        }
        std::vector<uint8_t> Entry;
        // The first code after a reset defines no table entry, which keeps the decoder one entry
        // behind a coder that adds one with each code.
        if (Previous < 0) {
            if (Code >= Clear)
                return "first code after a clear is not a root";
            Entry = Table[Code];
        } else {
            // A code equal to Next names the string being defined at this very step, which can
            // only be the previous string plus its own first index. For the run 7 7 7 the codes
            // are 7 and 258: 258 is not in the table yet and decodes to 7 7.
            if (Code < Next && (Code < Clear || Code > End))
                Entry = Table[Code];
            else if (Code == Next)
                Entry = Table[static_cast<std::size_t>(Previous)],
                Entry.push_back(Table[static_cast<std::size_t>(Previous)][0]);
            else
                return "code " + std::to_string(Code) + " not yet defined";
            // Once all 4096 entries are taken, codes are still read at 12 bits but define nothing
            // until a clear.
            if (Next < 4096) {
                Table[Next] = Table[static_cast<std::size_t>(Previous)];
                Table[Next].push_back(Entry[0]);
                ++Next;
                // The width grows as soon as the next free code no longer fits: after entry 511 is
                // stored Next is 512, and the following code is read with 10 bits.
                if (Next == (1u << Bits) && Bits < 12)
                    ++Bits;
            }
        }
        Gif.Indexes.insert(Gif.Indexes.end(), Entry.begin(), Entry.end());
        Previous = Code;
    }
    if (Gif.Indexes.size() != static_cast<std::size_t>(Gif.Width) * Gif.Height)
        return "decoded " + std::to_string(Gif.Indexes.size()) + " pixels";
    return "";
}

// Hashes colours rather than indexes, so the same picture with its palette in another order gives
// the same value.
uint64_t RGBHash(const TGif& Gif) {
    uint64_t H = 0xCBF29CE484222325ull;
    for (uint8_t I : Gif.Indexes) {
        const uint8_t RGB[3] = {Gif.Palette[I].R, Gif.Palette[I].G, Gif.Palette[I].B};
        H = Hash(RGB, 3, H);
    }
    return H;
}

// Each picture is painted once for all the tests.
const std::vector<uint8_t>& Scene() {
    // Lives until the program ends, so the test cases can hold references to it.
    static const std::vector<uint8_t> File = SceneBmp();
    return File;
}

const std::vector<uint8_t>& Banner() {
    static const std::vector<uint8_t> File = BannerBmp();
    return File;
}

std::unique_ptr<TBitmap> Decode(const std::vector<uint8_t>& File) {
    auto B = std::make_unique<TBitmap>();
    DecodeBitmapFile(File.data(), File.size(), *B);
    return B;
}

} // namespace

TEST(PicturesTest, BitmapFilesHaveTheirSizesFormatsAndMasks) {
    struct Case {
        const char* Name;
        const std::vector<uint8_t>& File;
        int32_t Width;
        int32_t Height;
        uint16_t BitCount;
        uint32_t Compression;
        uint32_t PixelOffset;
        TPixelFormat Format;
    };
    const Case Cases[] = {
        {"scene", Scene(), 1024, 709, 16, bcBitfields, 14 + 40 + 12, pf16bit},
        {"banner", Banner(), 247, 86, 8, bcRgb, 14 + 40 + 1024, pf8bit},
    };
    for (const Case& C : Cases) {
        SCOPED_TRACE(C.Name);
        const std::vector<uint8_t>& F = C.File;
        ASSERT_GT(F.size(), 66u);
        EXPECT_EQ(F[0], 'B');
        EXPECT_EQ(F[1], 'M');
        // Rows are padded to four bytes: 247 pixels of 8 bits are 1976 bits, which round up to 62
        // words or 248 bytes.
        const uint32_t RowBytes = (static_cast<uint32_t>(C.Width) * C.BitCount + 31) / 32 * 4;
        EXPECT_EQ(U32(F, 2), F.size());
        EXPECT_EQ(U32(F, 10), C.PixelOffset);
        EXPECT_EQ(F.size(), C.PixelOffset + RowBytes * static_cast<uint32_t>(C.Height));
        EXPECT_EQ(U32(F, 14), 40u);
        EXPECT_EQ(static_cast<int32_t>(U32(F, 18)), C.Width);
        EXPECT_EQ(static_cast<int32_t>(U32(F, 22)), C.Height) << "positive: rows bottom-up";
        EXPECT_EQ(U16(F, 26), 1);
        EXPECT_EQ(U16(F, 28), C.BitCount);
        EXPECT_EQ(U32(F, 30), C.Compression);
        EXPECT_EQ(U32(F, 34), RowBytes * static_cast<uint32_t>(C.Height));

        const auto Decoded = Decode(F);
        const TBitmap& B = *Decoded;
        EXPECT_EQ(B.PixelFormat(), C.Format);
        EXPECT_EQ(B.Width(), C.Width);
        EXPECT_EQ(B.Height(), C.Height);
        // The file's pixel rows are the bitmap's memory, byte for byte.
        ASSERT_EQ(B.ImageSize(), F.size() - C.PixelOffset);
        // The sizes were asserted equal above, so the comparison stays inside both buffers.
        EXPECT_EQ(std::memcmp(B.Bits(), F.data() + C.PixelOffset, B.ImageSize()), 0);
    }
    // The three masks follow the 14 + 40 bytes of headers and split a pixel into 5 red, 6 green
    // and 5 blue bits.
    EXPECT_EQ(U32(Scene(), 54), 0xF800u);
    EXPECT_EQ(U32(Scene(), 58), 0x07E0u);
    EXPECT_EQ(U32(Scene(), 62), 0x001Fu);
}

TEST(PicturesTest, TheToolWritesThePicturesIntoTheFolderItIsGiven) {
    const std::filesystem::path Folder =
        std::filesystem::temp_directory_path() /
        ("nivora-pictures-" + std::to_string(testing::UnitTest::GetInstance()->random_seed()));
    std::filesystem::create_directories(Folder);
    const std::string Tool = NIVORA_MAKE_PICTURES;
    EXPECT_EQ(std::system(("\"" + Tool + "\" \"" + Folder.string() + "\"").c_str()), 0);
    // A file that cannot be opened reads as empty, so a picture the tool failed to write shows up
    // as a mismatch.
    const auto Read = [&](const char* Name) {
        std::ifstream File(Folder / Name, std::ios::binary);
        return std::vector<uint8_t>(std::istreambuf_iterator<char>(File), {});
    };
    EXPECT_TRUE(Read("scene.bmp") == Scene());
    EXPECT_TRUE(Read("banner.bmp") == Banner());
    EXPECT_TRUE(Read("donate.gif") == DonationGif());
    EXPECT_TRUE(Read("snowsaver.ico") == IconIco());
    std::filesystem::remove_all(Folder);
    // Without a folder it only says how it is used.
    EXPECT_NE(std::system(("\"" + Tool + "\" 2>/dev/null").c_str()), 0);
}

// The icon file as the system reads it: a directory of three square 32-bit images, each a
// bitmap twice as high as wide (colours, then mask), clear in the corners and opaque in the
// middle.
TEST(PicturesTest, IconFileHoldsThreeSizesWithAlpha) {
    const std::vector<uint8_t> F = IconIco();
    ASSERT_GE(F.size(), 6u + 3 * 16);
    EXPECT_EQ(U16(F, 0), 0);
    EXPECT_EQ(U16(F, 2), 1);
    ASSERT_EQ(U16(F, 4), 3);
    // Where the next image must start: 54 after the directory, then the end of each image in turn,
    // and finally the file's size.
    std::size_t End = 6 + 3 * 16;
    const int32_t Sizes[] = {16, 32, 48};
    for (int N = 0; N < 3; ++N) {
        const std::size_t Entry = 6 + 16 * static_cast<std::size_t>(N);
        const int32_t Size = F[Entry];
        SCOPED_TRACE(Size);
        EXPECT_EQ(Size, Sizes[N]);
        EXPECT_EQ(F[Entry + 1], Size);
        EXPECT_EQ(U16(F, Entry + 6), 32);
        const uint32_t Bytes = U32(F, Entry + 8);
        const uint32_t Offset = U32(F, Entry + 12);
        EXPECT_EQ(Offset, End) << "images follow one another";
        End = Offset + Bytes;
        ASSERT_LE(End, F.size());
        EXPECT_EQ(U32(F, Offset), 40u);
        EXPECT_EQ(static_cast<int32_t>(U32(F, Offset + 4)), Size);
        EXPECT_EQ(static_cast<int32_t>(U32(F, Offset + 8)), 2 * Size);
        EXPECT_EQ(U16(F, Offset + 14), 32);
        // Rows are stored bottom-up with alpha as the fourth byte of a pixel. In the 16-pixel
        // image the top left corner is pixel 15 * 16 = 240, so its alpha is at Offset + 40 + 960 +
        // 3.
        const auto Alpha = [&](int32_t X, int32_t Y) { // Y from the top
            return F[Offset + 40 + (static_cast<std::size_t>(Size - 1 - Y) * Size + X) * 4 + 3];
        };
        EXPECT_EQ(Alpha(0, 0), 0);
        EXPECT_EQ(Alpha(Size - 1, Size - 1), 0);
        EXPECT_EQ(Alpha(Size / 2, Size / 2), 255);
    }
    EXPECT_EQ(End, F.size());
}

TEST(PicturesTest, EveryBuildPaintsTheSamePictures) {
    // The hash covers whole rows, so the padding byte that ends each of the banner's 248-byte rows
    // counts too.
    EXPECT_EQ(PixelsHash(*Decode(Scene())), ScenePixelsHash);
    EXPECT_EQ(PixelsHash(*Decode(Banner())), BannerPixelsHash);
    TGif Gif;
    ASSERT_EQ(DecodeGif(DonationGif(), Gif), "");
    EXPECT_EQ(RGBHash(Gif), DonationPixelsHash);
}

TEST(PicturesTest, ScenePlacesTheNightWhereItBelongs) {
    const auto Picture = Decode(Scene());
    struct Probe {
        const char* What;
        int32_t X, Y;
        bool (*Holds)(int R, int G, int B);
    };
    // Loose ranges that say what should be seen at a spot; the exact pixels are pinned by the
    // hashes. Moving something in the scene may mean moving its probe.
    const Probe Probes[] = {
        {"dark blue sky", 20, 20,
         [](int R, int G, int B) { return B > R && B > G && B < 90 && R < 40; }},
        {"bright moon", 790, 112,
         [](int R, int G, int B) { return R > 200 && G > 200 && B > 180; }},
        {"warm lit window", 343, 505,
         [](int R, int G, int B) { return R > 200 && G > 150 && R > B + 60; }},
        {"moonlit snow", 300, 690,
         [](int R, int G, int B) { return B > 200 && R > 170 && G > 170; }},
        {"dark pine", 70, 600, [](int R, int G, int B) { return R < 80 && G < 100 && B < 100; }},
    };
    for (const Probe& P : Probes) {
        const uint32_t C = Picture->PixelRGB(P.X, P.Y);
        const int R = C >> 16 & 0xFF, G = C >> 8 & 0xFF, B = C & 0xFF;
        EXPECT_TRUE(P.Holds(R, G, B))
            << P.What << " at " << P.X << "," << P.Y << ": " << R << "," << G << "," << B;
    }
}

TEST(PicturesTest, DonationGifDecodesToTheIndexedPicture) {
    const TIndexedImage Image = DonationImage();
    TGif Gif;
    ASSERT_EQ(DecodeGif(DonationGif(), Gif), "");
    EXPECT_EQ(Gif.Width, DonationWidth);
    EXPECT_EQ(Gif.Height, DonationHeight);
    // Palette and indexes are compared apart, which catches a reordering that the colour hash
    // would let through.
    EXPECT_TRUE(Gif.Palette == Image.Palette);
    EXPECT_TRUE(Gif.Indexes == Image.Indexes);
}

TEST(PicturesTest, LzwCodingSurvivesEveryCodeWidthAndTableReset) {
    struct Case {
        const char* Name;
        int32_t Width;
        int32_t Height;
        int Alphabet; // indexes drawn from [0, Alphabet)
    };
    // An alphabet of 1 makes every index 0, the run that keeps using codes just being defined. The
    // noise has 211 * 97 = 20467 indexes against the 3838 table entries free after a reset.
    const Case Cases[] = {
        {"one pixel", 1, 1, 256},
        {"one long run", 300, 300, 1},
        {"two colours", 257, 33, 2},
        {"noise past several table resets", 211, 97, 256},
        {"few colours past a reset", 640, 64, 5},
    };
    // One generator serves all the checks in turn, so adding or reordering a case changes the data
    // of those after it.
    std::mt19937 Random(7);
    const auto Check = [&](const std::string& Name, int32_t W, int32_t H, int Alphabet) {
        SCOPED_TRACE(Name + " " + std::to_string(W) + "x" + std::to_string(H));
        TIndexedImage Image;
        Image.Width = W;
        Image.Height = H;
        for (int I = 0; I < 256; ++I)
            Image.Palette[static_cast<std::size_t>(I)] = {static_cast<uint8_t>(I), 0, 0};
        for (int32_t I = 0; I < W * H; ++I)
            Image.Indexes.push_back(static_cast<uint8_t>(Random() % Alphabet));
        TGif Gif;
        // A failed assertion leaves only this lambda; the remaining cases still run.
        ASSERT_EQ(DecodeGif(WriteGif(Image), Gif), "");
        EXPECT_TRUE(Gif.Indexes == Image.Indexes);
    };
    for (const Case& C : Cases)
        Check(C.Name, C.Width, C.Height, C.Alphabet);
    // Lengths around the points where the codes widen, so that the last code and the end
    // code fall on each side of a widening.
    for (int32_t Length = 230; Length <= 290; ++Length)
        Check("to 10 bits", Length, 1, 256);
    // If each index took one code, Next would reach 512 after 255 codes and 1024 after 767. Pairs
    // that repeat in the noise save a few codes, hence a range of lengths.
    for (int32_t Length = 740; Length <= 800; ++Length)
        Check("to 11 bits", Length, 1, 256);
}

TEST(PicturesTest, PaletteQuantizingKeepsPicturesOfFewColoursExact) {
    TRgbImage Image(40, 20);
    std::mt19937 Random(3);
    std::vector<TRgb> Colours;
    // At most 200 different colours, fewer than the 256 a palette holds, so none has to be merged.
    for (int I = 0; I < 200; ++I)
        Colours.push_back(Hex(Random() & 0xFFFFFF));
    for (int32_t Y = 0; Y < 20; ++Y)
        for (int32_t X = 0; X < 40; ++X)
            Image.At(X, Y) = Colours[Random() % Colours.size()];
    const TIndexedImage Indexed = QuantizeToPalette(Image, 0);
    for (int32_t Y = 0; Y < 20; ++Y)
        for (int32_t X = 0; X < 40; ++X) {
            const TColor8 Got =
                Indexed.Palette[Indexed.Indexes[static_cast<std::size_t>(Y * 40 + X)]];
            const TRgb& Want = Image.At(X, Y);
            // Channels run from 0 to 1; rounding rather than truncating keeps a product such as
            // 199.99 at 200.
            EXPECT_EQ(Got.R, static_cast<int>(std::lround(Want.R * 255))) << X << "," << Y;
            EXPECT_EQ(Got.G, static_cast<int>(std::lround(Want.G * 255))) << X << "," << Y;
            EXPECT_EQ(Got.B, static_cast<int>(std::lround(Want.B * 255))) << X << "," << Y;
        }
}

TEST(PicturesTest, DitheringKeepsTheAverageOfAColourBetweenTwoLevels) {
    // 8 x 8 covers the dither matrix once; the mean level must match the colour.
    for (double V : {0.1, 0.37, 0.5, 0.81}) {
        SCOPED_TRACE(V);
        const std::vector<uint16_t> Words = Quantize565(TRgbImage(8, 8, {V, V, V}));
        double Red = 0;
        double Green = 0;
        for (uint16_t W : Words) {
            // Dividing each of the 64 pixels by 64 makes the sum the mean level, red out of 31 and
            // green out of 63.
            Red += (W >> 11) / 64.0;
            Green += ((W >> 5) & 0x3F) / 64.0;
        }
        // For 0.5 the mean red must be near 15.5, a mix of levels 15 and 16. The tolerance lets
        // the levels of all 64 pixels together be off by one.
        EXPECT_NEAR(Red, V * 31, 1.0 / 64);
        EXPECT_NEAR(Green, V * 63, 1.0 / 64);
    }
}
