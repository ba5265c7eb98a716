// The sprite surface on a real window under the real message loop: frames paced by the
// surface's thread, drawn into a DIB section and copied to the window.
#include "platform/controls/Application.h"
#include "platform/controls/Form.h"
#include "platform/controls/ScrollBar.h"
#include "platform/system/System.h"
#include "raster/ColorPalette.h"
#include "sprites/SpriteEngine.h"
#include "sprites/SpriteSurface.h"
#include "sprites/StormSpriteFactory.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <cstdlib>
#include <functional>
#include <stdexcept>

namespace nivora {
namespace {

// Runs the message loop until Done holds or the time is up.
bool PumpUntil(const std::function<bool()>& Done, DWORD TimeoutMs = 5000) {
    const DWORD Start = GetTickCount();
    while (!Done()) {
        if (GetTickCount() - Start > TimeoutMs)
            return false;
        ProcessMessages();
        Sleep(1);
    }
    return true;
}

void PumpFor(DWORD Ms) {
    PumpUntil([] { return false; }, Ms);
}

// Red, green and blue of a window pixel as the screen shows it.
COLORREF WindowPixel(TControl& Control, int X, int Y) {
    HWND Window = static_cast<HWND>(Control.Handle());
    HDC DC = GetDC(Window);
    const COLORREF C = GetPixel(DC, X, Y);
    ReleaseDC(Window, DC);
    return C;
}

bool NearWhite(COLORREF C) {
    return GetRValue(C) > 230 && GetGValue(C) > 230 && GetBValue(C) > 230;
}

class SurfaceWindowTest : public ::testing::Test {
protected:
    SurfaceWindowTest() {
        Form.SetBorderStyle(bsNone);
        Form.SetBounds(0, 0, 320, 240);
        Surface = new TSpriteSurface(&Form);
        Surface->SetParent(&Form);
        Surface->SetAlign(alClient);
        Surface->SetBitDepth(bd16);
        Surface->AfterRender = [this](TObject*) {
            ++Frames;
            if (OnFrame)
                OnFrame();
        };
        Form.SetVisible(true);
        PumpFor(50);
    }
    ~SurfaceWindowTest() override { Surface->SetActive(false); }

    TScoped<TForm> Form{nullptr};
    TSpriteSurface* Surface = nullptr; // owned by the form
    int Frames = 0;
    std::function<void()> OnFrame;
};

TEST_F(SurfaceWindowTest, InactiveSurfaceShowsAWhiteBoxWithABlackFrame) {
    Surface->Invalidate();
    Surface->Update();
    EXPECT_EQ(WindowPixel(*Surface, 0, 0), RGB(0, 0, 0));
    EXPECT_EQ(WindowPixel(*Surface, 318, 100), RGB(0, 0, 0)); // Rectangle(0, 0, W - 1, H - 1)
    EXPECT_EQ(WindowPixel(*Surface, 319, 100), RGB(255, 255, 255));
    EXPECT_EQ(WindowPixel(*Surface, 10, 10), RGB(255, 255, 255));
    EXPECT_EQ(Frames, 0);
}

TEST_F(SurfaceWindowTest, FramesRunWhileActiveAndStopAfterTheCurrentOne) {
    Surface->SetAnimationInterval(5);
    Surface->SetActive(true);
    ASSERT_TRUE(PumpUntil([&] { return Frames >= 5; }));

    // A frame's handler turns the surface off: no frame follows it.
    OnFrame = [&] { Surface->SetActive(false); };
    ASSERT_TRUE(PumpUntil([&] { return !Surface->Active(); }));
    const int Stopped = Frames;
    PumpFor(200);
    EXPECT_EQ(Frames, Stopped);

    OnFrame = nullptr;
    Surface->SetActive(true);
    EXPECT_TRUE(PumpUntil([&] { return Frames >= Stopped + 3; }));
}

TEST_F(SurfaceWindowTest, SnowIsDrawnIntoTheWindow) {
    Surface->SetAutoBlank(true);
    TScoped<TSpriteEngine> Engine(&Form);
    Engine.SetSpriteSurface(Surface);
    TScoped<TStormSpriteFactory> Storm(&Form);
    Storm.SetParticles(3000);
    Storm.SetStormWidth(320);
    Storm.SetStormHeight(240);
    Storm.SetColorIndexSnow(65503);
    Engine.AddSprite(Storm.CreateSprite());
    Surface->SetActive(true);
    ASSERT_TRUE(PumpUntil([&] { return Frames >= 3; }));
    Surface->SetActive(false);
    PumpFor(50);

    int White = 0, Black = 0;
    for (int Y = 0; Y < 240; Y += 2)
        for (int X = 0; X < 320; X += 2) {
            const COLORREF C = WindowPixel(*Surface, X, Y);
            White += NearWhite(C);
            Black += C == RGB(0, 0, 0);
        }
    EXPECT_GT(White, 50);
    EXPECT_GT(Black, 10000);
}

TEST_F(SurfaceWindowTest, FramesGoOnBehindAModalMessageBox) {
    Surface->SetActive(true);
    ASSERT_TRUE(PumpUntil([&] { return Frames >= 1; }));
    int FramesInBox = 0;
    bool InBox = false;
    OnFrame = [&] {
        if (InBox && ++FramesInBox == 5)
            PostMessageA(FindWindowA(nullptr, "Frames go on"), WM_COMMAND, IDOK, 0);
    };
    // Opened from outside a frame, as a handler of the form would.
    HWND Window = static_cast<HWND>(Form.Handle());
    InBox = true;
    SetTimer(Window, 1, 10000, nullptr); // keeps the test bounded if the box never closes
    MessageBoxA(Window, "snow behind a dialog", "Frames go on", MB_OK);
    KillTimer(Window, 1);
    InBox = false;
    EXPECT_GE(FramesInBox, 5);
}

TEST_F(SurfaceWindowTest, FrameThatRaisesEndsTheThreadButNotTheProcess) {
    Surface->BeforeRender = [&](TObject*) {
        if (Frames == 2)
            throw std::runtime_error("frame failed");
    };
    Surface->SetActive(true);
    ASSERT_TRUE(PumpUntil([&] { return Frames >= 2; }));
    PumpFor(200);
    EXPECT_EQ(Frames, 2);

    Surface->SetActive(false);
    Surface->SetActive(true);
    PumpFor(200);
    EXPECT_EQ(Frames, 2);
}

TEST_F(SurfaceWindowTest, DestroyingAnActiveSurfaceEndsItsThread) {
    auto* Second = new TSpriteSurface(&Form);
    Second->SetParent(&Form);
    Second->SetBounds(0, 0, 64, 64);
    Second->SetBitDepth(bd16); // an 8-bit frame would need a palette
    int SecondFrames = 0;
    Second->AfterRender = [&](TObject*) { ++SecondFrames; };
    Second->SetActive(true);
    ASSERT_TRUE(PumpUntil([&] { return SecondFrames >= 3; }));
    delete Second; // joins its thread; nothing of it runs afterwards
    const int After = SecondFrames;
    PumpFor(100);
    EXPECT_EQ(SecondFrames, After);
}

TEST_F(SurfaceWindowTest, BufferIsRebuiltOnASizeChangeOnly) {
    OnFrame = [&] {
        if (Frames == 1)
            Surface->DIBCanvas().SetPixels(3, 3, 0xFFFF); // survives while the buffer does
    };
    Surface->SetActive(true);
    ASSERT_TRUE(PumpUntil([&] { return Frames >= 4; }));
    Surface->SetActive(false);
    EXPECT_EQ(Surface->DIBCanvas().Pixels(3, 3), 0xFFFF);

    OnFrame = nullptr;
    Form.SetBounds(0, 0, 400, 240);
    const int Before = Frames;
    Surface->SetActive(true);
    ASSERT_TRUE(PumpUntil([&] { return Frames >= Before + 1; }));
    Surface->SetActive(false);
    EXPECT_EQ(Surface->DIBCanvas().Width(), 400);
    EXPECT_EQ(Surface->DIBCanvas().Pixels(3, 3), 0);
}

TEST_F(SurfaceWindowTest, VirtualAreaFollowsItsScrollBars) {
    auto* Horz = new TScrollBar(&Form);
    auto* Vert = new TScrollBar(&Form);
    Vert->SetKind(sbVertical);
    Horz->SetParent(&Form);
    Vert->SetParent(&Form);
    Horz->SetAlign(alBottom);
    Vert->SetAlign(alRight);
    Surface->SetUseVirtualSize(true);
    Surface->SetScrollBarHorz(Horz);
    Surface->SetScrollBarVert(Vert);
    Surface->SetVirtualWidth(1000);
    Surface->SetVirtualHeight(900);
    PumpFor(50);
    EXPECT_TRUE(Horz->Enabled());
    EXPECT_EQ(Horz->Max(), 1000 - Surface->Width());

    HWND FormWindow = static_cast<HWND>(Form.Handle());
    SendMessageA(FormWindow, WM_HSCROLL, MAKEWPARAM(SB_THUMBTRACK, 120),
                 reinterpret_cast<LPARAM>(Horz->Handle()));
    SendMessageA(FormWindow, WM_VSCROLL, MAKEWPARAM(SB_THUMBTRACK, 70),
                 reinterpret_cast<LPARAM>(Vert->Handle()));
    EXPECT_EQ(Surface->OffsetX(), 120);
    EXPECT_EQ(Surface->OffsetY(), 70);
}

TEST_F(SurfaceWindowTest, EightBitFrameShowsThePaletteColour) {
    TScoped<TColorPalette> Palette(nullptr);
    TPaletteLines Lines(256, "0,0,0");
    Lines[5] = "200,40,120";
    Palette.SetPaletteEntries(Lines);
    ASSERT_NE(Palette.PaletteHandle(), 0u);
    Surface->SetColorPalette(&Palette);
    Surface->SetBitDepth(bd8);
    Surface->SetAutoBlank(true);
    Surface->SetAutoBlankColorIndex(5);
    Surface->SetActive(true);
    ASSERT_TRUE(PumpUntil([&] { return Frames >= 1; }));
    Surface->SetActive(false);
    PumpFor(50);

    EXPECT_EQ(Surface->DIBCanvas().BitDepth(), bd8);
    const COLORREF C = WindowPixel(*Surface, 40, 30);
    EXPECT_LE(std::abs(GetRValue(C) - 200), 8) << GetRValue(C);
    EXPECT_LE(std::abs(GetGValue(C) - 40), 8) << GetGValue(C);
    EXPECT_LE(std::abs(GetBValue(C) - 120), 8) << GetBValue(C);
    Surface->SetColorPalette(nullptr);
}

} // namespace
} // namespace nivora
