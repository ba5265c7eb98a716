#include "platform/graphics/BitmapFile.h"
#include "platform/system/FileBytes.h"

#include "platform/graphics/BitmapFileCases.h"

#include "platform/core/Exceptions.h"
#include "platform/graphics/Bitmap.h"
#include "platform/graphics/PictureResource.h"

#include <gtest/gtest.h>

#ifndef _WIN32
#include <sys/stat.h>
#endif

#include <algorithm>
#include <atomic>
#include <chrono>
#include <climits>
#include <condition_variable>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

using namespace nivora;
using namespace nivora::test;

TEST(BitmapFileTest, EachKindOfFileDecodesIntoItsFormat) {
    for (const TFileCase& C : FileCases()) {
        SCOPED_TRACE(C.Name);
        const std::vector<uint8_t> File = MakeFile(C.Layout);
        TBitmap B;
        DecodeBitmapFile(File.data(), File.size(), B);
        EXPECT_EQ(FormatName(B.PixelFormat()), std::string(FormatName(C.Format)));
        ASSERT_EQ(B.Width(), C.Layout.Width);
        ASSERT_EQ(B.Height(), 2);
        EXPECT_EQ(RowRGB(B, 0), C.Top);
        EXPECT_EQ(RowRGB(B, 1), C.Bottom);
        if (C.Format == pf32bit) {
            for (int32_t Y = 0; Y < 2; ++Y)
                for (int32_t X = 0; X < 3; ++X)
                    EXPECT_EQ(B.ScanLine(Y)[X * 4 + 3], 0) << "unused byte at " << X << "," << Y;
        }
    }
}

TEST(BitmapFileTest, SixteenBitPixelsAreKeptAsStored) {
    const std::vector<uint8_t> File =
        MakeFile(Layout(16, {Words({0x1234, 0xFEDC, 0x0001}), Words({0x8000, 0x7FFF, 0xAAAA})})
                     .Fields({0xF800, 0x07E0, 0x001F}));
    TBitmap B;
    DecodeBitmapFile(File.data(), File.size(), B);
    ASSERT_EQ(B.PixelFormat(), pf16bit);
    const std::vector<uint8_t> Top = Words({0x1234, 0xFEDC, 0x0001});
    const std::vector<uint8_t> Bottom = Words({0x8000, 0x7FFF, 0xAAAA});
    EXPECT_EQ(std::vector<uint8_t>(B.ScanLine(0), B.ScanLine(0) + 6), Top);
    EXPECT_EQ(std::vector<uint8_t>(B.ScanLine(1), B.ScanLine(1) + 6), Bottom);
}

TEST(BitmapFileTest, EightBitFilesKeepTheirPaletteAndIndexes) {
    std::vector<uint32_t> Palette(256);
    for (uint32_t I = 0; I < 256; ++I)
        Palette[I] = I * 0x010203 & 0xFFFFFF;
    const std::vector<uint8_t> File =
        MakeFile(Layout(8, {{7, 7, 200}, {255, 0, 1}}).Colours(Palette));
    TBitmap B;
    DecodeBitmapFile(File.data(), File.size(), B);
    ASSERT_TRUE(B.HasPalette());
    for (std::size_t I = 0; I < 256; ++I) {
        const TPaletteEntry& E = B.Palette()[I];
        EXPECT_EQ(uint32_t{E.Red} << 16 | uint32_t{E.Green} << 8 | E.Blue, Palette[I]) << I;
    }
    EXPECT_EQ(std::vector<uint8_t>(B.ScanLine(0), B.ScanLine(0) + 3),
              (std::vector<uint8_t>{7, 7, 200}));
    EXPECT_EQ(std::vector<uint8_t>(B.ScanLine(1), B.ScanLine(1) + 3),
              (std::vector<uint8_t>{255, 0, 1}));
}

TEST(BitmapFileTest, MalformedFilesAreRefusedWithoutReadingPastTheirEnd) {
    const std::vector<uint8_t> File =
        MakeFile(Layout(8, {{0, 1, 0}, {1, 0, 1}}).Colours({0, 0xFFFFFF}, 2));
    const auto Set32 = [](std::size_t At, uint32_t V) {
        return [=](std::vector<uint8_t>& F) {
            for (int I = 0; I < 4; ++I)
                F[At + I] = static_cast<uint8_t>(V >> (8 * I));
        };
    };
    const auto Set16 = [](std::size_t At, uint16_t V) {
        return [=](std::vector<uint8_t>& F) {
            F[At] = static_cast<uint8_t>(V);
            F[At + 1] = static_cast<uint8_t>(V >> 8);
        };
    };
    const auto Cut = [](std::size_t Keep) {
        return [=](std::vector<uint8_t>& F) { F.resize(Keep); };
    };
    struct Case {
        const char* Name;
        std::function<void(std::vector<uint8_t>&)> Spoil;
    };
    // Offsets: 10 pixel offset, 14 header size, 18 width, 22 height, 28 bit count,
    // 30 compression, 46 colours used, 54 colour table, 62 pixels.
    const Case Cases[] = {
        {"empty", Cut(0)},
        {"only part of the file header", Cut(10)},
        {"wrong magic", [](std::vector<uint8_t>& F) { F[0] = 'P'; }},
        {"pixels cut short", Cut(File.size() - 5)},
        {"no pixels at all", Cut(62)},
        {"colour table cut short", Cut(58)},
        {"header cut short", Cut(40)},
        {"header size 0", Set32(14, 0)},
        {"header size 20", Set32(14, 20)},
        {"header size larger than the file", Set32(14, 4000)},
        {"width 0", Set32(18, 0)},
        {"negative width", Set32(18, 0xFFFFFFFD)},
        {"height 0", Set32(22, 0)},
        {"smallest height", Set32(22, 0x80000000)},
        {"huge width", Set32(18, 0x7FFFFFFF)},
        {"huge height", Set32(22, 0x7FFFFFFF)},
        {"huge negative height", Set32(22, 0x80000001)},
        {"bit count 0", Set16(28, 0)},
        {"bit count 3", Set16(28, 3)},
        {"bit count 64", Set16(28, 64)},
        {"embedded JPEG", Set32(30, 4)},
        {"unknown compression", Set32(30, 99)},
        {"8-bit bit fields", Set32(30, bcBitfields)},
        {"run-length with 4-bit code on 8 bits", Set32(30, bcRle4)},
        {"more colours than the bit count allows", Set32(46, 300)},
        {"colour table past the end", Set32(46, 256)},
        {"pixel offset past the end", Set32(10, 100000)},
        {"pixel offset inside the colour table", Set32(10, 56)},
    };
    for (const Case& C : Cases) {
        SCOPED_TRACE(C.Name);
        std::vector<uint8_t> Bad = File;
        C.Spoil(Bad);
        // A copy of exactly the spoilt length, so the sanitizer sees any read past its end.
        const auto Exact = std::make_unique<uint8_t[]>(Bad.size() + (Bad.empty() ? 1 : 0));
        std::memcpy(Exact.get(), Bad.data(), Bad.size());
        TBitmap B;
        EXPECT_EQ(MessageOf<EInvalidGraphic>([&] { DecodeBitmapFile(Exact.get(), Bad.size(), B); }),
                  "Bitmap image is not valid");
    }
    EXPECT_EQ(MessageOf<EInvalidGraphic>([] { ReadBitmapFileInfo(nullptr, 0); }),
              "Bitmap image is not valid");
}

TEST(BitmapFileTest, MaskProblemsAreRefused) {
    struct Case {
        const char* Name;
        uint16_t BitCount;
        std::vector<uint32_t> Masks;
    };
    const Case Cases[] = {
        {"gap in a mask", 16, {0xF000 | 0x0400, 0x07E0, 0x001F}},
        {"mask wider than the pixel", 16, {0x1F0000, 0x07E0, 0x001F}},
        {"bit fields on 24 bits", 24, {0xFF0000, 0x00FF00, 0x0000FF}},
    };
    for (const Case& C : Cases) {
        SCOPED_TRACE(C.Name);
        const std::vector<uint8_t> Row(3 * C.BitCount / 8);
        const std::vector<uint8_t> File = MakeFile(Layout(C.BitCount, {Row, Row}).Fields(C.Masks));
        EXPECT_EQ(MessageOf<EInvalidGraphic>([&] { ReadBitmapFileInfo(File.data(), File.size()); }),
                  "Bitmap image is not valid");
    }
}

TEST(BitmapFileTest, BitFieldChannelsOfAnyWidthSpanTheFullRange) {
    for (const TFieldCase& C : FieldCases()) {
        SCOPED_TRACE(C.Name);
        const std::vector<uint8_t> File = MakeFile(C.Layout());
        TBitmap B;
        DecodeBitmapFile(File.data(), File.size(), B);
        ASSERT_EQ(B.Height(), 2);
        EXPECT_EQ(RowRGB(B, 0), std::vector<uint32_t>(C.Expected.begin(), C.Expected.begin() + 3));
        EXPECT_EQ(RowRGB(B, 1), std::vector<uint32_t>(C.Expected.begin() + 3, C.Expected.end()));
    }
}

TEST(BitmapFileTest, FullChannelsStayFullOnASixteenBitSurface) {
    for (const TFieldCase& C : FieldCases()) {
        SCOPED_TRACE(C.Name);
        const std::vector<uint8_t> File = MakeFile(C.Layout());
        TBitmap B;
        DecodeBitmapFile(File.data(), File.size(), B);
        for (const TPixelFormat Format : {pf16bit, pf15bit}) {
            TBitmap Surface;
            Surface.SetPixelFormat(Format);
            Surface.SetSize(3, 2);
            Surface.Draw(0, 0, B);
            // Channels that are full or off stay so; the others take the nearest step.
            for (int32_t I = 0; I < 6; ++I)
                for (const int Shift : {0, 8, 16}) {
                    const uint32_t Want = C.Expected[I] >> Shift & 0xFF;
                    if (Want != 0 && Want != 0xFF)
                        continue;
                    EXPECT_EQ(Surface.PixelRGB(I % 3, I / 3) >> Shift & 0xFF, Want)
                        << FormatName(Format) << " pixel " << I << " shift " << Shift;
                }
        }
    }
}

TEST(BitmapFileTest, RunLengthFilesAreChecked) {
    // Two rows of three: "3 x index 1", end of line, "3 x index 0", end of bitmap.
    const std::vector<uint8_t> File = MakeFile(
        Layout(8, {{3, 1, 0, 0, 3, 0, 0, 1}}).Compressed(bcRle8).Colours({0, 0xFFFFFF}, 2));
    const TBitmapFileInfo Info = ReadBitmapFileInfo(File.data(), File.size());
    EXPECT_EQ(Info.Compression, bcRle8);
    EXPECT_EQ(Info.Format, pf8bit);
    EXPECT_EQ(Info.PixelBytes, 8u);
}

TEST(BitmapFileTest, RunLengthDataNeverReachesBeyondThePictureOrTheFile) {
    struct Case {
        const char* Name;
        uint32_t Compression;
        std::vector<uint8_t> Data;
        std::vector<uint32_t> Top, Bottom;
    };
    const uint32_t W = 0xFFFFFF;
    const Case Cases[] = {
        {"long runs on every row, never ended",
         bcRle8,
         {255, 1, 0, 0, 255, 1, 0, 2, 200, 200, 255, 1},
         {W, W, W},
         {W, W, W}},
        {"a delta far past the picture", bcRle8, {0, 2, 255, 255, 3, 1}, {0, 0, 0}, {0, 0, 0}},
        {"an absolute run longer than the data",
         bcRle8,
         {1, 1, 0, 200, 1, 1},
         {0, 0, 0},
         {W, 0, 0}},
        {"an absolute run of nibbles longer than the data",
         bcRle4,
         {1, 0x10, 0, 9, 0x11},
         {0, 0, 0},
         {W, 0, 0}},
        {"a delta cut short", bcRle8, {1, 1, 0, 2, 1}, {0, 0, 0}, {W, 0, 0}},
        {"a lone last byte", bcRle4, {3, 0x11, 0, 0, 3}, {0, 0, 0}, {W, W, W}},
        {"lines ended past the last row", bcRle8, {0, 0, 0, 0, 0, 0, 3, 1}, {0, 0, 0}, {0, 0, 0}},
    };
    for (const Case& C : Cases) {
        SCOPED_TRACE(C.Name);
        const std::vector<uint8_t> File = MakeFile(Layout(C.Compression == bcRle8 ? 8 : 4, {C.Data})
                                                       .Compressed(C.Compression)
                                                       .Colours({0, W}, 2)
                                                       .LastRowUnpadded());
        // A copy of exactly the file's length, so the sanitizer sees any read past its end.
        const auto Exact = std::make_unique<uint8_t[]>(File.size());
        std::memcpy(Exact.get(), File.data(), File.size());
        TBitmap B;
        DecodeBitmapFile(Exact.get(), File.size(), B);
        EXPECT_EQ(RowRGB(B, 0), C.Top);
        EXPECT_EQ(RowRGB(B, 1), C.Bottom);
    }
}

TEST(BitmapFileTest, PicturesTooLargeForMemoryAreRefusedBeforeAnythingIsMade) {
    // Run-length data is short whatever the size, so only the memory check stops this one.
    const std::vector<uint8_t> File = MakeFile(
        Layout(8, {{0, 1}}).Size(100000, 100000).Compressed(bcRle8).Colours({0, 0xFFFFFF}, 2));
    EXPECT_EQ(MessageOf<EOutOfResources>([&] { ReadBitmapFileInfo(File.data(), File.size()); }),
              EOutOfResources().Message());
}

// Run-length data bounds only the pixels it writes, so its picture has bounds of its own; an
// uncompressed file holds every pixel, and its size bounds its picture.
TEST(BitmapFileTest, TinyFilesThatClaimHugePicturesAreRefusedBeforeAnythingIsMade) {
    const std::string TooLarge = EOutOfResources().Message();
    const std::string Invalid = "Bitmap image is not valid";
    const auto Rle = [](uint16_t Bits, int32_t W, int32_t H) {
        return MakeFile(Layout(Bits, {{2, 1, 0, 1}})
                            .Size(W, H)
                            .Compressed(Bits == 8 ? bcRle8 : bcRle4)
                            .Colours({0, 0xFFFFFF}, 2));
    };
    struct Case {
        std::string Name;
        std::vector<uint8_t> File;
        std::string Message; // empty: accepted
    };
    std::vector<Case> Cases = {
        {"8-bit run-length, as wide as the bound", Rle(8, MaxPictureSide, 1), ""},
        {"8-bit run-length, one pixel wider", Rle(8, MaxPictureSide + 1, 1), TooLarge},
        {"8-bit run-length, as high as the bound", Rle(8, 1, MaxPictureSide), ""},
        {"8-bit run-length, one row higher", Rle(8, 1, MaxPictureSide + 1), TooLarge},
        {"8-bit run-length, largest square (256 MB at a byte a pixel)",
         Rle(8, MaxPictureSide, MaxPictureSide), ""},
        // Loaded at 3 bytes a pixel: 16,384 x 5,461 is just under 256 MB, a row more above.
        {"4-bit run-length, just under the memory bound", Rle(4, MaxPictureSide, 5461), ""},
        {"4-bit run-length, a row over the memory bound", Rle(4, MaxPictureSide, 5462), TooLarge},
        {"1-bit uncompressed file of 26,700 x 26,700 in 66 bytes",
         MakeFile(Layout(1, {{0, 0, 0, 0}}).Size(26700, 26700).Colours({0, 0xFFFFFF})), Invalid},
    };
    for (TBombCase& Bomb : RunLengthBombs())
        Cases.push_back({Bomb.Name, std::move(Bomb.File), TooLarge});
    EXPECT_EQ(RunLengthBombs()[0].File.size(), 122u);
    for (const Case& C : Cases) {
        SCOPED_TRACE(C.Name);
        if (C.Message.empty()) {
            EXPECT_NO_THROW(ReadBitmapFileInfo(C.File.data(), C.File.size()));
            continue;
        }
        EXPECT_EQ(MessageOf<Exception>([&] { ReadBitmapFileInfo(C.File.data(), C.File.size()); }),
                  C.Message);
        TBitmap B;
        EXPECT_EQ(MessageOf<Exception>([&] { DecodeBitmapFile(C.File.data(), C.File.size(), B); }),
                  C.Message);
        EXPECT_TRUE(B.Empty());
    }
}

namespace {

class BitmapLoadFromFileTest : public testing::Test {
protected:
    void SetUp() override {
        Folder =
            std::filesystem::temp_directory_path() /
            ("nivora-bitmap-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
             "-" + testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::create_directories(Folder);
        // The picture a caller had before: it must survive a failed load.
        Previous.SetPixelFormat(pf16bit);
        Previous.SetSize(4, 2);
        Previous.SetPixelRGB(1, 1, 0x00FF00);
        Previous.SetTransparent(true);
    }
    void TearDown() override { std::filesystem::remove_all(Folder); }

    std::string Write(const std::string& Name, const std::vector<uint8_t>& Bytes) {
        const std::filesystem::path Path = Folder / Name;
        std::ofstream(Path, std::ios::binary)
            .write(reinterpret_cast<const char*>(Bytes.data()),
                   static_cast<std::streamsize>(Bytes.size()));
        return Path.string();
    }
    void ExpectPreviousKept(const TBitmap& B) {
        EXPECT_EQ(B.PixelFormat(), pf16bit);
        EXPECT_EQ(B.Width(), 4);
        EXPECT_EQ(B.Height(), 2);
        EXPECT_EQ(B.PixelRGB(1, 1), 0x00FF00u);
        EXPECT_TRUE(B.Transparent());
    }

    std::filesystem::path Folder;
    TBitmap Previous;
};

} // namespace

TEST_F(BitmapLoadFromFileTest, AFileReplacesThePictureAndKeepsTransparent) {
    const std::string Path = Write(
        "good.bmp", MakeFile(Layout(24, {{1, 2, 3, 4, 5, 6, 7, 8, 9}, std::vector<uint8_t>(9)})));
    Previous.LoadFromFile(Path);
    EXPECT_EQ(Previous.PixelFormat(), pf24bit);
    EXPECT_EQ(Previous.Width(), 3);
    EXPECT_EQ(Previous.Height(), 2);
    EXPECT_EQ(RowRGB(Previous, 0), (std::vector<uint32_t>{0x030201, 0x060504, 0x090807}));
    EXPECT_TRUE(Previous.Transparent());
}

TEST_F(BitmapLoadFromFileTest, FailuresRaiseAndKeepThePreviousPicture) {
    std::vector<uint8_t> Truncated =
        MakeFile(Layout(24, {std::vector<uint8_t>(9), std::vector<uint8_t>(9)}));
    Truncated.resize(Truncated.size() - 8);
    const std::string NotABitmap = Write("notes.bmp", {'G', 'I', 'F', '8', '9', 'a', 0, 0});
    const std::string Short = Write("short.bmp", Truncated);
    const std::string Empty = Write("empty.bmp", {});

    struct Case {
        const char* Name;
        std::string Path;
        std::string Message;
    };
    const Case Cases[] = {
        {"missing file", (Folder / "missing.bmp").string(), "Cannot open the file"},
        {"the registry's missing-value text", "n/a", "Cannot open the file"},
        {"a folder", Folder.string(), "Cannot open the file"},
        {"not a bitmap", NotABitmap, "Bitmap image is not valid"},
        {"truncated", Short, "Bitmap image is not valid"},
        {"empty", Empty, "Bitmap image is not valid"},
    };
    std::vector<Case> All(std::begin(Cases), std::end(Cases));
    for (const TBombCase& Bomb : RunLengthBombs())
        All.push_back({Bomb.Name, Write(std::string(Bomb.Name).substr(0, 8) + ".bmp", Bomb.File),
                       EOutOfResources().Message()});
    for (const Case& C : All) {
        SCOPED_TRACE(C.Name);
        EXPECT_EQ(MessageOf<Exception>([&] { Previous.LoadFromFile(C.Path); }), C.Message);
        ExpectPreviousKept(Previous);
    }
}

#ifndef _WIN32
// Opened plainly, a FIFO that no one writes waits for a writer for ever, and a read of
// /dev/zero never ends: only regular files are read.
TEST_F(BitmapLoadFromFileTest, WhatIsNoRegularFileIsRefusedAtOnce) {
    const std::string Fifo = (Folder / "fifo.bmp").string();
    ASSERT_EQ(::mkfifo(Fifo.c_str(), 0600), 0);
    for (const std::string& Path : {Fifo, std::string("/dev/zero"), std::string("/dev/null")}) {
        SCOPED_TRACE(Path);
        EXPECT_EQ(MessageOf<EFOpenError>([&] { Previous.LoadFromFile(Path); }),
                  "Cannot open the file");
        ExpectPreviousKept(Previous);
        EXPECT_EQ(MessageOf<EFOpenError>([&] { ReadDiskFile(Path); }), "Cannot open the file");
    }
}
#endif

TEST(BitmapResourceTest, TheNativeBuildHasNoResources) {
    TBitmap B;
    EXPECT_EQ(MessageOf<EResNotFound>([&] { B.LoadFromResourceName("SCENE"); }),
              "Resource SCENE not found");
    EXPECT_EQ(MessageOf<EResNotFound>([&] { LoadPictureResource(B, "DONATE"); }),
              "Resource DONATE not found");
    EXPECT_TRUE(B.Empty());
}

namespace {

// A reader that holds on until the test lets it go: a share that has stopped answering.
struct TStuckReader {
    std::mutex Lock;
    std::condition_variable Released;
    bool Free = false;

    void Release() {
        const std::lock_guard<std::mutex> Hold(Lock);
        Free = true;
        Released.notify_all();
    }
};

} // namespace

TEST(FileBytesTest, AReaderThatNeverAnswersIsGivenUp) {
    const auto Stuck = std::make_shared<TStuckReader>();
    const TFileReader Reader = [Stuck](const std::string&) {
        std::unique_lock<std::mutex> Hold(Stuck->Lock);
        Stuck->Released.wait(Hold, [&] { return Stuck->Free; });
        return std::vector<uint8_t>{1, 2, 3};
    };
    EXPECT_EQ(MessageOf<EFOpenError>(
                  [&] { ReadFileBytes("share.bmp", Reader, std::chrono::milliseconds(1)); }),
              "Cannot open the file");
    // The abandoned reader ends on its own once its read returns.
    Stuck->Release();
}

namespace {

// A file of Size bytes: Head, then zeros; it counts what is read of it, can be slowed, and
// says when it is gone.
class TVirtualFile : public TByteSource {
public:
    struct TWatch {
        std::atomic<uint64_t> Read{0};
        std::atomic<int> Reads{0};
        std::atomic<bool> Gone{false};
    };
    TVirtualFile(std::vector<uint8_t> Head, uint64_t Size, std::shared_ptr<TWatch> Watch,
                 std::chrono::milliseconds PerRead = {})
        : FHead(std::move(Head)), FSize(Size), FWatch(std::move(Watch)), FPerRead(PerRead) {}
    ~TVirtualFile() override { FWatch->Gone = true; }
    TVirtualFile(const TVirtualFile&) = delete;
    TVirtualFile& operator=(const TVirtualFile&) = delete;

    uint64_t Size() const override { return FSize; }
    std::size_t Read(uint8_t* To, std::size_t Bytes) override {
        if (FPerRead.count() > 0)
            std::this_thread::sleep_for(FPerRead);
        const std::size_t Count = static_cast<std::size_t>(std::min<uint64_t>(Bytes, FSize - FAt));
        if (Count == 0 && Bytes > 0)
            throw EFOpenError();
        const std::size_t FromHead =
            FAt < FHead.size() ? std::min<std::size_t>(Count, FHead.size() - FAt) : 0;
        if (FromHead > 0)
            std::memcpy(To, FHead.data() + FAt, FromHead);
        std::memset(To + FromHead, 0, Count - FromHead);
        FAt += Count;
        FWatch->Read += Count;
        ++FWatch->Reads;
        return Count;
    }

private:
    std::vector<uint8_t> FHead;
    uint64_t FSize;
    uint64_t FAt = 0;
    std::shared_ptr<TWatch> FWatch;
    std::chrono::milliseconds FPerRead;
};

// A file's headers for a picture of W x H and what its whole pixel data would take.
struct TBigFile {
    std::vector<uint8_t> Head;
    uint64_t Size;
};

TBigFile BigFile(uint16_t Bits, int32_t W, int32_t H, uint32_t Compression = bcRgb) {
    TFileLayout L = Layout(Bits, {}).Size(W, H).Compressed(Compression);
    if (Bits <= 8)
        L = L.Colours({0, 0xFFFFFF}, 2);
    std::vector<uint8_t> Head = MakeFile(L);
    const uint64_t Row = (uint64_t{static_cast<uint32_t>(W)} * Bits + 31) / 32 * 4;
    // Run-length data: a run and the end of the picture.
    const uint64_t Pixels = Compression == bcRgb ? Row * static_cast<uint32_t>(H) : 4;
    if (Compression != bcRgb)
        Head.insert(Head.end(), {2, 1, 0, 1});
    return {Head, Head.size() - (Compression != bcRgb ? 4 : 0) + Pixels};
}

TBigFile NotABitmap(uint64_t Size) {
    TBigFile File;
    File.Head.assign(64, 'x');
    File.Size = Size;
    return File;
}

TFileOpener Opener(const TBigFile& File, const std::shared_ptr<TVirtualFile::TWatch>& Watch,
                   std::chrono::milliseconds PerRead = {}) {
    return [File, Watch, PerRead](const std::string&) -> std::unique_ptr<TByteSource> {
        return std::make_unique<TVirtualFile>(File.Head, File.Size, Watch, PerRead);
    };
}

#ifdef __linux__
// The process's resident memory and its peak, in bytes; the peak starts over at Reset.
uint64_t StatusBytes(const char* Field) {
    std::ifstream Status("/proc/self/status");
    std::string Line;
    while (std::getline(Status, Line))
        if (Line.rfind(Field, 0) == 0)
            return std::stoull(Line.substr(std::strlen(Field))) * 1024;
    return 0;
}
void ResetPeak() {
    std::ofstream("/proc/self/clear_refs") << "5";
}
#endif

} // namespace

// One bound for every kind of file, judged from the headers: each kind just over it is
// refused after its head alone is read, with nothing of the picture made; one step under it
// is read up to its pixel data's end and no further. A file that is no bitmap at all is
// refused after its head too, however large it is.
TEST(BitmapFileBoundTest, EveryKindIsBoundedFromItsHeadersBeforeAnythingIsMade) {
    const std::string TooLarge = EOutOfResources().Message();
    const std::string Invalid = "Bitmap image is not valid";
    // 16,384 x 5,461 at 3 bytes a pixel is just under 256 MB as loaded, a row more above.
    const int32_t Side = MaxPictureSide;
    const int32_t Rows = static_cast<int32_t>(MaxPictureBytes / (3 * int64_t{Side}));
    struct TCase {
        const char* Name;
        TBigFile File;
        std::string Message; // empty: accepted
    };
    const std::vector<TCase> Cases = {
        {"1.5 GB that is no bitmap", NotABitmap(uint64_t{1536} << 20), Invalid},
        {"1-bit, 20000 x 20000", BigFile(1, 20000, 20000), TooLarge},
        {"1-bit, a row over", BigFile(1, Side, Rows + 1), TooLarge},
        {"1-bit, just under", BigFile(1, Side, Rows), ""},
        {"1-bit, a pixel too wide", BigFile(1, Side + 1, 1), TooLarge},
        {"4-bit, a row over", BigFile(4, Side, Rows + 1), TooLarge},
        {"4-bit, just under", BigFile(4, Side, Rows), ""},
        {"24-bit, a row over", BigFile(24, Side, Rows + 1), TooLarge},
        {"24-bit, just under", BigFile(24, Side, Rows), ""},
        {"24-bit, a pixel too high", BigFile(24, 1, Side + 1), TooLarge},
        {"8-bit run-length, a pixel too wide", BigFile(8, Side + 1, 1, bcRle8), TooLarge},
        {"8-bit run-length, largest square", BigFile(8, Side, Side, bcRle8), ""},
        {"4-bit run-length, a row over", BigFile(4, Side, Rows + 1, bcRle4), TooLarge},
        {"4-bit run-length, just under", BigFile(4, Side, Rows, bcRle4), ""},
    };
    for (const auto& C : Cases) {
        SCOPED_TRACE(C.Name);
        const auto Watch = std::make_shared<TVirtualFile::TWatch>();
        TVirtualFile File(C.File.Head, C.File.Size, Watch);
        const TGivenUp Waiting{false};
#ifdef __linux__
        ResetPeak();
        const uint64_t Before = StatusBytes("VmRSS:");
#endif
        std::size_t Kept = 0;
        const std::string Message = MessageOf<Exception>([&] {
            const std::vector<uint8_t> Bytes = ReadBitmapFileBytes(File, Waiting);
            Kept = Bytes.size();
            throw Exception("");
        });
        EXPECT_EQ(Message, C.Message);
        if (!C.Message.empty()) {
            EXPECT_LE(Watch->Read.load(), BitmapHeadBytes) << "read past the head";
#ifdef __linux__
            EXPECT_LE(StatusBytes("VmHWM:") - Before, uint64_t{8} << 20) << "peak above the start";
#endif
            continue;
        }
        EXPECT_EQ(Kept, C.File.Size);
        EXPECT_EQ(Watch->Read.load(), C.File.Size);
#ifdef __linux__
        EXPECT_LE(StatusBytes("VmHWM:") - Before, C.File.Size * 9 / 8 + (uint64_t{8} << 20))
            << "peak above the file's bytes (and the sanitizer's shadow of them)";
#endif
    }
}

namespace {

// The saver's way of loading: straight into the 16 bits it shows.
void DecodeInto16Bits(TByteSource& File, const TGivenUp& GivenUp, TBitmap& B) {
    B.SetPixelFormat(pf16bit);
    DecodePictureFile(File, GivenUp, B);
}

// Rows Y of A and B hold the same bytes; the first row that does not, or -1.
int32_t FirstRowApart(const TBitmap& A, const TBitmap& B) {
    const auto Bytes = static_cast<std::size_t>(A.Width()) * BytesPerPixel(A.PixelFormat());
    for (int32_t Y = 0; Y < A.Height(); ++Y)
        if (std::memcmp(A.ScanLine(Y), B.ScanLine(Y), Bytes) != 0)
            return Y;
    return -1;
}

} // namespace

// Pictures many bands tall, in each way a file stores its rows: decoded in their own format
// and straight into 16 bits, they are the whole picture their pixels make, converted pixel by
// pixel, whichever band a row fell in. The run-length one skips pixels across a band's edge,
// ends a line early and ends the picture early.
TEST(BitmapFileTest, TallPicturesDecodeWholeAcrossBandsIntoTheirFormatOrSixteenBits) {
    // Bands of 87 rows at 24 bits and 262 at 8.
    const int32_t W = 4000;
    const int32_t H = 600;
    const auto Shade = [](int32_t X, int32_t Y) { return static_cast<uint8_t>(X * 7 + Y * 13); };
    struct TCase {
        std::string Name;
        std::vector<uint8_t> File;
        std::shared_ptr<TBitmap> Expected;
    };
    std::vector<TCase> Cases;
    const auto Picture = [&](TPixelFormat Format) {
        auto E = std::make_shared<TBitmap>();
        E->SetPixelFormat(Format);
        E->SetSize(W, H);
        return E;
    };

    for (const bool TopDown : {false, true}) {
        auto E = Picture(pf24bit);
        std::vector<std::vector<uint8_t>> Rows(H);
        for (int32_t Y = 0; Y < H; ++Y) {
            for (int32_t X = 0; X < W; ++X)
                Rows[Y].insert(Rows[Y].end(), {Shade(X, Y), Shade(Y, X), Shade(X + Y, 1)});
            std::memcpy(E->ScanLine(Y), Rows[Y].data(), Rows[Y].size());
        }
        const TFileLayout L = Layout(24, Rows).Size(W, H);
        Cases.push_back({TopDown ? "24-bit, top row first" : "24-bit, bottom row first",
                         MakeFile(TopDown ? L.StoredTopDown() : L), E});
    }
    {
        const TPaletteEntry Colours[2] = {{0x10, 0x20, 0x30, 0}, {0xF0, 0xE0, 0xD0, 0}};
        auto E = Picture(pf24bit);
        std::vector<std::vector<uint8_t>> Rows(H, std::vector<uint8_t>(W / 8));
        for (int32_t Y = 0; Y < H; ++Y)
            for (int32_t X = 0; X < W; ++X) {
                const int Bit = (X / 3 + Y) % 2;
                Rows[Y][X / 8] |= static_cast<uint8_t>(Bit << (7 - X % 8));
                const TPaletteEntry& C = Colours[Bit];
                uint8_t* D = E->ScanLine(Y) + 3 * X;
                D[0] = C.Blue, D[1] = C.Green, D[2] = C.Red;
            }
        Cases.push_back(
            {"1-bit", MakeFile(Layout(1, Rows).Size(W, H).Colours({0x102030, 0xF0E0D0})), E});
    }
    {
        std::vector<uint32_t> Palette(256);
        TPaletteEntries Entries{};
        for (uint32_t I = 0; I < 256; ++I) {
            Palette[I] = (I * 0x030507 + 0x400000) & 0xFFFFFF;
            Entries[I] = TPaletteEntry{static_cast<uint8_t>(Palette[I] >> 16),
                                       static_cast<uint8_t>(Palette[I] >> 8),
                                       static_cast<uint8_t>(Palette[I]), 0};
        }
        auto E = Picture(pf8bit);
        E->SetPalette(Entries);
        std::vector<uint8_t> Data;
        // Row Y from the bottom, X to End, as absolute runs of 200; index 0 only where skipped.
        const auto Emit = [&](int32_t Y, int32_t X, int32_t End) {
            for (; X < End; X += 200) {
                Data.insert(Data.end(), {0, 200});
                for (int32_t N = X; N < X + 200; ++N) {
                    const uint8_t Index = Shade(N, Y) | 1;
                    Data.push_back(Index);
                    E->ScanLine(H - 1 - Y)[N] = Index;
                }
            }
        };
        for (int32_t Y = 0; Y < 550; ++Y) {
            if (Y == 250) {
                // Half the row, then 40 rows up: past the first band's top at 262.
                Emit(Y, 0, 2000);
                Data.insert(Data.end(), {0, 2, 0, 40});
                Emit(290, 2000, W);
                Y = 290;
            } else {
                Emit(Y, 0, Y == 500 ? 1000 : W);
            }
            Data.insert(Data.end(), {0, 0});
        }
        Data.insert(Data.end(), {0, 1});
        Cases.push_back({"8-bit run-length",
                         MakeFile(Layout(8, {Data})
                                      .Size(W, H)
                                      .Compressed(bcRle8)
                                      .Colours(Palette)
                                      .LastRowUnpadded()),
                         E});
    }

    for (const TCase& C : Cases) {
        SCOPED_TRACE(C.Name);
        TBitmap Own;
        DecodeBitmapFile(C.File.data(), C.File.size(), Own);
        ASSERT_EQ(Own.PixelFormat(), C.Expected->PixelFormat());
        ASSERT_EQ(Own.Height(), H);
        EXPECT_EQ(FirstRowApart(Own, *C.Expected), -1);
        if (Own.HasPalette()) {
            EXPECT_TRUE(Own.Palette() == C.Expected->Palette());
        }

        TBitmap Shown;
        Shown.SetPixelFormat(pf16bit);
        Shown.SetSize(W, H);
        Shown.Draw(0, 0, *C.Expected);
        const auto Watch = std::make_shared<TVirtualFile::TWatch>();
        TVirtualFile File(C.File, C.File.size(), Watch);
        const TGivenUp Waiting{false};
        TBitmap Straight;
        DecodeInto16Bits(File, Waiting, Straight);
        ASSERT_EQ(Straight.PixelFormat(), pf16bit);
        ASSERT_EQ(Straight.Height(), H);
        EXPECT_EQ(FirstRowApart(Straight, Shown), -1);
    }
}

// Every kind of file decoded straight into each format a surface shows is the picture it
// decodes to in its own format, converted pixel by pixel.
TEST(BitmapFileTest, EachKindDecodesStraightIntoEachShownFormatAsItConverts) {
    for (const TFileCase& C : FileCases()) {
        const std::vector<uint8_t> File = MakeFile(C.Layout);
        TBitmap Own;
        DecodeBitmapFile(File.data(), File.size(), Own);
        for (const TPixelFormat Format : {pf8bit, pf15bit, pf16bit, pf24bit, pf32bit}) {
            SCOPED_TRACE(std::string(C.Name) + " into " + FormatName(Format));
            TBitmap Converted;
            Converted.SetPixelFormat(Format);
            Converted.SetSize(Own.Width(), Own.Height());
            Converted.Draw(0, 0, Own);
            const auto Watch = std::make_shared<TVirtualFile::TWatch>();
            TVirtualFile Source(File, File.size(), Watch);
            const TGivenUp Waiting{false};
            TBitmap Straight;
            Straight.SetPixelFormat(Format);
            DecodePictureFile(Source, Waiting, Straight);
            ASSERT_EQ(Straight.PixelFormat(), Format);
            ASSERT_EQ(Straight.Height(), Own.Height());
            EXPECT_EQ(FirstRowApart(Straight, Converted), -1);
        }
    }
}

// Decoded straight into the 16 bits the saver shows, the largest picture of each kind takes
// at its peak no more than its 16-bit self and a band: neither the file's pixel data nor a
// picture in the file's format is held whole. A picture over the bound as 16 bits is refused
// after the file's head, with nothing made.
TEST(BitmapFileBoundTest, TheLargestPicturesLoadStraightIntoSixteenBitsAndNoMore) {
    const std::string TooLarge = EOutOfResources().Message();
    const int32_t Side = MaxPictureSide;
    const int32_t Rows = static_cast<int32_t>(MaxPictureBytes / (3 * int64_t{Side}));
    const int32_t Rows16 = static_cast<int32_t>(MaxPictureBytes / (2 * int64_t{Side}));
    const struct {
        const char* Name;
        TBigFile File;
        std::string Message; // empty: loaded
    } Cases[] = {
        {"8-bit run-length, largest as 16 bits", BigFile(8, Side, Rows16, bcRle8), ""},
        {"8-bit run-length, a row over as 16 bits", BigFile(8, Side, Rows16 + 1, bcRle8), TooLarge},
        {"8-bit, a row over as 16 bits", BigFile(8, Side, Rows16 + 1), TooLarge},
        {"1-bit, just under", BigFile(1, Side, Rows), ""},
        {"24-bit, just under", BigFile(24, Side, Rows), ""},
    };
    for (const auto& C : Cases) {
        SCOPED_TRACE(C.Name);
        const auto Watch = std::make_shared<TVirtualFile::TWatch>();
#ifdef __linux__
        ResetPeak();
        const uint64_t Before = StatusBytes("VmRSS:");
#endif
        std::shared_ptr<TBitmap> Loaded;
        const std::string Message = MessageOf<Exception>([&] {
            Loaded = LoadBitmapFile("largest.bmp", DecodeInto16Bits, Opener(C.File, Watch),
                                    std::chrono::hours(1));
            throw Exception("");
        });
        EXPECT_EQ(Message, C.Message);
#ifdef __linux__
        const uint64_t Peak = StatusBytes("VmHWM:") - Before;
#endif
        if (!C.Message.empty()) {
            EXPECT_LE(Watch->Read.load(), BitmapHeadBytes) << "read past the head";
#ifdef __linux__
            EXPECT_LE(Peak, uint64_t{8} << 20) << "peak above the start";
#endif
            continue;
        }
        ASSERT_NE(Loaded, nullptr);
        EXPECT_EQ(Loaded->Width(), Side);
        EXPECT_EQ(Loaded->PixelFormat(), pf16bit);
        EXPECT_EQ(Watch->Read.load(), C.File.Size);
#ifdef __linux__
        const uint64_t Shown = Loaded->ImageSize();
        std::printf("peak while loading %s (%d x %d) straight into 16 bits: %llu MB above the "
                    "start; the 16-bit picture %llu MB, the file %llu MB\n",
                    C.Name, Side, Loaded->Height(), static_cast<unsigned long long>(Peak >> 20),
                    static_cast<unsigned long long>(Shown >> 20),
                    static_cast<unsigned long long>(C.File.Size >> 20));
        // The sanitizer's shadow comes on top, an eighth, and it holds back the freed row
        // buffers of each band's conversion; a band, a window of the file and the head are a
        // few megabytes. A whole copy of the file's pixels or of the picture in 24 bits would
        // be far more than the slack.
        EXPECT_LE(Peak, Shown * 9 / 8 + (uint64_t{32} << 20));
#endif
        Loaded->SetSize(0, 0);
    }
}

// The decode and the finishing step share the read's worker and its time limit: a long one
// keeps no caller waiting. A worker given up on stops reading, in the midst of its decode, at
// its next piece, and frees what it made.
TEST(FileBytesTest, TheDecodeRunsOnTheWorkerAndAWorkerGivenUpOnStops) {
    const TBigFile Small = BigFile(24, 2, 1);
    const auto Watch = std::make_shared<TVirtualFile::TWatch>();
    std::thread::id DecodedOn;
    std::thread::id FinishedOn;
    const auto Loaded = LoadBitmapFile(
        "ab",
        [&](TByteSource& File, const TGivenUp& GivenUp, TBitmap& B) {
            DecodedOn = std::this_thread::get_id();
            DecodePictureFile(File, GivenUp, B);
        },
        Opener(Small, Watch), std::chrono::hours(1),
        [&](TBitmap& B) {
            FinishedOn = std::this_thread::get_id();
            B.SetPixelFormat(pf16bit);
        });
    EXPECT_NE(DecodedOn, std::this_thread::get_id());
    EXPECT_EQ(FinishedOn, DecodedOn);
    EXPECT_EQ(Loaded->Width(), 2);
    EXPECT_EQ(Loaded->PixelFormat(), pf16bit);
    EXPECT_TRUE(Watch->Gone);

    // 48 MB decoded as it is read slowly, a piece every 20 ms: far beyond a limit of 50 ms.
    const auto Slow = std::make_shared<TVirtualFile::TWatch>();
    EXPECT_EQ(MessageOf<EFOpenError>([&] {
                  LoadBitmapFile(
                      "slow.bmp", DecodeInto16Bits,
                      Opener(BigFile(24, 4096, 4096), Slow, std::chrono::milliseconds(20)),
                      std::chrono::milliseconds(50));
              }),
              "Cannot open the file");
    const int ReadsWhenGivenUp = Slow->Reads;
    for (int Wait = 0; Wait < 1000 && !Slow->Gone; ++Wait)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    EXPECT_TRUE(Slow->Gone) << "the worker still holds the file";
    // At most the piece under way when it was given up on.
    EXPECT_LE(Slow->Reads, ReadsWhenGivenUp + 1);
}

TEST(FileBytesTest, AReadersResultOrErrorComesBack) {
    const TFileReader Good = [](const std::string& Name) {
        return std::vector<uint8_t>(Name.begin(), Name.end());
    };
    EXPECT_EQ(ReadFileBytes("abc", Good, std::chrono::hours(1)),
              (std::vector<uint8_t>{'a', 'b', 'c'}));
    const TFileReader Failing = [](const std::string&) -> std::vector<uint8_t> {
        throw EOutOfResources();
    };
    EXPECT_EQ(
        MessageOf<EOutOfResources>([&] { ReadFileBytes("abc", Failing, std::chrono::hours(1)); }),
        EOutOfResources().Message());
}
