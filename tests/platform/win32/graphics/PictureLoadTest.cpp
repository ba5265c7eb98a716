#include "platform/core/Exceptions.h"
#include "platform/graphics/Bitmap.h"
#include "platform/graphics/PictureResource.h"
#include "platform/system/FileBytes.h"
#include "platform/win32/core/WideText.h"

#include "platform/graphics/BitmapFileCases.h"
#include "resources/PictureHashes.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace nivora;
using namespace nivora::test;

namespace {

// Red, green and blue of every pixel, top row first.
uint64_t RGBHash(const TBitmap& B) {
    uint64_t H = 0xCBF29CE484222325ull;
    for (int32_t Y = 0; Y < B.Height(); ++Y)
        for (int32_t X = 0; X < B.Width(); ++X) {
            const uint32_t C = B.PixelRGB(X, Y);
            const uint8_t RGB[3] = {static_cast<uint8_t>(C >> 16), static_cast<uint8_t>(C >> 8),
                                    static_cast<uint8_t>(C)};
            H = Hash(RGB, 3, H);
        }
    return H;
}

// A picture a caller had before: failed loads must leave it alone.
void MakePrevious(TBitmap& B) {
    B.SetPixelFormat(pf16bit);
    B.SetSize(4, 2);
    B.SetPixelRGB(1, 1, 0x00FF00);
    B.SetTransparent(true);
}

void ExpectPrevious(const TBitmap& B) {
    EXPECT_EQ(B.PixelFormat(), pf16bit);
    EXPECT_EQ(B.Width(), 4);
    EXPECT_EQ(B.Height(), 2);
    EXPECT_EQ(B.PixelRGB(1, 1), 0x00FF00u);
    EXPECT_TRUE(B.Transparent());
}

// The files lie in a folder whose name no single-byte code page holds (Polish, Greek and
// Japanese), as a user's pictures may: every load goes through that path.
class PictureFileTest : public testing::Test {
protected:
    void SetUp() override {
        wchar_t Temp[MAX_PATH];
        ASSERT_GT(GetTempPathW(MAX_PATH, Temp), 0u);
        Folder = NarrowUntilNul(Temp, MAX_PATH) +
                 "Zdj\u0119cia \u03A7\u03B9\u03CC\u03BD\u03B9 \u96EA " +
                 std::to_string(GetCurrentProcessId());
        ASSERT_TRUE(CreateDirectoryW(Widen(Folder).c_str(), nullptr));
    }
    void TearDown() override {
        for (const std::string& F : Files)
            DeleteFileW(Widen(F).c_str());
        RemoveDirectoryW(Widen(Folder).c_str());
    }
    std::string Write(const std::string& Name, const std::vector<uint8_t>& Bytes) {
        const std::string Path = Folder + "\\" + Name;
        HANDLE File = CreateFileW(Widen(Path).c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                                  FILE_ATTRIBUTE_NORMAL, nullptr);
        EXPECT_NE(File, INVALID_HANDLE_VALUE) << Path;
        DWORD Written = 0;
        if (!Bytes.empty())
            WriteFile(File, Bytes.data(), static_cast<DWORD>(Bytes.size()), &Written, nullptr);
        CloseHandle(File);
        EXPECT_EQ(Written, Bytes.size());
        Files.push_back(Path);
        return Path;
    }

    std::string Folder;
    std::vector<std::string> Files;
};

} // namespace

TEST(PictureResourceTest, TheLinkedPicturesLoadInTheirFormats) {
    TBitmap Scene;
    Scene.LoadFromResourceName("SCENE");
    EXPECT_EQ(FormatName(Scene.PixelFormat()), std::string("pf16bit"));
    EXPECT_EQ(Scene.Width(), 1024);
    EXPECT_EQ(Scene.Height(), 709);
    EXPECT_EQ(PixelsHash(Scene), ScenePixelsHash);

    TBitmap Banner;
    Banner.LoadFromResourceName("BANNER");
    EXPECT_EQ(FormatName(Banner.PixelFormat()), std::string("pf8bit"));
    EXPECT_EQ(Banner.Width(), 247);
    EXPECT_EQ(Banner.Height(), 86);
    EXPECT_TRUE(Banner.HasPalette());
    EXPECT_EQ(PixelsHash(Banner), BannerPixelsHash);

    TBitmap Donation;
    LoadPictureResource(Donation, "DONATE");
    EXPECT_EQ(FormatName(Donation.PixelFormat()), std::string("pf32bit"));
    EXPECT_EQ(Donation.Width(), 120);
    EXPECT_EQ(Donation.Height(), 96);
    EXPECT_EQ(RGBHash(Donation), DonationPixelsHash);
    for (int32_t Y = 0; Y < Donation.Height(); ++Y)
        for (int32_t X = 0; X < Donation.Width(); ++X)
            ASSERT_EQ(Donation.ScanLine(Y)[X * 4 + 3], 0) << "unused byte at " << X << "," << Y;
}

TEST(PictureResourceTest, MissingResourcesRaiseAndKeepThePicture) {
    TBitmap B;
    MakePrevious(B);
    EXPECT_EQ(MessageOf<EResNotFound>([&] { B.LoadFromResourceName("NOSUCH"); }),
              "Resource NOSUCH not found");
    ExpectPrevious(B);
    // The donation picture is raw data, not a bitmap resource; the scene the other way round.
    EXPECT_EQ(MessageOf<EResNotFound>([&] { B.LoadFromResourceName("DONATE"); }),
              "Resource DONATE not found");
    ExpectPrevious(B);
    EXPECT_EQ(MessageOf<EResNotFound>([&] { LoadPictureResource(B, "SCENE"); }),
              "Resource SCENE not found");
    ExpectPrevious(B);
}

TEST_F(PictureFileTest, TheOSLoadsEachKindOfFileLikeOurOwnReader) {
    int N = 0;
    for (const TFileCase& C : FileCases()) {
        SCOPED_TRACE(C.Name);
        TBitmap B;
        B.SetTransparent(true);
        B.LoadFromFile(Write("case" + std::to_string(N++) + ".bmp", MakeFile(C.Layout)));
        EXPECT_EQ(FormatName(B.PixelFormat()), std::string(FormatName(C.Format)));
        ASSERT_EQ(B.Width(), C.Layout.Width);
        ASSERT_EQ(B.Height(), 2);
        EXPECT_EQ(RowRGB(B, 0), C.Top);
        EXPECT_EQ(RowRGB(B, 1), C.Bottom);
        EXPECT_TRUE(B.Transparent());
        if (C.Format == pf32bit) {
            for (int32_t Y = 0; Y < 2; ++Y)
                for (int32_t X = 0; X < 3; ++X)
                    EXPECT_EQ(B.ScanLine(Y)[X * 4 + 3], 0) << "unused byte at " << X << "," << Y;
        }
    }
}

TEST_F(PictureFileTest, BrokenFilesRaiseAndKeepThePreviousPicture) {
    const std::vector<uint8_t> Good =
        MakeFile(Layout(24, {std::vector<uint8_t>(9, 0x40), std::vector<uint8_t>(9, 0x80)}));
    std::vector<uint8_t> Truncated = Good;
    Truncated.resize(Good.size() - 8);
    std::vector<uint8_t> Huge = Good;
    Huge[18] = 0xFF, Huge[19] = 0xFF, Huge[20] = 0xFF, Huge[21] = 0x0F; // width 268 million
    std::vector<uint8_t> Jpeg = Good;
    Jpeg[30] = 4;

    struct Case {
        const char* Name;
        std::string Path;
        std::string Message;
    };
    const Case Cases[] = {
        {"missing file", Folder + "\\missing.bmp", "Cannot open the file"},
        {"the registry's missing-value text", "n/a", "Cannot open the file"},
        {"a folder", Folder, "Cannot open the file"},
        {"not a bitmap", Write("notes.bmp", {'G', 'I', 'F', '8', '9', 'a', 0, 0}),
         "Bitmap image is not valid"},
        {"truncated", Write("short.bmp", Truncated), "Bitmap image is not valid"},
        {"absurd width", Write("huge.bmp", Huge), "Bitmap image is not valid"},
        {"embedded JPEG", Write("jpeg.bmp", Jpeg), "Bitmap image is not valid"},
        {"empty", Write("empty.bmp", {}), "Bitmap image is not valid"},
    };
    std::vector<Case> All(std::begin(Cases), std::end(Cases));
    const char* const BombFiles[] = {"bomb4.bmp", "bomb8.bmp"};
    for (std::size_t I = 0; I < RunLengthBombs().size(); ++I)
        All.push_back({RunLengthBombs()[I].Name, Write(BombFiles[I], RunLengthBombs()[I].File),
                       EOutOfResources().Message()});
    for (const Case& C : All) {
        SCOPED_TRACE(C.Name);
        TBitmap B;
        MakePrevious(B);
        EXPECT_EQ(MessageOf<Exception>([&] { B.LoadFromFile(C.Path); }), C.Message);
        ExpectPrevious(B);
    }
}

TEST_F(PictureFileTest, RunLengthFilesAreDecodedByTheOS) {
    // Bottom row first: three of index 1, end of line, three of index 0, end of bitmap.
    TBitmap B;
    B.LoadFromFile(Write("rle.bmp", MakeFile(Layout(8, {{3, 1, 0, 0, 3, 0, 0, 1}})
                                                 .Compressed(bcRle8)
                                                 .Colours({0x000000, 0xFFFFFF}, 2))));
    EXPECT_EQ(FormatName(B.PixelFormat()), std::string("pf8bit"));
    ASSERT_EQ(B.Width(), 3);
    ASSERT_EQ(B.Height(), 2);
    EXPECT_EQ(RowRGB(B, 0), (std::vector<uint32_t>{0, 0, 0}));
    EXPECT_EQ(RowRGB(B, 1), (std::vector<uint32_t>{0xFFFFFF, 0xFFFFFF, 0xFFFFFF}));

    // Runs that overrun the picture and never end it: loaded as far as they make sense, or
    // refused, but never read or written beyond.
    TBitmap Hostile;
    const std::string Path =
        Write("overrun.bmp", MakeFile(Layout(8, {{255, 1, 255, 1, 0, 2, 200, 200, 255, 1}})
                                          .Compressed(bcRle8)
                                          .Colours({0x000000, 0xFFFFFF}, 2)));
    try {
        Hostile.LoadFromFile(Path);
        EXPECT_EQ(Hostile.Width(), 3);
        EXPECT_EQ(Hostile.Height(), 2);
    } catch (const EInvalidGraphic&) {
        EXPECT_TRUE(Hostile.Empty());
    }
}

TEST_F(PictureFileTest, BitFieldChannelsOfAnyWidthSpanTheFullRange) {
    int N = 0;
    for (const TFieldCase& C : FieldCases()) {
        SCOPED_TRACE(C.Name);
        TBitmap B;
        B.LoadFromFile(Write("fields" + std::to_string(N++) + ".bmp", MakeFile(C.Layout())));
        ASSERT_EQ(B.Height(), 2);
        EXPECT_EQ(RowRGB(B, 0), std::vector<uint32_t>(C.Expected.begin(), C.Expected.begin() + 3));
        EXPECT_EQ(RowRGB(B, 1), std::vector<uint32_t>(C.Expected.begin() + 3, C.Expected.end()));
    }
}

// A read of a serial port, the console or a pipe that no one writes would wait for ever:
// they are refused as soon as they are opened, on the calling thread too.
TEST_F(PictureFileTest, DevicesAndPipesAreRefusedAtOnce) {
    const std::string Pipe = "\\\\.\\pipe\\nivora-picture-" + std::to_string(GetCurrentProcessId());
    // One listening end for each of the two opens below.
    HANDLE Servers[2];
    for (HANDLE& Server : Servers) {
        Server = CreateNamedPipeA(Pipe.c_str(), PIPE_ACCESS_DUPLEX, PIPE_TYPE_BYTE | PIPE_WAIT, 2,
                                  4096, 4096, 0, nullptr);
        ASSERT_NE(Server, INVALID_HANDLE_VALUE);
    }
    for (const std::string& Path : {std::string("COM1"), std::string("CON"), std::string("NUL"),
                                    std::string("\\\\.\\COM1"), Pipe}) {
        SCOPED_TRACE(Path);
        EXPECT_EQ(MessageOf<EFOpenError>([&] { ReadDiskFile(Path); }), "Cannot open the file");
        TBitmap B;
        MakePrevious(B);
        EXPECT_EQ(MessageOf<EFOpenError>([&] { B.LoadFromFile(Path); }), "Cannot open the file");
        ExpectPrevious(B);
    }
    for (HANDLE Server : Servers)
        CloseHandle(Server);
}
