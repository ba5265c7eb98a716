#include "sprites/SpriteSurface.h"

#include "platform/core/Exceptions.h"
#include "platform/graphics/MemoryBuffer.h"
#include "platform/system/System.h"
#include "platform/threads/MainThreadSupport.h"
#include "platform/threads/Synchronize.h"
#include "raster/ColorPalette.h"
#include "sprites/SpriteEngine.h"
#include "sprites/SpriteEngineError.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace nivora {
namespace {

using TLog = std::vector<std::string>;

// A square sprite that logs its moves and drawings and paints its top-left pixel.
class TBoxSprite : public TSprite {
public:
    TBoxSprite(TLog& Log, std::string Name, int32_t X, int32_t Y, int32_t Size = 10)
        : FLog(Log), FName(std::move(Name)), FSize(Size) {
        SetX(static_cast<float>(X));
        SetY(static_cast<float>(Y));
    }
    void GetBounds(TRect& R) override {
        ++BoundsCalls;
        R = Rect(Position().X, Position().Y, Position().X + FSize, Position().Y + FSize);
    }
    void Move() override {
        TSprite::Move();
        FLog.push_back("move " + FName);
    }
    void Render(TCanvas*, TDIBCanvas& Canvas) override {
        FLog.push_back("render " + FName);
        Canvas.PutPixel(Position().X - SpriteSurface()->OffsetX(),
                        Position().Y - SpriteSurface()->OffsetY(), 0x1234);
    }

    int BoundsCalls = 0;

private:
    TLog& FLog;
    std::string FName;
    int32_t FSize;
};

class SpriteSurfaceTest : public ::testing::Test {
protected:
    SpriteSurfaceTest() {
        Surface.SetBitDepth(bd16);
        Surface.SetBuffer(std::make_unique<TMemoryBuffer>());
    }

    TMemoryBuffer& Memory() { return static_cast<TMemoryBuffer&>(Surface.Buffer()); }

    TSprite* Add(TSpriteEngine& Engine, const std::string& Name, int32_t X, int32_t Y,
                 int32_t Size = 10) {
        return Engine.AddSprite(std::make_unique<TBoxSprite>(Log, Name, X, Y, Size));
    }

    TLog Log;
    TScoped<TSpriteSurface> Surface{nullptr};
};

TEST_F(SpriteSurfaceTest, NewSurfaceIs184By41WithA185By41VirtualArea) {
    EXPECT_EQ(Surface.Width(), 184);
    EXPECT_EQ(Surface.Height(), 41);
    EXPECT_EQ(Surface.VirtualWidth(), 185);
    EXPECT_EQ(Surface.VirtualHeight(), 41);
    EXPECT_FALSE(Surface.Active());
    EXPECT_FALSE(Surface.BufferReady());
}

TEST_F(SpriteSurfaceTest, WidthIsRoundedDownToAMultipleOf4) {
    struct Case {
        int32_t Asked, Got;
    };
    for (const Case& C : {Case{803, 800}, Case{800, 800}, Case{3, 0}, Case{0, 0}, Case{-6, -6}}) {
        Surface.SetBounds(0, 0, C.Asked, 50);
        EXPECT_EQ(Surface.Width(), C.Got) << C.Asked;
        EXPECT_EQ(Surface.VirtualWidth(), C.Got) << C.Asked;
        EXPECT_EQ(Surface.VirtualHeight(), 50);
    }
}

TEST_F(SpriteSurfaceTest, OffsetsNeedTheVirtualArea) {
    int Changes = 0;
    Surface.OnOffsetChange = [&](TObject* Sender) {
        EXPECT_EQ(Sender, &Surface);
        ++Changes;
    };
    Surface.SetOffsetX(30);
    Surface.SetVirtualWidth(1000);
    EXPECT_EQ(Surface.OffsetX(), 0);
    EXPECT_EQ(Surface.VirtualWidth(), 185);
    EXPECT_EQ(Changes, 0);

    Surface.SetUseVirtualSize(true);
    Surface.SetVirtualWidth(1000);
    Surface.SetOffsetX(30);
    Surface.SetOffsetY(-5); // not clamped
    EXPECT_EQ(Surface.VirtualWidth(), 1000);
    EXPECT_EQ(Surface.OffsetX(), 30);
    EXPECT_EQ(Surface.OffsetY(), -5);
    EXPECT_EQ(Changes, 2);

    Surface.SetUseVirtualSize(false);
    EXPECT_EQ(Surface.OffsetX(), 0);
    EXPECT_EQ(Surface.OffsetY(), 0);
    EXPECT_EQ(Surface.VirtualWidth(), 184);
    EXPECT_EQ(Changes, 2);
}

TEST_F(SpriteSurfaceTest, ScrollBarsFollowTheVirtualAreaAndDriveTheOffsets) {
    TScoped<TScrollBar> Horz(nullptr), Vert(nullptr);
    Surface.SetUseVirtualSize(true);
    Surface.SetScrollBarHorz(&Horz);
    Surface.SetScrollBarVert(&Vert);
    Surface.SetBounds(0, 0, 400, 300);
    Surface.SetVirtualWidth(1000);
    Surface.SetVirtualHeight(300);
    EXPECT_TRUE(Horz.Enabled());
    EXPECT_EQ(Horz.Max(), 600);
    EXPECT_FALSE(Vert.Enabled());
    EXPECT_EQ(Vert.Max(), 100); // untouched while disabled

    int Changes = 0;
    Surface.OnOffsetChange = [&](TObject*) { ++Changes; };
    Surface.SetOffsetX(120);
    EXPECT_EQ(Horz.Position(), 120);
    EXPECT_EQ(Changes, 1); // moving the bar did not feed back

    Horz.Scroll(scTrack, 250);
    EXPECT_EQ(Surface.OffsetX(), 250);
    EXPECT_EQ(Horz.Position(), 250);
}

TEST_F(SpriteSurfaceTest, FreedScrollBarIsForgotten) {
    auto Bar = std::make_unique<TScrollBar>(nullptr);
    Surface.SetScrollBarHorz(Bar.get());
    Bar.reset();
    EXPECT_EQ(Surface.ScrollBarHorz(), nullptr);
    Surface.SetBounds(0, 0, 100, 100); // would touch the bar
}

TEST_F(SpriteSurfaceTest, FrameRunsItsStepsInOrder) {
    TScoped<TSpriteEngine> First(nullptr), Second(nullptr);
    First.SetPriority(5);
    First.SetSpriteSurface(&Surface);
    Second.SetSpriteSurface(&Surface);
    Add(First, "a", 1, 1);
    Add(Second, "b", 2, 2);
    Second.OnCollision = [](TObject*, TSprite*, TSprite*) {};
    Surface.SetBounds(0, 0, 64, 32);
    Surface.BeforeRender = [&](TObject*) { Log.push_back("before render"); };
    Surface.BeforeSpriteRender = [&](TObject* Sender, TCanvas* Canvas, TDIBCanvas* Dib) {
        EXPECT_EQ(Sender, &Surface);
        EXPECT_EQ(Canvas, Surface.Buffer().Canvas());
        EXPECT_EQ(Dib, &Surface.DIBCanvas());
        Log.push_back("before sprites");
    };
    Surface.AfterSpriteRender = [&](TObject*, TCanvas*, TDIBCanvas*) {
        Log.push_back("after sprites");
    };
    Surface.AfterRender = [&](TObject*) {
        Log.push_back("after render, presented " + std::to_string(Memory().PresentCount()));
    };

    Surface.RenderFrame();
    EXPECT_EQ(Log, (TLog{"before render", "before sprites", "move a", "move b", "render a",
                         "render b", "after sprites", "after render, presented 1"}));
    EXPECT_EQ(Surface.DIBCanvas().Pixels(1, 1), 0x1234);
    EXPECT_EQ(Surface.FrameCount(), 1);
}

TEST_F(SpriteSurfaceTest, FirstFrameBuildsTwiceAroundBeforeRender) {
    Surface.SetBounds(0, 0, 64, 32);
    int BuildsAtBeforeRender = -1;
    Surface.BeforeRender = [&](TObject*) { BuildsAtBeforeRender = Memory().BuildCount(); };
    Surface.RenderFrame();
    EXPECT_EQ(BuildsAtBeforeRender, 1); // the empty 0 x 0 buffer
    EXPECT_EQ(Memory().BuildCount(), 2);
    EXPECT_EQ(Surface.DIBCanvas().Width(), 64);
    EXPECT_EQ(Surface.DIBCanvas().BitDepth(), bd16);
    Surface.RenderFrame();
    EXPECT_EQ(Memory().BuildCount(), 2); // same size: kept
}

TEST_F(SpriteSurfaceTest, BitDepthIsTakenOverOnlyWhenTheSizeChanges) {
    Surface.SetBounds(0, 0, 64, 32);
    Surface.RenderFrame();
    Surface.SetBitDepth(bd15);
    Surface.RenderFrame();
    EXPECT_EQ(Surface.DIBCanvas().BitDepth(), bd16);
    Surface.SetBounds(0, 0, 68, 32);
    Surface.RenderFrame();
    EXPECT_EQ(Surface.DIBCanvas().BitDepth(), bd15);
    EXPECT_EQ(Surface.DIBCanvas().Width(), 68);
}

TEST_F(SpriteSurfaceTest, AutoBlankFillsTheWholeBuffer) {
    Surface.SetBounds(0, 0, 8, 4);
    Surface.SetAutoBlank(true);
    Surface.SetAutoBlankColorIndex(0xFFDF);
    Surface.RenderFrame();
    for (int32_t Y = 0; Y < 4; ++Y)
        for (int32_t X = 0; X < 8; ++X)
            ASSERT_EQ(Surface.DIBCanvas().Pixels(X, Y), 0xFFDF);
}

TEST_F(SpriteSurfaceTest, BufferThatCannotBeMadeDrawsNothingAndRecovers) {
    TScoped<TSpriteEngine> Engine(nullptr);
    Engine.SetSpriteSurface(&Surface);
    Add(Engine, "a", 1, 1);
    Surface.SetBounds(0, 0, 64, 32);
    Surface.SetAutoBlank(true);
    Surface.SetShowPerformance(true);
    bool Painted = false;
    Surface.BeforeSpriteRender = [&](TObject*, TCanvas*, TDIBCanvas*) { Painted = true; };
    Memory().SetFailBuilds(true);
    Surface.RenderFrame();
    Surface.RenderFrame();
    EXPECT_FALSE(Painted);
    EXPECT_EQ(Log, (TLog{"move a", "move a"}));
    EXPECT_EQ(Memory().PresentCount(), 0);

    Memory().SetFailBuilds(false);
    Surface.RenderFrame();
    EXPECT_TRUE(Painted);
    EXPECT_EQ(Memory().PresentCount(), 1);
}

TEST_F(SpriteSurfaceTest, PerformanceFigureCountsFramesPerSecond) {
    uint32_t Now = 5000;
    Surface.SetClock([&] { return Now; });
    Surface.SetBounds(0, 0, 64, 32);
    Surface.SetShowPerformance(true);
    auto LastText = [&] {
        const auto& Calls = Memory().MemoryCanvas()->TextCalls();
        return Calls.empty() ? std::string("none") : Calls.back().Text;
    };

    Surface.RenderFrame();
    EXPECT_EQ(LastText(), "1");
    Now += 500;
    Surface.RenderFrame();
    Surface.RenderFrame();
    EXPECT_EQ(LastText(), "1");
    Now += 600; // past the second
    Surface.RenderFrame();
    EXPECT_EQ(LastText(), "3");
    EXPECT_EQ(Surface.FrameCount(), 0);

    TMemoryCanvas* Canvas = Memory().MemoryCanvas();
    ASSERT_NE(Canvas, nullptr);
    const TMemoryCanvas::TTextCall& Call = Canvas->TextCalls().back();
    EXPECT_EQ(Call.X, 4);
    EXPECT_EQ(Call.Y, 4);
    EXPECT_EQ(Call.Brush.Color, clBlack);
    EXPECT_EQ(Call.Brush.Style, bsSolid);
    EXPECT_EQ(Call.Font, Surface.Font());
}

TEST_F(SpriteSurfaceTest, PerformanceSwitchedOnLaterCountsFramesSinceTheStart) {
    uint32_t Now = 5000;
    Surface.SetClock([&] { return Now; });
    Surface.SetBounds(0, 0, 64, 32);
    for (int I = 0; I < 7; ++I)
        Surface.RenderFrame();
    Surface.SetShowPerformance(true);
    Surface.RenderFrame();
    EXPECT_EQ(Surface.FramesPerSecond(), 8);
}

TEST_F(SpriteSurfaceTest, MouseEventsCarryVirtualCoordinates) {
    Surface.SetUseVirtualSize(true);
    Surface.SetVirtualWidth(1000);
    Surface.SetVirtualHeight(1000);
    Surface.SetOffsetX(100);
    Surface.SetOffsetY(200);
    std::vector<std::string> Seen;
    Surface.OnMouseDown = [&](TObject*, TMouseButton B, TShiftState S, int32_t X, int32_t Y) {
        Seen.push_back("down " + std::to_string(B) + std::to_string(S) + " " + std::to_string(X) +
                       "," + std::to_string(Y));
    };
    Surface.OnMouseMove = [&](TObject*, TShiftState, int32_t X, int32_t Y) {
        Seen.push_back("move " + std::to_string(X) + "," + std::to_string(Y));
    };
    Surface.OnMouseUp = [&](TObject*, TMouseButton, TShiftState, int32_t X, int32_t Y) {
        Seen.push_back("up " + std::to_string(X) + "," + std::to_string(Y));
    };
    Surface.MouseDown(mbRight, 1, 5, 6);
    Surface.MouseMove(0, 7, 8);
    Surface.MouseUp(mbLeft, 0, 9, 10);
    EXPECT_EQ(Seen, (std::vector<std::string>{"down 11 105,206", "move 107,208", "up 109,210"}));
}

TEST_F(SpriteSurfaceTest, ClickFindsTheSpriteUnderneath) {
    TScoped<TSpriteEngine> Lower(nullptr), Upper(nullptr), Unclickable(nullptr);
    Lower.SetPriority(2);
    Unclickable.SetPriority(3);
    Unclickable.SetClickSprites(false);
    for (TSpriteEngine* E : {&Lower, &Upper, &Unclickable})
        E->SetSpriteSurface(&Surface);
    Surface.SetUseVirtualSize(true);
    Surface.SetVirtualWidth(500);
    Surface.SetOffsetX(50);

    Add(Unclickable, "u", 60, 0, 100);
    TSprite* Older = Add(Lower, "older", 60, 0);
    TSprite* Newer = Add(Lower, "newer", 60, 0);
    TSprite* Hidden = Add(Upper, "hidden", 65, 0);
    TSprite* Top = Add(Upper, "top", 65, 0);
    Surface.SetBounds(0, 0, 200, 100);
    Surface.RenderFrame(); // admits: Lower holds newer, older in drawing order
    Hidden->SetVisible(false);

    const int Before = static_cast<TBoxSprite*>(Newer)->BoundsCalls;
    Surface.MouseUp(mbLeft, 0, 12, 5); // no handler, no hit test
    EXPECT_EQ(static_cast<TBoxSprite*>(Newer)->BoundsCalls, Before);

    std::vector<TSprite*> Clicked;
    Surface.OnSpriteClick = [&](TObject* Sender, TSprite* S) {
        EXPECT_EQ(Sender, &Surface);
        Clicked.push_back(S);
    };
    Surface.MouseUp(mbLeft, 0, 12, 5);  // virtual (62, 5): Lower's only
    Surface.MouseUp(mbRight, 0, 20, 9); // (70, 9): Lower's right edge is outside
    Surface.MouseUp(mbLeft, 0, 17, 5);  // (67, 5): both, Lower is visited first
    Surface.MouseUp(mbLeft, 0, 100, 5); // (150, 5): only the unclickable engine's
    EXPECT_EQ(Clicked, (std::vector<TSprite*>{Newer, Top, Newer}));
    (void)Older;
}

TEST_F(SpriteSurfaceTest, EnginesOfEqualPriorityPutTheNewcomerFirst) {
    TScoped<TSpriteEngine> First(nullptr), Second(nullptr);
    First.SetSpriteSurface(&Surface);
    Second.SetSpriteSurface(&Surface);
    EXPECT_EQ(Surface.Engines(), (std::vector<TSpriteEngine*>{&Second, &First}));
}

TEST_F(SpriteSurfaceTest, ConvertBitmapGivesTheSurfacesFormat) {
    TBitmap Source;
    Source.SetPixelFormat(pf24bit);
    Source.SetSize(4, 2);
    Source.SetPixelRGB(1, 0, 0xFF0000);
    Source.SetPixelRGB(3, 1, 0xFFFFFF);
    struct Case {
        TBitDepth Depth;
        TPixelFormat Format;
        uint32_t Red, White;
    };
    for (const Case& C :
         {Case{bd16, pf16bit, 0xF800, 0xFFFF}, Case{bd15, pf15bit, 0x7C00, 0x7FFF}}) {
        Surface.SetBitDepth(C.Depth);
        auto Copy = Surface.ConvertBitmap(Source);
        ASSERT_EQ(Copy->PixelFormat(), C.Format);
        ASSERT_EQ(Copy->Width(), 4);
        ASSERT_EQ(Copy->Height(), 2);
        uint16_t Red, White;
        std::memcpy(&Red, Copy->ScanLine(0) + 2, 2);
        std::memcpy(&White, Copy->ScanLine(1) + 6, 2);
        EXPECT_EQ(Red, C.Red);
        EXPECT_EQ(White, C.White);
    }
    Surface.SetBitDepth(bd8);
    try {
        Surface.ConvertBitmap(Source);
        FAIL() << "no palette, no conversion";
    } catch (const Exception& E) {
        EXPECT_EQ(E.Message(), "ColorPalette property must be assigned");
    }
}

TEST_F(SpriteSurfaceTest, EightBitFrameWithoutAPaletteStopsAndDrawsNothing) {
    Surface.SetBitDepth(bd8);
    Surface.SetBounds(0, 0, 64, 32);
    Surface.SetAutoBlank(true);
    bool Ran = false;
    Surface.BeforeRender = [&](TObject*) { Ran = true; };
    Surface.SetActive(true);
    try {
        Surface.RenderFrame();
        FAIL() << "an 8-bit frame needs a palette";
    } catch (const EVantor& E) {
        EXPECT_EQ(E.Message(), "ColorPalette property must be assigned");
    }
    EXPECT_FALSE(Surface.Active());
    EXPECT_FALSE(Ran);
    EXPECT_EQ(Memory().BuildCount(), 0);
    EXPECT_EQ(Memory().PresentCount(), 0);
    EXPECT_EQ(Surface.FrameCount(), 0);
}

TEST_F(SpriteSurfaceTest, RemovedPaletteIsForgotten) {
    auto Palette = std::make_unique<TColorPalette>(nullptr);
    Surface.SetColorPalette(Palette.get());
    EXPECT_EQ(Surface.ColorPalette(), Palette.get());
    Palette.reset();
    EXPECT_EQ(Surface.ColorPalette(), nullptr);
    Surface.SetBitDepth(bd8);
    EXPECT_THROW(Surface.RenderFrame(), EVantor);
}

TEST_F(SpriteSurfaceTest, EightBitBlankStoresThePaletteIndex) {
    TScoped<TColorPalette> Palette(nullptr);
    Surface.SetColorPalette(&Palette);
    Surface.SetBitDepth(bd8);
    Surface.SetBounds(0, 0, 8, 4);
    Surface.SetAutoBlank(true);
    Surface.SetAutoBlankColorIndex(0x0105);
    Surface.RenderFrame();
    ASSERT_EQ(Surface.DIBCanvas().BitDepth(), bd8);
    const auto* Bytes = static_cast<const uint8_t*>(Surface.DIBCanvas().Bits());
    for (int32_t I = 0; I < 8 * 4; ++I)
        ASSERT_EQ(Bytes[I], 5) << I;

    // The buffer's colour table is the palette, and the palette is selected in every frame.
    ASSERT_TRUE(Memory().Colors().has_value());
    for (int I = 0; I < 256; ++I) {
        const uint32_t E = Palette.GetEntry(static_cast<uint8_t>(I));
        const TPaletteEntry& T = (*Memory().Colors())[static_cast<std::size_t>(I)];
        ASSERT_EQ(T, (TPaletteEntry{static_cast<uint8_t>(E), static_cast<uint8_t>(E >> 8),
                                    static_cast<uint8_t>(E >> 16), 0}))
            << I;
    }
    const std::size_t Selected = Memory().SelectedPalettes().size();
    EXPECT_GE(Selected, 2u); // after the build and in the frame
    Surface.RenderFrame();
    EXPECT_EQ(Memory().SelectedPalettes().size(), Selected + 1);
}

TEST_F(SpriteSurfaceTest, SixteenBitBufferHasNoColourTable) {
    TScoped<TColorPalette> Palette(nullptr);
    Surface.SetColorPalette(&Palette);
    Surface.SetBounds(0, 0, 8, 4);
    Surface.RenderFrame();
    EXPECT_FALSE(Memory().Colors().has_value());
    EXPECT_TRUE(Memory().SelectedPalettes().empty());
}

TEST_F(SpriteSurfaceTest, EightBitConvertBitmapTakesTheNearestPaletteEntries) {
    TScoped<TColorPalette> Palette(nullptr);
    TPaletteLines Lines(256, "0,0,0");
    Lines[20] = "250,10,10";
    Lines[30] = "10,10,250";
    Lines[40] = "255,255,255";
    Palette.SetPaletteEntries(Lines);
    Surface.SetColorPalette(&Palette);
    Surface.SetBitDepth(bd8);

    TBitmap Source;
    Source.SetPixelFormat(pf24bit);
    Source.SetSize(3, 1);
    Source.SetPixelRGB(0, 0, 0xFF0000);
    Source.SetPixelRGB(1, 0, 0x0000F0);
    Source.SetPixelRGB(2, 0, 0xF0F0F0);
    auto Copy = Surface.ConvertBitmap(Source);
    ASSERT_EQ(Copy->PixelFormat(), pf8bit);
    ASSERT_TRUE(Copy->HasPalette());
    EXPECT_EQ(Copy->Palette()[20], (TPaletteEntry{250, 10, 10, 0}));
    EXPECT_EQ(Copy->ScanLine(0)[0], 20);
    EXPECT_EQ(Copy->ScanLine(0)[1], 30);
    EXPECT_EQ(Copy->ScanLine(0)[2], 40);
}

// Every way a handler can run in the middle of a frame, each freeing the engine it belongs
// to or the other one. The freed engine must not be called again; the other goes on.
TEST_F(SpriteSurfaceTest, EngineFreedByAHandlerMidFrameIsNotCalledAgain) {
    enum THandler { hAdd, hRemove, hCollision, hYield };
    struct Case {
        THandler Handler;
        bool FreesItself;
        const char* Name;
    };
    const Case Cases[] = {
        {hAdd, true, "OnAddSprite frees its engine"},
        {hAdd, false, "OnAddSprite frees the next engine"},
        {hRemove, true, "OnRemoveSprite frees its engine"},
        {hRemove, false, "OnRemoveSprite frees the next engine"},
        {hCollision, true, "OnCollision frees its engine"},
        {hCollision, false, "OnCollision frees its partner"},
        {hYield, true, "a message under Yield frees the yielding engine"},
        {hYield, false, "a message under Yield frees the next engine"},
    };
    Surface.SetBounds(0, 0, 64, 32);
    for (const Case& C : Cases) {
        Log.clear();
        // First (higher Priority) is driven before Second.
        std::unique_ptr<TSpriteEngine> Engines[2] = {std::make_unique<TSpriteEngine>(nullptr),
                                                     std::make_unique<TSpriteEngine>(nullptr)};
        TSpriteEngine* const First = Engines[0].get();
        TSpriteEngine* const Second = Engines[1].get();
        First->SetPriority(2);
        First->SetSpriteSurface(&Surface);
        Second->SetSpriteSurface(&Surface);
        TSprite* F1 = Add(*First, "F1", 1, 1);
        Add(*First, "F2", 1, 1);
        Add(*Second, "S1", 1, 1);
        // The partner first, so that its sprites are being walked when it goes.
        First->AddCollisionEngine(Second);
        First->AddCollisionEngine(First);

        const size_t Victim = C.FreesItself ? 0 : 1;
        bool Armed = false;
        std::atomic<bool> Freed{false};
        auto FreeVictim = [&] {
            if (!Armed || Freed)
                return;
            Engines[Victim].reset();
            Log.push_back("freed");
            Freed = true;
        };
        First->OnAddSprite = [&, C](TObject*, TSprite*) {
            if (C.Handler == hAdd)
                FreeVictim();
        };
        First->OnRemoveSprite = [&, C](TObject*, TSprite*) {
            if (C.Handler == hRemove)
                FreeVictim();
        };
        First->OnCollision = [&, C](TObject*, TSprite*, TSprite*) {
            if (C.Handler == hCollision)
                FreeVictim();
        };
        First->SetYield(C.Handler == hYield);
        // Only the yielding engine processes messages between these two events.
        std::atomic<bool> InSpritePasses{false};
        Surface.BeforeSpriteRender = [&](TObject*, TCanvas*, TDIBCanvas*) {
            InSpritePasses = true;
        };
        Surface.AfterSpriteRender = [&](TObject*, TCanvas*, TDIBCanvas*) {
            InSpritePasses = false;
        };

        Surface.RenderFrame();
        ASSERT_FALSE(Freed) << C.Name;
        Add(*First, "F3", 1, 1);
        First->KillSprite(F1);
        Armed = true;
        if (C.Handler != hYield) {
            Surface.RenderFrame();
        } else {
            // The message is a hand-over request; it acts only when it arrives under Yield.
            threadtest::TWorker Sender([&] {
                while (!Freed)
                    Synchronize([&] {
                        if (InSpritePasses)
                            FreeVictim();
                    });
            });
            const auto End = std::chrono::steady_clock::now() + threadtest::Patience;
            while (!Freed && std::chrono::steady_clock::now() < End)
                Surface.RenderFrame();
        }
        ASSERT_TRUE(Freed) << C.Name;
        EXPECT_EQ(Engines[Victim], nullptr) << C.Name;
        EXPECT_EQ(Surface.Engines().size(), 1u) << C.Name;
        const std::string Gone = C.FreesItself ? "F" : "S1";
        const std::string Kept = C.FreesItself ? "S1" : "F2";
        Surface.RenderFrame();

        const auto At = std::find(Log.begin(), Log.end(), "freed");
        for (auto It = At; It != Log.end(); ++It)
            EXPECT_EQ(It->find(" " + Gone), std::string::npos) << C.Name << ": " << *It;
        EXPECT_NE(std::find(At, Log.end(), "move " + Kept), Log.end()) << C.Name;
        EXPECT_NE(std::find(At, Log.end(), "render " + Kept), Log.end()) << C.Name;
    }
}

} // namespace
} // namespace nivora
