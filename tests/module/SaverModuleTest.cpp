// The saver as the native module shows it, without a display: the credit line, the scene it
// picks, and the frame it renders.
#include "module/SaverModule.h"
#include "BuiltInScene.h"
#include "module/BmpFixture.h"
#include "platform/core/Random.h"
#include "platform/graphics/BitmapFile.h"
#include "platform/graphics/BitmapFileCases.h"
#include "platform/graphics/MemoryBuffer.h"
#include "scene/PinnedFrame.h"
#include "text/SmoothText.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>

namespace nivora {
namespace {

void BuiltIn(TBitmap& B) {
    const auto Bytes = BuiltInSceneBmp();
    DecodeBitmapFile(Bytes.data(), Bytes.size(), B);
}

uint16_t At(const std::vector<uint8_t>& Picture, int32_t Width, int32_t X, int32_t Y) {
    const std::size_t I = (static_cast<std::size_t>(Y) * Width + X) * 2;
    return static_cast<uint16_t>(Picture[I] | (Picture[I + 1] << 8));
}

class SaverModuleTest : public ::testing::Test {
protected:
    SaverModuleTest() : SavedSeed(RandSeed()) { SetRandSeed(0); }
    ~SaverModuleTest() override {
        SetRandSeed(SavedSeed);
        for (const std::string& F : Files)
            std::remove(F.c_str());
    }

    std::string File(const std::string& Name, const std::vector<uint8_t>& Bytes) {
        const std::string Path =
            (std::filesystem::temp_directory_path() / ("module-test-" + Name)).string();
        bmpfixture::Write(Path, Bytes);
        Files.push_back(Path);
        return Path;
    }

    std::unique_ptr<TSaverModule> Make(const TModuleOptions& Options) {
        return std::make_unique<TSaverModule>(Options, SmoothTextEngine(), BuiltIn,
                                              std::make_unique<TMemoryBuffer>(), nullptr);
    }

    uint32_t SavedSeed;
    std::vector<std::string> Files;
};

TEST_F(SaverModuleTest, TheBuiltInSceneIsThePaintedOne) {
    auto Module = Make(TModuleOptions{});
    EXPECT_EQ(Module->Scene().Picture().Width(), 1024);
    EXPECT_EQ(Module->Scene().Picture().Height(), 709);
    EXPECT_EQ(Module->Credit().Caption(), CreditLine);
}

// Frame 10 over the tests' picture, read from a file as -scene reads it, is the frame the
// headless frame test pins; the picture file the program writes starts from this.
TEST_F(SaverModuleTest, FrameTenOverAPictureFileIsThePinnedFrame) {
    TModuleOptions Options;
    Options.Config.Take(SceneImageSetting,
                        File("pinned.bmp", bmpfixture::Bmp16(*pinnedframe::MakePicture())), true);
    auto Module = Make(Options);
    EXPECT_EQ(Module->Credit().Caption(), CreditLine);
    Module->SetWindowSize(pinnedframe::DesktopWidth, pinnedframe::DesktopHeight);
    Module->Start(pinnedframe::DesktopWidth, pinnedframe::DesktopHeight, false);
    for (int32_t I = 0; I < pinnedframe::Frames; ++I)
        Module->Surface().RenderFrame();
    const TDIBCanvas& Frame = Module->Surface().DIBCanvas();
    ASSERT_EQ(Frame.Width(), pinnedframe::FrameWidth);
    ASSERT_EQ(Frame.Height(), pinnedframe::FrameHeight);
    EXPECT_EQ(pinnedframe::PixelHash(Frame.Bits(), static_cast<std::size_t>(Frame.BufferSize())),
              pinnedframe::Hash);

    // The window's picture: the credit line on top, the frame below, black at the right.
    const std::vector<uint8_t> Picture =
        Module->WindowPicture(pinnedframe::DesktopWidth, pinnedframe::DesktopHeight);
    for (int32_t Y : {0, 100, 753})
        for (int32_t X : {0, 500, 1363})
            EXPECT_EQ(At(Picture, 1366, X, Y + 14), Frame.Pixels(X, Y)) << X << "," << Y;
    for (int32_t Y : {14, 767})
        EXPECT_EQ(At(Picture, 1366, 1365, Y), 0);
}

struct TBadScene {
    const char* Name;
    std::vector<uint8_t> Bytes;
};

TEST_F(SaverModuleTest, ABadSceneKeepsTheBuiltInOneAndSaysSo) {
    std::vector<uint8_t> Truncated = bmpfixture::Bmp16(*pinnedframe::MakePicture());
    Truncated.resize(Truncated.size() / 2);
    std::vector<TBadScene> Cases = {
        {"empty.bmp", {}}, {"text.bmp", {'h', 'e', 'l', 'l', 'o'}}, {"truncated.bmp", Truncated}};
    // Tiny files that claim huge pictures.
    const char* const BombFiles[] = {"bomb4.bmp", "bomb8.bmp"};
    for (std::size_t I = 0; I < test::RunLengthBombs().size(); ++I)
        Cases.push_back({BombFiles[I], test::RunLengthBombs()[I].File});
    TBitmap Expected;
    BuiltIn(Expected);
    for (const TBadScene& C : Cases) {
        SCOPED_TRACE(C.Name);
        TModuleOptions Options;
        Options.Config.Take(SceneImageSetting, File(C.Name, C.Bytes), true);
        auto Module = Make(Options);
        EXPECT_EQ(Module->Credit().Caption(), BitmapLoadError);
        EXPECT_EQ(Module->Scene().Picture().Width(), Expected.Width());
        EXPECT_EQ(Module->Scene().Picture().PixelRGB(500, 300), Expected.PixelRGB(500, 300));
    }
    TModuleOptions Missing;
    Missing.Config.Take(SceneImageSetting, "/nonexistent/scene.bmp", true);
    EXPECT_EQ(Make(Missing)->Credit().Caption(), BitmapLoadError);
}

TEST_F(SaverModuleTest, TheCountSetsTheFlakes) {
    TModuleOptions Options;
    for (const int32_t Count : {0, 99999}) {
        Options.Config.SnowCount = Count;
        auto Module = Make(Options);
        Module->Start(64, 48, false);
        // The factory describes the storm made.
        EXPECT_EQ(Module->Scene().Storm().Particles(), Count);
    }
}

// On a screen over 2560 pixels a side the snow is drawn in 2 x 2 blocks and the credit line
// at twice the size: every pixel the snow changes lies in a whole block of snow (but on the
// surface's last row and column, which a flake's pixel never reaches).
TEST_F(SaverModuleTest, AtScale2FlakesAreBlocksAndTheCreditLineDoubles) {
    constexpr int32_t W = 2600, H = 1500, Scale = 2;
    const auto Frame = [&](int32_t Count) {
        SetRandSeed(0);
        TModuleOptions Options;
        Options.Config.SnowCount = Count;
        auto Module = Make(Options);
        Module->SetScale(Scale);
        Module->SetWindowSize(W, H);
        Module->Start(W, H, false, Scale);
        for (int32_t I = 0; I < 10; ++I)
            Module->Surface().RenderFrame();
        EXPECT_EQ(Module->Credit().Height(), 28);
        return Module->WindowPicture(W, H);
    };
    const std::vector<uint8_t> Scene = Frame(0), Snowy = Frame(700);
    int32_t Changed = 0, Ink = 0;
    for (int32_t Y = 28; Y + 2 < H; Y += 2)
        for (int32_t X = 0; X + 2 < W; X += 2) {
            int32_t InBlock = 0;
            for (int32_t D = 0; D < 4; ++D)
                InBlock += At(Snowy, W, X + D % 2, Y + D / 2) != At(Scene, W, X + D % 2, Y + D / 2);
            ASSERT_TRUE(InBlock == 0 || InBlock == 4)
                << X << "," << Y << ": " << At(Snowy, W, X, Y) << " " << At(Snowy, W, X + 1, Y)
                << " " << At(Snowy, W, X, Y + 1) << " " << At(Snowy, W, X + 1, Y + 1) << " over "
                << At(Scene, W, X, Y) << " " << At(Scene, W, X + 1, Y) << " "
                << At(Scene, W, X, Y + 1) << " " << At(Scene, W, X + 1, Y + 1);
            Changed += InBlock;
        }
    // 700 flakes of 1 to 6 logical pixels, some hidden behind others.
    EXPECT_GT(Changed, 700 * 4);
    EXPECT_LT(Changed, 700 * 6 * 4);
    // The credit line's text reaches below the 14 rows of scale 1.
    for (int32_t Y = 14; Y < 28; ++Y)
        for (int32_t X = 0; X < W; ++X)
            Ink += At(Snowy, W, X, Y) != 0;
    EXPECT_GT(Ink, 300);
}

// The display grows after the start (a monitor added, the window enlarged beyond the screen):
// the snow falls over the new area too, not only over the size it started at.
TEST_F(SaverModuleTest, TheSnowFollowsTheDisplayWhenItGrows) {
    constexpr int32_t Before = 200, After = 600, H = 300;
    const auto Frame = [&](int32_t Count) {
        SetRandSeed(0);
        TModuleOptions Options;
        Options.Config.SnowCount = Count;
        auto Module = Make(Options);
        Module->SetWindowSize(Before, H);
        Module->Start(Before, H, false);
        Module->Surface().RenderFrame();
        Module->SetWindowSize(After, H);
        Module->Reshape(After, H);
        for (int32_t I = 0; I < 10; ++I)
            Module->Surface().RenderFrame();
        return Module->WindowPicture(After, H);
    };
    const std::vector<uint8_t> Scene = Frame(0), Snowy = Frame(700);
    int32_t Grown = 0;
    for (int32_t Y = 14; Y < H; ++Y)
        for (int32_t X = Before; X < After; ++X)
            Grown += At(Snowy, After, X, Y) != At(Scene, After, X, Y);
    // About two thirds of 700 flakes fall where the display grew.
    EXPECT_GT(Grown, 300) << "pixels of snow beyond the starting width";
}

// Grey smoothed text centred on black, from the system's font.
TEST_F(SaverModuleTest, TheCreditLineIsCentredGreyTextOnBlack) {
    TCreditLine Credit(SmoothTextEngine());
    Credit.SetCaption(CreditLine);
    Credit.SetWidth(800);
    const uint8_t* Pixels = Credit.Pixels();
    int32_t Left = 800, Right = -1, Lit = 0;
    bool Grey = true;
    for (int32_t Y = 0; Y < TCreditLine::BaseHeight; ++Y)
        for (int32_t X = 0; X < 800; ++X) {
            const uint8_t* P = Pixels + Y * Credit.Stride() + 2 * X;
            const uint16_t V = static_cast<uint16_t>(P[0] | (P[1] << 8));
            if (V == 0)
                continue;
            ++Lit;
            Left = std::min(Left, X);
            Right = std::max(Right, X);
            // Red, green and blue stay level: grey blended over black.
            const int R = (V >> 11) * 2, G = (V >> 5) & 63, B = (V & 31) * 2;
            Grey = Grey && std::abs(R - G) <= 2 && std::abs(B - G) <= 2;
        }
    EXPECT_GT(Lit, 300);
    EXPECT_TRUE(Grey);
    EXPECT_GT(Right - Left, 200);
    EXPECT_LE(std::abs(Left - (799 - Right)), 3) << Left << ".." << Right;
    // An empty caption leaves the strip black.
    Credit.SetCaption("");
    Credit.SetWidth(10);
    for (int32_t I = 0; I < 10 * TCreditLine::BaseHeight * 2; ++I)
        ASSERT_EQ(Credit.Pixels()[I], 0);
}

} // namespace
} // namespace nivora
