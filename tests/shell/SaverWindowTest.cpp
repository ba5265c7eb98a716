// The saver window's decisions without a real desktop: the operating system is a fake,
// the registry the in-memory one.
#include "shell/SaverWindow.h"
#include "platform/controls/Application.h"
#include "platform/graphics/BitmapFileCases.h"
#include "platform/graphics/MemoryBuffer.h"
#include "platform/system/Clipboard.h"
#include "platform/system/ClipboardTestSupport.h"
#include "platform/system/GatedFile.h"
#include "platform/system/Registry.h"
#include "scene/SaverScene.h"
#include "shell/ClipboardGuard.h"
#include "shell/Entry.h"
#include "shell/FakeSaverSystem.h"
#include "shell/RegistryReset.h"
#include "shell/SettingsRegistry.h"
#include "sprites/StormSprite.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <thread>
#include <utility>

#ifndef _WIN32
#include "platform/headless/system/MemoryClipboard.h"

#include <sys/stat.h>
#endif

#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace nivora {
namespace {

constexpr uint32_t Nt = 0x0A;
constexpr uint32_t Win9x = 0x80000004;
constexpr uint32_t Win32s = 0x80000003;

class SaverWindowTest : public ::testing::Test {
protected:
    SaverWindowTest() {
        ResetRegistry();
        RunMode = "Full_Screen";
    }
    ~SaverWindowTest() override {
        Form.reset();
        RunMode.clear();
        ResetRegistry();
    }

    TForm1& Create() {
        Form = std::make_unique<TForm1>(nullptr);
        Form->AfterConstruction();
        Form->OnClose = [this](TObject*, TCloseAction&) { ++Closes; };
        return *Form;
    }
    void EndGracePeriod() {
        RenderFrame();
        System.Clock += 2000;
    }
    // A frame into memory, as the pacing thread would ask for one.
    void RenderFrame() {
        Form->Surface1->SetActive(false);
        if (Form->Surface1->Width() < 4) {
            Form->Surface1->SetBuffer(std::make_unique<TMemoryBuffer>());
            Form->Surface1->SetBounds(0, 0, 64, 48);
        }
        Form->Surface1->RenderFrame();
    }
    // Activation, and the user's picture shown or refused: what the look at the loading
    // picture sees once its worker has ended, with the clock standing still.
    void ActivateAndLoad() {
        Form->FormActivate(Form.get());
        while (Form->Core().SceneLoading()) {
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
            Form->SceneCheck()->OnTimer(Form->SceneCheck());
        }
        EXPECT_FALSE(Form->SceneCheck()->Enabled());
    }
    void MovePointer(int32_t DX, int32_t DY) {
        System.Cursor.X += DX;
        System.Cursor.Y += DY;
    }
    bool EndsWithCaption(const std::string& Suffix) const {
        const std::string& Caption = Form->title1->Caption();
        return Caption.size() >= Suffix.size() &&
               Caption.compare(Caption.size() - Suffix.size(), Suffix.size(), Suffix) == 0;
    }

    TFakeSaverSystem System;
    std::unique_ptr<TForm1> Form;
    int32_t Closes = 0;
};

TEST_F(SaverWindowTest, PlatformFamilyComesFromTheVersionWord) {
    EXPECT_EQ(WindowsVersionName(0x0A), "Windows NT");
    EXPECT_EQ(WindowsVersionName(0x00000003), "Windows NT");
    EXPECT_EQ(WindowsVersionName(Win9x), "Windows 95/98");
    EXPECT_EQ(WindowsVersionName(0x80000A04), "Windows 95/98");
    EXPECT_EQ(WindowsVersionName(Win32s), "Win32s");
    System.VersionWord = Win9x;
    Create();
    EXPECT_EQ(VersionNumber, Win9x);
    EXPECT_EQ(WindowsVersion, "Windows 95/98");
}

TEST_F(SaverWindowTest, StoredSnowCountSetsTheStorm) {
    struct {
        const char* Stored; // nullptr: nothing stored
        int32_t Particles;
        bool Error;
    } const Cases[] = {
        {nullptr, 700, false},   {"5000", 5000, false}, {"0", 0, false},
        {"99999", 99999, false}, {"", 700, true},       {"abc", 700, true},
        {"-1", 700, true},       {"100000", 700, true}, {"2147483647", 700, true},
        {"12 ", 700, true},
    };
    for (const auto& Case : Cases) {
        ResetRegistry();
        if (Case.Stored != nullptr)
            WriteSetting("Settings", "snowCount", Case.Stored);
        Create();
        Form->StartStorm();
        const std::string Label = Case.Stored != nullptr ? Case.Stored : "(none)";
        EXPECT_EQ(Form->StormSF1->Particles(), Case.Particles) << Label;
        EXPECT_EQ(EndsWithCaption(SnowCountError), Case.Error) << Label;
        // One frame admits the storm.
        RenderFrame();
        ASSERT_EQ(Form->SpriteEngine2->SpriteCount(), 1) << Label;
        const auto* Storm = dynamic_cast<const TStormSprite*>(Form->SpriteEngine2->Sprites(0));
        ASSERT_NE(Storm, nullptr);
        EXPECT_EQ(Storm->ParticleCount(), Case.Particles) << Label;
        Form.reset();
    }
}

TEST_F(SaverWindowTest, StormCoversTheWholeDesktop) {
    System.Desktop = TRect{-1280, 0, 1366, 768}; // a second monitor left of the primary
    Create();
    Form->StartStorm();
    Form->Surface1->SetActive(false);
    EXPECT_EQ(Form->StormSF1->StormWidth(), 2646);
    EXPECT_EQ(Form->StormSF1->StormHeight(), 768);
    Form->FormActivate(Form.get());
    EXPECT_EQ(Form->BoundsRect(), (TRect{-1280, 0, 1366, 768}));
}

// Two monitors side by side, the other one taller: 1366 x 768 and 1280 x 1024.
void SetTwoMonitors(TFakeSaverSystem& System) {
    System.Desktop = TRect{0, 0, 2646, 1024};
    System.MonitorList = {TMonitor{TRect{0, 0, 1366, 768}, true},
                          TMonitor{TRect{1366, 0, 2646, 1024}, false}};
}

TEST_F(SaverWindowTest, TwoMonitorsEachGetTheSceneTheCreditLineStaysOnThePrimary) {
    SetTwoMonitors(System);
    Create();
    Form->FormShow(Form.get());
    Form->FormActivate(Form.get());
    EXPECT_EQ(Form->BoundsRect(), (TRect{0, 0, 2646, 1024}));
    EXPECT_EQ(Form->title1->BoundsRect(), (TRect{0, 0, 1366, 14}));
    // Under the credit line, over the whole window (less what keeps its width a multiple of 4).
    EXPECT_EQ(Form->Surface1->BoundsRect(), (TRect{0, 0, 2644, 1024}));
    // The default count is for the primary's area: as dense over both.
    EXPECT_EQ(Form->StormSF1->Particles(), 1575);
    EXPECT_EQ(Form->StormSF1->StormWidth(), 2646);
    EXPECT_EQ(Form->StormSF1->StormHeight(), 1024);

    // A frame: the taller monitor shows the scene, the primary's lower edge nothing.
    TBitmap Scene;
    Scene.SetPixelFormat(pf16bit);
    Scene.SetSize(8, 8);
    std::fill_n(Scene.Bits(), Scene.ImageSize(), 0x21);
    Form->BitmapSpriteBack->SetBitmap(&Scene);
    Form->Surface1->SetActive(false);
    Form->Surface1->SetBuffer(std::make_unique<TMemoryBuffer>());
    Form->Surface1->RenderFrame();
    const TDIBCanvas& Frame = Form->Surface1->DIBCanvas();
    ASSERT_EQ(Frame.Height(), 1024);
    int32_t Lit = 0;
    for (int32_t Y = 768; Y < 1024; Y += 3)
        for (int32_t X = 0; X < 2644; X += 3) {
            const uint16_t P = Frame.Pixels(X, Y);
            if (X < 1366)
                ASSERT_TRUE(P == 0 || P == TSaverScene::SnowColor) << X << "," << Y;
            else if (P != 0 && P != TSaverScene::SnowColor)
                ++Lit;
        }
    EXPECT_GT(Lit, 1000);
}

// A 96-DPI primary beside a 4K monitor at 200 %: each gets its own storm over its own
// rectangle, the dense one's drawn in 2 x 2 blocks with the count for its logical area.
TEST_F(SaverWindowTest, MonitorsOfDifferentScalesGetAStormEach) {
    System.Desktop = TRect{0, 0, 5206, 2160};
    System.MonitorList = {TMonitor{TRect{0, 0, 1366, 768}, true, 96},
                          TMonitor{TRect{1366, 0, 5206, 2160}, false, 192}};
    Create();
    Form->FormShow(Form.get());
    Form->FormActivate(Form.get());
    EXPECT_EQ(Form->title1->BoundsRect(), (TRect{0, 0, 1366, 14}));
    Form->Surface1->SetActive(false);
    Form->Surface1->SetBuffer(std::make_unique<TMemoryBuffer>());
    Form->Surface1->RenderFrame();
    ASSERT_EQ(Form->SpriteEngine2->SpriteCount(), 2);
    struct TExpected {
        float X;
        int32_t Scale, Width, Height, Particles;
    };
    // 700 over 1366 x 768; the 4K monitor's 1920 x 1080 logical pixels get 1384.
    const TExpected Expected[] = {{0, 1, 1366, 768, 700}, {1366, 2, 1920, 1080, 1384}};
    for (int32_t I = 0; I < 2; ++I) {
        const TStormSprite* Storm = nullptr;
        for (int32_t J = 0; J < 2; ++J)
            if (Form->SpriteEngine2->Sprites(J)->X() == Expected[I].X)
                Storm = dynamic_cast<const TStormSprite*>(Form->SpriteEngine2->Sprites(J));
        ASSERT_NE(Storm, nullptr) << I;
        EXPECT_EQ(Storm->X(), Expected[I].X) << I;
        EXPECT_EQ(Storm->Scale(), Expected[I].Scale) << I;
        EXPECT_EQ(Storm->StormWidth(), Expected[I].Width) << I;
        EXPECT_EQ(Storm->StormHeight(), Expected[I].Height) << I;
        EXPECT_EQ(Storm->ParticleCount(), Expected[I].Particles) << I;
    }
}

// The credit line on a 200 % primary: twice as tall, its font twice as large.
TEST_F(SaverWindowTest, TheCreditLineFollowsThePrimarysScale) {
    System.Desktop = TRect{0, 0, 3840, 2160};
    System.MonitorList = {TMonitor{TRect{0, 0, 3840, 2160}, true, 192}};
    Create();
    Form->FormShow(Form.get());
    Form->FormActivate(Form.get());
    EXPECT_EQ(Form->title1->BoundsRect(), (TRect{0, 0, 3840, 28}));
    EXPECT_EQ(Form->title1->Font().Height, -22);
    EXPECT_EQ(Form->Surface1->Top(), 28);
    ASSERT_EQ(Form->SpriteEngine2->SpriteCount() + Form->SpriteEngine2->PendingCount(), 1);
}

TEST_F(SaverWindowTest, EveryTaskbarIsHiddenEachShownAgainOnlyWhenTheSaverHidIt) {
    SetTwoMonitors(System);
    // The primary's and the taller monitor's are showing; a third monitor's the user hid.
    System.SecondaryTaskbars = {true, false};
    Create();
    Form->FormActivate(Form.get());
    EXPECT_FALSE(System.TaskbarShown);
    EXPECT_EQ(System.SecondaryTaskbars, (std::vector<bool>{false, false}));
    Form->FormActivate(Form.get());
    Form.reset();
    EXPECT_TRUE(System.TaskbarShown);
    EXPECT_EQ(System.SecondaryTaskbars, (std::vector<bool>{true, false}));
    EXPECT_EQ(System.TaskbarShows, 2);
}

TEST_F(SaverWindowTest, DisplayChangeCoversTheNewDesktop) {
    Create();
    Form->FormShow(Form.get());
    Form->FormActivate(Form.get());
    RenderFrame();

    // A second monitor comes, with a taskbar of its own.
    SetTwoMonitors(System);
    System.SecondaryTaskbars = {true};
    Form->OnDisplayChange(Form.get());
    EXPECT_EQ(Form->BoundsRect(), (TRect{0, 0, 2646, 1024}));
    EXPECT_EQ(Form->title1->BoundsRect(), (TRect{0, 0, 1366, 14}));
    EXPECT_EQ(System.SecondaryTaskbars, std::vector<bool>{false});
    Form->Surface1->SetActive(false);
    Form->Surface1->RenderFrame();
    ASSERT_EQ(Form->SpriteEngine2->SpriteCount(), 1);
    const auto* Storm = dynamic_cast<const TStormSprite*>(Form->SpriteEngine2->Sprites(0));
    ASSERT_NE(Storm, nullptr);
    EXPECT_EQ(Storm->StormWidth(), 2646);
    EXPECT_EQ(Storm->StormHeight(), 1024);
    EXPECT_EQ(Storm->ParticleCount(), 1575);

    // It goes again: as on one monitor from the start.
    System.Desktop = TRect{0, 0, 1366, 768};
    System.MonitorList.clear();
    Form->OnDisplayChange(Form.get());
    EXPECT_EQ(Form->BoundsRect(), (TRect{0, 0, 1366, 768}));
    EXPECT_EQ(Form->title1->BoundsRect(), (TRect{0, 0, 1366, 14}));
    EXPECT_EQ(Form->Surface1->Top(), 14);
    Form->Surface1->RenderFrame();
    ASSERT_EQ(Form->SpriteEngine2->SpriteCount(), 1);
    Storm = dynamic_cast<const TStormSprite*>(Form->SpriteEngine2->Sprites(0));
    EXPECT_EQ(Storm->StormWidth(), 1366);
    EXPECT_EQ(Storm->ParticleCount(), 700);
    Form.reset();
    EXPECT_EQ(System.SecondaryTaskbars, std::vector<bool>{true});
}

// Over every other program's window; a preview stays a child of the display settings.
TEST_F(SaverWindowTest, OnlyTheFullScreenSaverStaysOnTop) {
    for (const auto& [Mode, Style] :
         {std::pair{"Full_Screen", fsStayOnTop}, std::pair{"Preview", fsNormal}}) {
        RunMode = Mode;
        Create();
        EXPECT_EQ(Form->FormStyle(), Style) << Mode;
        Form.reset();
    }
}

TEST_F(SaverWindowTest, ActivationHidesTaskbarAndCursorEachTime) {
    Create();
    Form->FormActivate(Form.get());
    EXPECT_FALSE(System.TaskbarShown);
    EXPECT_EQ(System.CursorCount, -1);
    Form->FormActivate(Form.get());
    EXPECT_EQ(System.CursorCount, -2);
    EXPECT_TRUE(static_cast<bool>(Application().OnMessage));
    Form.reset();
    EXPECT_TRUE(System.TaskbarShown);
    EXPECT_EQ(System.TaskbarShows, 1);
    EXPECT_FALSE(static_cast<bool>(Application().OnMessage));
}

TEST_F(SaverWindowTest, TaskbarIsShownAgainOnlyWhenTheSaverHidIt) {
    struct {
        const char* Mode;
        bool ShownAtStart;
        bool Activated;
        int32_t Shows;
    } const Cases[] = {
        {"Full_Screen", true, true, 1},
        {"Full_Screen", false, true, 0}, // hidden by the user: it stays so
        {"Full_Screen", true, false, 0}, // never on the screen
        {"Preview", true, false, 0},
    };
    for (const auto& Case : Cases) {
        RunMode = Case.Mode;
        System.TaskbarShown = Case.ShownAtStart;
        System.TaskbarShows = 0;
        Create();
        if (Case.Activated)
            Form->FormActivate(Form.get());
        Form.reset();
        EXPECT_EQ(System.TaskbarShows, Case.Shows) << Case.Mode << " " << Case.ShownAtStart;
        EXPECT_EQ(System.TaskbarShown, Case.ShownAtStart) << Case.Mode;
    }
}

// A saver killed, crashed or aborted cannot show the taskbars it hid: the program's next
// start, in any mode, shows those whose saver has ended. Those of a saver that still runs,
// and those the user hid, stay hidden.
TEST_F(SaverWindowTest, TaskbarsOfASaverThatEndedAreShownAtTheNextStart) {
    const TProcessStamp Ended{4242, 10};
    const TProcessStamp Running{5151, 20};
    const struct {
        const char* Name;
        std::optional<TProcessStamp> HiddenBy;
        bool Shown;
    } Cases[] = {
        {"its saver ended", Ended, true},
        {"its saver's id now another process's", TProcessStamp{5151, 19}, true},
        {"its saver still runs", Running, false},
        {"the user hid it", std::nullopt, false},
    };
    for (const auto& Case : Cases) {
        SCOPED_TRACE(Case.Name);
        System.TaskbarShown = false;
        System.HiddenBy.clear();
        if (Case.HiddenBy)
            System.HiddenBy[TFakeSaverSystem::TaskbarHandle(0)] = *Case.HiddenBy;
        System.Running = {Running};
        System.Process = TProcessStamp{6000, 30};
        RunScreensaver({"/a"});
        EXPECT_EQ(System.TaskbarShown, Case.Shown);
        EXPECT_EQ(System.HiddenBy.empty(), Case.Shown || !Case.HiddenBy) << "the note goes";
    }
}

TEST_F(SaverWindowTest, TaskbarsHiddenAreNotedUntilTheSaverShowsThemAgain) {
    System.SecondaryTaskbars = {true, false};
    Create();
    Form->FormActivate(Form.get());
    EXPECT_EQ(System.HiddenBy, (std::map<void*, TProcessStamp>{
                                   {TFakeSaverSystem::TaskbarHandle(0), System.Process},
                                   {TFakeSaverSystem::TaskbarHandle(1), System.Process}}));
    // Another start while this saver runs leaves them hidden.
    System.ShowTaskbarsOfEndedSavers();
    EXPECT_FALSE(System.TaskbarShown);
    Form.reset();
    EXPECT_TRUE(System.TaskbarShown);
    EXPECT_TRUE(System.HiddenBy.empty());
}

TEST_F(SaverWindowTest, CustomSceneChoice) {
    struct {
        const char* Scene;
        const char* Path; // nullptr: nothing stored
        bool Error;
    } const Cases[] = {
        {"default", "/no/such.bmp", false},
        {"Custom", "/no/such.bmp", false}, // only the exact word chooses the user's picture
        {"custom", nullptr, true},
        {"custom", "/no/such.bmp", true},
    };
    for (const auto& Case : Cases) {
        ResetRegistry();
        WriteSetting("Settings", "scene", Case.Scene);
        if (Case.Path != nullptr)
            WriteSetting("Settings", "sceneimg", Case.Path);
        Create();
        const int32_t Width = Form->BitmapSpriteBack->Bitmap().Width();
        ActivateAndLoad();
        EXPECT_EQ(Form->title1->Caption() == BitmapLoadError, Case.Error) << Case.Scene;
        EXPECT_EQ(Form->BitmapSpriteBack->Bitmap().Width(), Width) << "the scene held stays";
        Form.reset();
    }
}

// Whatever is stored, and however, the saver shows: the design's count and the built-in
// scene, with the error on the credit line, and no error escaping to the loop.
TEST_F(SaverWindowTest, SettingsOfAnyTypeGiveAVisibleSaver) {
    using TStore = void (*)(TRegistry&);
    struct {
        const char* Name;
        TStore Store; // into the settings key
        int32_t Particles;
        const char* Caption;
    } const Cases[] = {
        {"count as a number", [](TRegistry& R) { R.WriteInteger("snowCount", 5000); }, 700,
         SnowCountError},
        {"count as bytes",
         [](TRegistry& R) {
             R.WriteBinaryData("snowCount", {1, 2});
         },
         700, SnowCountError},
        {"count to expand", [](TRegistry& R) { R.WriteExpandString("snowCount", "40"); }, 40,
         nullptr},
        {"count empty", [](TRegistry& R) { R.WriteString("snowCount", ""); }, 700, SnowCountError},
        {"count of 10000 digits",
         [](TRegistry& R) { R.WriteString("snowCount", std::string(10000, '7')); }, 700,
         SnowCountError},
        {"scene as a number", [](TRegistry& R) { R.WriteInteger("scene", 1); }, 700,
         BitmapLoadError},
        {"scene as bytes", [](TRegistry& R) { R.WriteBinaryData("scene", {}); }, 700,
         BitmapLoadError},
        {"picture path as a number",
         [](TRegistry& R) {
             R.WriteString("scene", "custom");
             R.WriteInteger("sceneimg", 3);
         },
         700, BitmapLoadError},
    };
    for (const auto& Case : Cases) {
        ResetRegistry();
        {
            TRegistry Registry;
            ASSERT_TRUE(Registry.OpenKey(std::string(SettingsKey) + "\\Settings", true));
            Case.Store(Registry);
        }
        Create();
        const int32_t Width = Form->BitmapSpriteBack->Bitmap().Width();
        Form->FormShow(Form.get());
        ActivateAndLoad();
        Form->FormActivate(Form.get());
        EXPECT_TRUE(Form->Surface1->Active()) << Case.Name;
        EXPECT_EQ(Form->StormSF1->Particles(), Case.Particles) << Case.Name;
        if (Case.Caption != nullptr)
            EXPECT_TRUE(EndsWithCaption(Case.Caption))
                << Case.Name << ": " << Form->title1->Caption();
        else
            EXPECT_EQ(Form->title1->Caption(), CreditLine) << Case.Name;
        EXPECT_EQ(Form->BitmapSpriteBack->Bitmap().Width(), Width) << Case.Name;
        Form.reset();
    }
}

TEST_F(SaverWindowTest, SettingsThatAreAValueOrMissingGiveTheDefaults) {
    {
        TRegistry Registry;
        ASSERT_TRUE(Registry.OpenKey(SettingsKey, true));
        Registry.WriteString("Settings", "custom");
    }
    Create();
    Form->FormShow(Form.get());
    Form->FormActivate(Form.get());
    EXPECT_EQ(Form->StormSF1->Particles(), 700);
    EXPECT_EQ(Form->title1->Caption(), CreditLine);
}

// Any valid bitmap is taken for the picture behind the snow, whatever its width; what is
// no disk file is refused at once.
TEST_F(SaverWindowTest, CustomPicturesOfAnyKind) {
    const std::filesystem::path Folder =
        std::filesystem::temp_directory_path() /
        ("nivora-scene-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()));
    std::filesystem::create_directories(Folder);
    const auto Write = [&](const char* Name, const std::vector<uint8_t>& Bytes) {
        std::ofstream(Folder / Name, std::ios::binary)
            .write(reinterpret_cast<const char*>(Bytes.data()),
                   static_cast<std::streamsize>(Bytes.size()));
        return (Folder / Name).string();
    };
    struct TCase {
        const char* Name;
        std::string Path;
        int32_t Width; // 0: refused
    };
    std::vector<TCase> Cases = {
        {"127 wide",
         Write("wide.bmp", test::MakeFile(test::Layout(24, {std::vector<uint8_t>(381, 0xFF),
                                                            std::vector<uint8_t>(381)})
                                              .Size(127, 2))),
         127},
        {"run-length",
         Write("rle.bmp", test::MakeFile(test::Layout(8, {{5, 1, 0, 0, 5, 1, 0, 1}})
                                             .Size(5, 2)
                                             .Compressed(bcRle8)
                                             .Colours({0, 0xFFFFFF}, 2))),
         5},
        {"a folder", Folder.string(), 0},
    };
    const char* const BombFiles[] = {"bomb4.bmp", "bomb8.bmp"};
    for (std::size_t I = 0; I < test::RunLengthBombs().size(); ++I)
        Cases.push_back({test::RunLengthBombs()[I].Name,
                         Write(BombFiles[I], test::RunLengthBombs()[I].File), 0});
#ifdef _WIN32
    Cases.push_back({"a device", "CON", 0});
#else
    const std::string Fifo = (Folder / "fifo.bmp").string();
    ASSERT_EQ(::mkfifo(Fifo.c_str(), 0600), 0);
    Cases.push_back({"a FIFO that no one writes", Fifo, 0});
    Cases.push_back({"a device", "/dev/zero", 0});
#endif
    for (const auto& Case : Cases) {
        SCOPED_TRACE(Case.Name);
        ResetRegistry();
        WriteSetting("Settings", "scene", "custom");
        WriteSetting("Settings", "sceneimg", Case.Path);
        Create();
        const int32_t Builtin = Form->BitmapSpriteBack->Bitmap().Width();
        ActivateAndLoad();
        EXPECT_EQ(Form->title1->Caption() == BitmapLoadError, Case.Width == 0);
        const TBitmap& Shown = Form->BitmapSpriteBack->Bitmap();
        EXPECT_EQ(Shown.Width(), Case.Width == 0 ? Builtin : Case.Width);
        if (Case.Width != 0) {
            EXPECT_EQ(Shown.PixelRGB(0, 0), 0xFFFFFFu);
        }
        Form.reset();
    }
    std::filesystem::remove_all(Folder);
}

// While the user's picture loads, the built-in scene shows and input is served: a key ends
// the saver at once and gives the loading up. The picture shows when it comes within two
// seconds; after that it is given up on, with the error on the credit line.
TEST_F(SaverWindowTest, ThePictureLoadsWhileInputIsServed) {
    const std::vector<uint8_t> Picture = test::MakeFile(
        test::Layout(24, {std::vector<uint8_t>(21, 0xFF), std::vector<uint8_t>(21)}).Size(7, 2));
    enum TStep : uint8_t { Key, Comes, TooLate };
    const struct {
        const char* Name;
        TStep Step;
        uint32_t After; // ms since the activation
    } Cases[] = {
        {"a key after a second", Key, 1000},
        {"the picture comes after a second", Comes, 1000},
        {"the picture comes after two seconds", TooLate, 2000},
    };
    for (const auto& Case : Cases) {
        SCOPED_TRACE(Case.Name);
        ResetRegistry();
        Closes = 0;
        WriteSetting("Settings", "scene", "custom");
        WriteSetting("Settings", "sceneimg", "slow.bmp");
        Create();
        const auto Gate = std::make_shared<test::TGatedFile::TGate>();
        Form->Core().SetPictureOpener([&Picture, Gate](const std::string&) {
            return std::make_unique<test::TGatedFile>(Picture, Gate);
        });
        const int32_t Builtin = Form->BitmapSpriteBack->Bitmap().Width();
        Form->FormShow(Form.get());
        Form->FormActivate(Form.get());
        EXPECT_TRUE(Form->Core().SceneLoading());
        EXPECT_TRUE(Form->SceneCheck()->Enabled());
        EXPECT_EQ(Form->BitmapSpriteBack->Bitmap().Width(), Builtin);
        System.Clock += Case.After;
        Form->SceneCheck()->OnTimer(Form->SceneCheck());
        switch (Case.Step) {
        case Key: {
            TMsg Msg;
            Msg.Kind = mkKeyDown;
            bool Handled = false;
            Form->AppMessage(Msg, Handled);
            EXPECT_EQ(Closes, 1);
            Form.reset();
            break;
        }
        case Comes:
            Gate->Open = true;
            while (Form->Core().SceneLoading()) {
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
                Form->SceneCheck()->OnTimer(Form->SceneCheck());
            }
            EXPECT_EQ(Form->BitmapSpriteBack->Bitmap().Width(), 7);
            EXPECT_EQ(Form->title1->Caption(), CreditLine);
            break;
        case TooLate:
            EXPECT_FALSE(Form->Core().SceneLoading());
            EXPECT_EQ(Form->BitmapSpriteBack->Bitmap().Width(), Builtin);
            EXPECT_EQ(Form->title1->Caption(), BitmapLoadError);
            break;
        }
        if (Form) {
            EXPECT_FALSE(Form->SceneCheck()->Enabled());
            EXPECT_EQ(Closes, 0);
        }
        // A worker given up on lets go of the file once its read returns.
        Gate->Open = true;
        for (int Wait = 0; Wait < 1000 && !Gate->Gone; ++Wait)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        EXPECT_TRUE(Gate->Gone) << "the worker still holds the file";
        Form.reset();
    }
}

TEST_F(SaverWindowTest, MouseJitterOverTheWindowIsIgnoredSeventeenTimes) {
    Create();
    Form->FormActivate(Form.get());
    MovePointer(30, 0);
    for (int I = 0; I < 17; ++I)
        Form->FormMouseMove(Form.get(), 0, 5, 5);
    EXPECT_EQ(Closes, 0);
    EXPECT_EQ(Form->MouseMoves(), 17);
    Form->FormMouseMove(Form.get(), 0, 5, 5);
    EXPECT_EQ(Closes, 1);
}

// Moves the system reports for a pointer that rests (a window appearing under it, a shaking
// desk) never end the saver, however many and however late.
TEST_F(SaverWindowTest, OnlyAPointerThatReallyMovedCounts) {
    struct {
        int32_t DX, DY;
        bool Moved;
    } const Cases[] = {
        {0, 0, false}, {4, -4, false}, {-4, 3, false}, {5, 0, true}, {0, -5, true}, {-40, 90, true},
    };
    for (const auto& Case : Cases) {
        Closes = 0;
        Create();
        Form->FormActivate(Form.get());
        EndGracePeriod();
        MovePointer(Case.DX, Case.DY);
        Form->Surface1MouseMove(Form->Surface1, 0, 1, 1);
        EXPECT_EQ(Closes, Case.Moved ? 1 : 0) << Case.DX << "," << Case.DY << " over the surface";
        Form.reset();

        Closes = 0;
        Create();
        Form->FormActivate(Form.get());
        MovePointer(Case.DX, Case.DY);
        for (int I = 0; I < 100; ++I)
            Form->FormMouseMove(Form.get(), 0, 5, 5);
        EXPECT_EQ(Closes, Case.Moved ? 1 : 0) << Case.DX << "," << Case.DY << " over the window";
        Form.reset();
        MovePointer(-Case.DX, -Case.DY);
    }
}

// A start that stalls (a busy shell, a slow disk) eats nothing of the grace period: once
// frames come, they are on the screen two seconds before a move or a key ends the saver.
TEST_F(SaverWindowTest, GracePeriodCountsFromTheFirstFrameByTheClock) {
    Create();
    Form->FormActivate(Form.get());
    uint16_t Key = 'A';
    System.Clock += 5000;
    RenderFrame();
    System.Clock += 1999;
    MovePointer(50, 50);
    Form->Surface1MouseMove(Form->Surface1, 0, 1, 1);
    Form->FormKeyDown(Form.get(), Key, 0);
    Form->Surface1->MouseDown(mbLeft, 0, 1, 1);
    EXPECT_EQ(Closes, 0);
    EXPECT_FALSE(Form->GracePeriodOver());
    // Later frames do not start it again.
    RenderFrame();
    System.Clock += 1;
    EXPECT_TRUE(Form->GracePeriodOver());
    MovePointer(50, 50);
    Form->Surface1MouseMove(Form->Surface1, 0, 1, 1);
    EXPECT_EQ(Closes, 1);
}

// A picture that is slow to load holds the window before its first activation ends: what
// the user did meanwhile is no reason to end.
TEST_F(SaverWindowTest, GracePeriodCountsFromTheEndOfTheFirstActivation) {
    Create();
    Form->FormShow(Form.get());
    System.Clock += 5000;
    Form->FormActivate(Form.get());
    Form->Surface1->SetActive(false);
    MovePointer(50, 50);
    Form->Surface1MouseMove(Form->Surface1, 0, 1, 1);
    Form->Surface1->MouseDown(mbLeft, 0, 1, 1);
    EXPECT_EQ(Closes, 0);
    System.Clock += 2000;
    Form->Surface1->MouseDown(mbLeft, 0, 1, 1);
    EXPECT_EQ(Closes, 1);
}

class TUnseen : public IScreenPresence {
public:
    bool Seen() override { return false; }
    int32_t RefreshRate() override { return 0; }
};

// The screen unseen (display off, covered, locked): no frame is drawn, and a move or a click
// over the surface still ends the saver two seconds after it showed, as a key does.
TEST_F(SaverWindowTest, AnUnseenSaverEndsOnAMoveOrAClick) {
    using TInput = void (*)(TForm1&, TFakeSaverSystem&);
    const struct {
        const char* Name;
        TInput Input;
    } Inputs[] = {
        {"a move of 300 px",
         [](TForm1& F, TFakeSaverSystem& S) {
             S.Cursor.X += 300;
             F.Surface1->MouseMove(0, 5, 5);
         }},
        {"a press", [](TForm1& F, TFakeSaverSystem&) { F.Surface1->MouseDown(mbLeft, 0, 5, 5); }},
        {"a release", [](TForm1& F, TFakeSaverSystem&) { F.Surface1->MouseUp(mbRight, 0, 5, 5); }},
    };
    for (const auto& Case : Inputs) {
        SCOPED_TRACE(Case.Name);
        Closes = 0;
        Create();
        Form->Surface1->SetPresence(std::make_unique<TUnseen>());
        Form->FormShow(Form.get());
        Form->FormActivate(Form.get());
        RenderFrame();
        EXPECT_TRUE(Form->Surface1->Paused());
        System.Clock += 1999;
        Case.Input(*Form, System);
        EXPECT_EQ(Closes, 0) << "inside the grace period";
        System.Clock += 60000;
        RenderFrame();
        Case.Input(*Form, System);
        EXPECT_EQ(Closes, 1);
        Form.reset();
    }
}

// The slack is taken from where the pointer rests: a nudge while the saver starts moves the
// resting point, a twitch later is no move.
TEST_F(SaverWindowTest, PointerSlackCountsFromWhereItRestsAfterTheGracePeriodsMoves) {
    struct TMove {
        uint32_t At; // ms after the first frame
        int32_t Far; // px to the right
    };
    const struct {
        TMove First, Second;
        bool Ends;
    } Cases[] = {
        {{1000, 20}, {3500, 1}, false},  {{1000, 20}, {3500, 2}, false},
        {{1000, 20}, {3500, 4}, false},  {{1000, 20}, {3500, 5}, true},
        {{1990, 300}, {2100, 3}, false}, // a nudge at the end, a twitch just after
        {{1000, 2}, {3500, 3}, true},    // within the slack the resting point stays
        {{2500, 3}, {3500, 1}, false},   {{2500, 3}, {3500, 2}, true},
    };
    for (const auto& Case : Cases) {
        SCOPED_TRACE(::testing::Message()
                     << Case.First.Far << " px at " << Case.First.At << " ms, " << Case.Second.Far
                     << " px at " << Case.Second.At << " ms");
        Closes = 0;
        Create();
        Form->FormShow(Form.get());
        Form->FormActivate(Form.get());
        RenderFrame();
        const uint32_t FirstFrame = System.Clock;
        const TPoint Rest = System.Cursor;
        for (const TMove& Move : {Case.First, Case.Second}) {
            EXPECT_EQ(Closes, 0);
            System.Clock = FirstFrame + Move.At;
            MovePointer(Move.Far, 0);
            Form->Surface1->MouseMove(0, 5, 5);
        }
        EXPECT_EQ(Closes, Case.Ends ? 1 : 0);
        Form.reset();
        System.Cursor = Rest;
    }
}

TEST_F(SaverWindowTest, EveryOtherInputClosesAtOnceOnNt) {
    using TInput = void (*)(TForm1&);
    const TInput Inputs[] = {
        [](TForm1& F) { F.FormMouseDown(&F, mbLeft, 0, 0, 0); },
        [](TForm1& F) { F.FormMouseUp(&F, mbRight, 0, 0, 0); },
        [](TForm1& F) {
            bool Handled = false;
            F.FormMouseWheel(&F, 0, -120, TPoint{}, Handled);
        },
        [](TForm1& F) {
            bool Handled = false;
            F.FormMouseWheelUp(&F, 0, TPoint{}, Handled);
        },
        [](TForm1& F) {
            uint16_t Key = 'A';
            F.Surface1KeyDown(F.Surface1, Key, 0);
        },
        [](TForm1& F) { F.Surface1SpriteClick(F.Surface1, nullptr); },
        [](TForm1& F) {
            TMsg Msg;
            Msg.Kind = mkKeyDown;
            bool Handled = false;
            F.AppMessage(Msg, Handled);
            EXPECT_FALSE(Handled) << "the key still reaches its window";
        },
    };
    for (const TInput Input : Inputs) {
        Closes = 0;
        System.CursorCount = 0;
        Create();
        Input(*Form);
        EXPECT_EQ(Closes, 1);
        EXPECT_EQ(System.CursorCount, 1) << "the cursor is shown before the window closes";
        EXPECT_EQ(System.PasswordDialogs, 0);
        Form.reset();
    }
}

TEST_F(SaverWindowTest, AnotherProgramInFrontEndsTheSaverOwnWindowsDoNot) {
    struct {
        const char* Mode;
        bool Other;
        int32_t Closes;
    } const Cases[] = {
        {"Full_Screen", true, 1},
        {"Full_Screen", false, 0}, // the password dialog, an error box
        {"Preview", true, 0},
    };
    for (const auto& Case : Cases) {
        RunMode = Case.Mode;
        System.OtherProgramInFront = Case.Other;
        Closes = 0;
        Create();
        Form->FormActivate(Form.get());
        Form->FormDeactivate(Form.get());
        EXPECT_EQ(Closes, Case.Closes) << Case.Mode << " " << Case.Other;
        Form.reset();
    }
}

// The system deactivates the saver before it names the window in front: it looks again.
TEST_F(SaverWindowTest, WindowInFrontIsLookedAtAgainAfterDeactivation) {
    Create();
    Form->FormActivate(Form.get());
    Form->FormDeactivate(Form.get());
    EXPECT_EQ(Closes, 0);
    ASSERT_TRUE(Form->FrontCheck()->Enabled());
    System.OtherProgramInFront = true;
    Form->FrontCheck()->Fire();
    EXPECT_EQ(Closes, 1);
    EXPECT_FALSE(Form->FrontCheck()->Enabled());
}

// A window that comes to the front later (after a secure-desktop switch, from a program
// slow to start) ends the saver too, as long as the saver is inactive.
TEST_F(SaverWindowTest, WindowInFrontIsLookedForWhileTheSaverIsInactive) {
    Create();
    Form->FormActivate(Form.get());
    Form->FormDeactivate(Form.get());
    for (int32_t Look = 0; Look < 10; ++Look) // one second at 100 ms
        Form->FrontCheck()->Fire();
    EXPECT_EQ(Closes, 0);
    EXPECT_TRUE(Form->FrontCheck()->Enabled());
    System.OtherProgramInFront = true;
    Form->FrontCheck()->Fire();
    EXPECT_EQ(Closes, 1);
    EXPECT_FALSE(Form->FrontCheck()->Enabled());
    Form.reset();

    // Active again: no more looks.
    System.OtherProgramInFront = false;
    Closes = 0;
    Create();
    Form->FormActivate(Form.get());
    Form->FormDeactivate(Form.get());
    Form->FormActivate(Form.get());
    EXPECT_FALSE(Form->FrontCheck()->Enabled());
}

TEST_F(SaverWindowTest, AnsweredRequestIsNotRepeated) {
    Create();
    Form->FormMouseDown(Form.get(), mbLeft, 0, 0, 0);
    Form->FormMouseUp(Form.get(), mbLeft, 0, 0, 0);
    EXPECT_EQ(Closes, 1);
    EXPECT_EQ(System.CursorCount, 1);
}

TEST_F(SaverWindowTest, PasswordPathOfThe9xFamily) {
    struct {
        const char* Name;
        uint32_t Version;
        std::optional<bool> InUse;
        TSaverSystem::TPasswordCheck Answer;
        int32_t Dialogs;
        int32_t Closes;
    } const Cases[] = {
        {"no password", Win9x, false, TSaverSystem::pcRefused, 0, 1},
        {"settings unreadable", Win9x, std::nullopt, TSaverSystem::pcRefused, 0, 1},
        {"verified", Win9x, true, TSaverSystem::pcVerified, 1, 1},
        {"refused", Win9x, true, TSaverSystem::pcRefused, 1, 0},
        {"no library", Win9x, true, TSaverSystem::pcNoLibrary, 1, 1},
        {"no entry point", Win9x, true, TSaverSystem::pcNoEntryPoint, 1, 1},
        {"Win32s refused", Win32s, true, TSaverSystem::pcRefused, 1, 0},
        {"NT ignores the password", Nt, true, TSaverSystem::pcRefused, 0, 1},
    };
    for (const auto& Case : Cases) {
        System.VersionWord = Case.Version;
        System.PasswordFlag = Case.InUse;
        System.PasswordAnswer = Case.Answer;
        System.PasswordDialogs = 0;
        System.RunningFlags.clear();
        Closes = 0;
        Create();
        Form->FormActivate(Form.get());
        for (int I = 0; I < 5; ++I)
            Form->FormMouseMove(Form.get(), 0, 0, 0);
        const int32_t Cursor = System.CursorCount;
        Form->FormMouseDown(Form.get(), mbLeft, 0, 0, 0);
        EXPECT_EQ(System.PasswordDialogs, Case.Dialogs) << Case.Name;
        EXPECT_EQ(Closes, Case.Closes) << Case.Name;
        if (Case.Closes == 0) {
            EXPECT_EQ(System.CursorCount, Cursor) << Case.Name << ": hidden again";
            EXPECT_EQ(Form->MouseMoves(), 0) << Case.Name;
        }
        const std::vector<bool> Flags =
            Case.Version != Nt ? std::vector<bool>{true, false} : std::vector<bool>{};
        EXPECT_EQ(System.RunningFlags, Flags) << Case.Name;
        Form.reset();
    }
}

TEST_F(SaverWindowTest, InputWhileThePasswordDialogIsOpenMakesNoSecondRequest) {
    System.VersionWord = Win9x;
    System.PasswordFlag = true;
    System.PasswordAnswer = TSaverSystem::pcRefused;
    Create();
    System.WhileDialogOpen = [this] {
        TMsg Msg;
        Msg.Kind = mkKeyDown;
        bool Handled = false;
        Form->AppMessage(Msg, Handled);
        Form->FormMouseDown(Form.get(), mbLeft, 0, 0, 0);
    };
    Form->FormMouseDown(Form.get(), mbLeft, 0, 0, 0);
    EXPECT_EQ(System.PasswordDialogs, 1);
    System.WhileDialogOpen = nullptr;
    Form->FormMouseDown(Form.get(), mbLeft, 0, 0, 0);
    EXPECT_EQ(System.PasswordDialogs, 2) << "after a refusal the next input asks again";
}

TEST_F(SaverWindowTest, AnErrorFromThePasswordServiceLeavesTheSaverAsItWas) {
    System.VersionWord = Win9x;
    System.PasswordFlag = true;
    System.WhileDialogOpen = [] { throw std::runtime_error("library failed"); };
    Create();
    Form->FormActivate(Form.get());
    const int32_t Cursor = System.CursorCount;
    EXPECT_THROW(Form->FormMouseDown(Form.get(), mbLeft, 0, 0, 0), std::runtime_error);
    EXPECT_EQ(Closes, 0);
    EXPECT_EQ(System.CursorCount, Cursor) << "hidden again";
    EXPECT_EQ(System.RunningFlags, (std::vector<bool>{true, false}));
    EXPECT_FALSE(Form->CloseRequestInProgress());
    System.WhileDialogOpen = nullptr;
    System.PasswordAnswer = TSaverSystem::pcVerified;
    Form->FormMouseDown(Form.get(), mbLeft, 0, 0, 0);
    EXPECT_EQ(Closes, 1) << "the next input asks again";
}

TEST_F(SaverWindowTest, SettingsAndPreviewModesCloseWithoutAPassword) {
    System.VersionWord = Win9x;
    System.PasswordFlag = true;
    for (const char* Mode : {"Configuration", "Preview"}) {
        RunMode = Mode;
        Closes = 0;
        Create();
        Form->FormMouseDown(Form.get(), mbLeft, 0, 0, 0);
        EXPECT_EQ(Closes, 1) << Mode;
        EXPECT_EQ(System.PasswordDialogs, 0) << Mode;
        Form.reset();
    }
}

TEST_F(SaverWindowTest, SystemCommandsThatWouldEndTheSaverAreDropped) {
    Create();
    struct {
        TMessageKind Kind;
        TSystemCommand Command;
        bool Dropped;
    } const Cases[] = {
        {mkSystemCommand, scScreenSave, true},
        {mkSystemCommand, scMonitorPower, true},
        {mkSystemCommand, scOther, false}, // closing, moving, or a variant of the two
        {mkHotKey, scOther, false},
        {mkOther, scOther, false},
    };
    for (const auto& Case : Cases) {
        TMsg Msg;
        Msg.Kind = Case.Kind;
        Msg.Command = Case.Command;
        bool Handled = false;
        Form->AppMessage(Msg, Handled);
        EXPECT_EQ(Handled, Case.Dropped) << int(Case.Kind) << " " << int(Case.Command);
    }
    EXPECT_EQ(Closes, 0);
}

TEST_F(SaverWindowTest, PreviewLeavesPrintScreenAndTheClipboardAlone) {
    RunMode = "Preview";
    Create();
    EXPECT_TRUE(System.HotKeys.empty());
    Form.reset();
    EXPECT_TRUE(System.HotKeys.empty());
}

TEST_F(SaverWindowTest, HotKeyHeldByAnotherProgramIsNotGivenBack) {
    System.HotKeyFree = false;
    Create();
    Form.reset();
    EXPECT_EQ(System.HotKeys, std::vector<int32_t>{PrintScreenHotKey}) << "asked, never released";
}

TEST_F(SaverWindowTest, PrintScreenHotKeyBelongsToTheWindowWhileItLives) {
    Create();
    EXPECT_EQ(System.HotKeys, std::vector<int32_t>{PrintScreenHotKey});
    Form->WMHotKey(7);
    EXPECT_EQ(Closes, 0);
    Form->WMHotKey(PrintScreenHotKey);
    EXPECT_EQ(Closes, 1);
}

// Changes whose notices still wait in the queue when the saver ends (its thread busy, or
// the key in the same moment) came before the end. Text copied and then covered by a picture
// of the saver, neither noticed yet: the text was never read, so the picture stays, and what
// the clipboard held at the start does not come back in its stead. Both noticed: the text.
TEST_F(SaverWindowTest, ChangesStillQueuedAtTheEndAreHeardFirst) {
    System.Desktop = {0, 0, 40, 20};
    const std::vector<TClipboardFormat> Start = {{cfText, test::ClipText("before the saver")}};
    const std::vector<TClipboardFormat> Copied = {{cfText, test::ClipText("copied meanwhile")}};
    const auto Put = [](const std::vector<TClipboardFormat>& Formats) {
        Clipboard().Open();
        Clipboard().Clear();
        for (const TClipboardFormat& F : Formats)
            Clipboard().SetData(F.Format, F.Data);
        Clipboard().Close();
#ifndef _WIN32
        // The system's notice, which waits until the saver's thread serves its messages.
        QueueMemoryClipboardNotices();
#endif
    };
    const struct {
        const char* Name;
        bool Heard;       // each notice handled, and its read done, before the next step
        bool PrintScreen; // ended by the Print Screen hot key, else by closing
    } Cases[] = {
        {"both queued, closed", false, false},
        {"both queued, Print Screen", false, true},
        {"both heard, closed", true, false},
        {"both heard, Print Screen", true, true},
    };
    for (const auto& Case : Cases) {
        SCOPED_TRACE(Case.Name);
        Put(Start);
        // What the row before left in the queue (our own restore's notice) is no one's now.
        Clipboard().TakeQueuedNotices();
        Create();
        Form->ClipboardStart()->OnTimer(Form->ClipboardStart());
        // The reads are waited for here: the end waits for them only a moment.
        TClipboardGuard& Guard = *Form->ClipboardGuard();
        const auto Step = [&](const std::vector<TClipboardFormat>& Formats) {
            Put(Formats);
            if (Case.Heard)
                test::HearQueuedNotices(Clipboard());
            return Guard.Settle(std::chrono::seconds(10));
        };
        ASSERT_TRUE(Guard.Settle(std::chrono::seconds(10)));
        ASSERT_TRUE(Step(Copied));
        ASSERT_TRUE(Step(test::Picture({40, 20})));
        if (Case.PrintScreen)
            Form->WMHotKey(PrintScreenHotKey);
        Form.reset();
        EXPECT_EQ(Clipboard().GetData(cfText),
                  Case.Heard ? std::optional(Copied[0].Data) : std::nullopt);
        EXPECT_EQ(Clipboard().HasFormat(cfDib), !Case.Heard);
    }
    Clipboard().Clear();
}

TEST_F(SaverWindowTest, ChangePasswordTakesTheParentFromTheArgument) {
    ChangePassword("1234");
    ChangePassword("");
    ChangePassword("abc");
    ASSERT_EQ(System.ChangePasswordParents.size(), 3u);
    EXPECT_EQ(System.ChangePasswordParents[0], reinterpret_cast<void*>(1234));
    EXPECT_EQ(System.ChangePasswordParents[1], nullptr);
    EXPECT_EQ(System.ChangePasswordParents[2], nullptr);
}

// The stored style, word for word; any other word is the classic style and the credit line
// says so, after a count's error when there is one too.
TEST_F(SaverWindowTest, StoredSnowStyle) {
    struct {
        const char* Style; // nullptr: nothing stored
        const char* Count;
        TSnowStyle Expected;
        std::string Caption;
    } const Cases[] = {
        {nullptr, nullptr, styleClassic, CreditLine},
        {"classic", nullptr, styleClassic, CreditLine},
        {"settling", nullptr, styleSettling, CreditLine},
        {"Settling", nullptr, styleClassic, std::string(CreditLine) + SnowStyleError},
        {"", nullptr, styleClassic, std::string(CreditLine) + SnowStyleError},
        {"snow", "abc", styleClassic, std::string(CreditLine) + SnowCountError + SnowStyleError},
    };
    for (const auto& Case : Cases) {
        ResetRegistry();
        if (Case.Style != nullptr)
            WriteSetting("Settings", SnowStyleIdent, Case.Style);
        if (Case.Count != nullptr)
            WriteSetting("Settings", SnowCountIdent, Case.Count);
        Create();
        Form->FormShow(Form.get());
        Form->FormActivate(Form.get());
        SCOPED_TRACE(Case.Style ? Case.Style : "(none)");
        EXPECT_EQ(Form->title1->Caption(), Case.Caption);
        Form.reset();
    }
}

// One read a run: what is stored after the storm started does not reach the scene.
TEST_F(SaverWindowTest, SettingsAreReadOnceARun) {
    WriteSetting("Settings", "scene", "default");
    Create();
    Form->FormShow(Form.get());
    WriteSetting("Settings", "scene", "custom");
    WriteSetting("Settings", "sceneimg", "/no/such.bmp");
    ActivateAndLoad();
    EXPECT_EQ(Form->title1->Caption(), CreditLine);
}

TEST(SnowCountTest, RangeOfTheStoredCount) {
    EXPECT_EQ(SnowCountSetting.ParseNumber("700"), 700);
    EXPECT_EQ(SnowCountSetting.ParseNumber("00012"), 12);
    EXPECT_FALSE(SnowCountSetting.ParseNumber("-5").has_value());
    EXPECT_FALSE(SnowCountSetting.ParseNumber("1e3").has_value());
}

} // namespace
} // namespace nivora
