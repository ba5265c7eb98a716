// The snow on a real window with each frame copying only what changed: after any number of
// frames, after another window covered part of it and after the stopped surface painted its
// box, the window shows exactly the frame, as the system shows a 16-bit picture copied whole.
#include "platform/controls/Form.h"
#include "platform/system/ScreenPresence.h"
#include "sprites/SceneBackdrop.h"
#include "sprites/SpriteEngine.h"
#include "sprites/SpriteSurface.h"
#include "sprites/StormSpriteFactory.h"

#include <gtest/gtest.h>

// After the engine's header: the system's own headers name a macro Yield.
#include "platform/win32/WindowTestSupport.h"
#include "platform/win32/graphics/DibHeader.h"

#include <cstring>
#include <memory>
#include <vector>

namespace nivora {
namespace {

// Every frame reaches the window: the last one run is the one it shows.
class TEveryFrame : public IScreenPresence {
public:
    bool Seen() override { return true; }
    int32_t RefreshRate() override { return 0; }
};

// A 32-bit top-down section of its own, for reading pixels back.
struct TSection32 {
    TSection32(int32_t Width, int32_t Height) {
        TDibHeader Info;
        MakeDibHeader(Info, pf32bit, Width, -Height, nullptr);
        DC = CreateCompatibleDC(nullptr);
        Bitmap = CreateDIBSection(DC, AsBitmapInfo(Info), DIB_RGB_COLORS, &Bits, nullptr, 0);
        Old = SelectObject(DC, Bitmap);
        Count = static_cast<std::size_t>(Width) * static_cast<std::size_t>(Height);
    }
    ~TSection32() {
        SelectObject(DC, Old);
        DeleteObject(Bitmap);
        DeleteDC(DC);
    }
    std::vector<uint32_t> Pixels() const {
        GdiFlush();
        const auto* P = static_cast<const uint32_t*>(Bits);
        std::vector<uint32_t> Result(P, P + Count);
        for (uint32_t& V : Result)
            V &= 0xFFFFFFu;
        return Result;
    }
    HDC DC = nullptr;
    HBITMAP Bitmap = nullptr;
    HGDIOBJ Old = nullptr;
    void* Bits = nullptr;
    std::size_t Count = 0;
};

// The window's client pixels.
std::vector<uint32_t> WindowPixels(TControl& Control, int32_t Width, int32_t Height) {
    TSection32 Shot(Width, Height);
    HWND Window = static_cast<HWND>(Control.Handle());
    HDC DC = GetDC(Window);
    BitBlt(Shot.DC, 0, 0, Width, Height, DC, 0, 0, SRCCOPY);
    ReleaseDC(Window, DC);
    return Shot.Pixels();
}

// The 16-bit frame as the system widens it.
std::vector<uint32_t> ShownFrame(const TDIBCanvas& Frame) {
    const int32_t Width = Frame.Width(), Height = Frame.Height();
    TDibHeader Info;
    MakeDibHeader(Info, pf16bit, Width, -Height, nullptr);
    TSection32 Shown(Width, Height);
    SetDIBitsToDevice(Shown.DC, 0, 0, static_cast<DWORD>(Width), static_cast<DWORD>(Height), 0, 0,
                      0, static_cast<UINT>(Height), Frame.Bits(), AsBitmapInfo(Info),
                      DIB_RGB_COLORS);
    return Shown.Pixels();
}

// Rows of stripes that move along, so no two neighbours are alike.
std::unique_ptr<TBitmap> Scene() {
    auto B = std::make_unique<TBitmap>();
    B->SetPixelFormat(pf16bit);
    B->SetSize(128, 90);
    std::vector<uint16_t> Row(128);
    for (int32_t Y = 0; Y < B->Height(); ++Y) {
        uint16_t V = static_cast<uint16_t>(Y * 2081);
        for (uint16_t& P : Row)
            P = V += 37;
        std::memcpy(B->ScanLine(Y), Row.data(), Row.size() * 2);
    }
    return B;
}

class SurfaceDamageWindowTest : public ::testing::Test {
protected:
    // Few enough flakes over enough pixels that a copy goes in parts, not whole.
    static constexpr int32_t Width = 640, Height = 480, Flakes = 150;

    SurfaceDamageWindowTest() {
        Form.SetBorderStyle(bsNone);
        Form.SetBounds(0, 0, Width, Height);
        Surface = new TSpriteSurface(&Form);
        Surface->SetParent(&Form);
        Surface->SetAlign(alClient);
        Surface->SetBitDepth(bd16);
        Surface->SetAnimationInterval(5);
        Surface->SetDamageTracking(true);
        Surface->SetPresence(std::make_unique<TEveryFrame>());
        Surface->BeforeSpriteRender = [this](TObject*, TCanvas* Canvas, TDIBCanvas* Dib) {
            Backdrop.Draw(*Canvas, *Dib, *Picture, &Surface->Damage());
        };
        Surface->AfterRender = [this](TObject*) {
            if (++Frames == StopAt)
                Surface->SetActive(false);
        };
        Engine.SetSpriteSurface(Surface);
        Storm.SetParticles(Flakes);
        Storm.SetStormWidth(Width);
        Storm.SetStormHeight(Height);
        Storm.SetColorIndexSnow(65503);
        Engine.AddSprite(Storm.CreateSprite());
        Form.SetVisible(true);
        test::PumpUntil([] { return false; }, 50);
    }
    ~SurfaceDamageWindowTest() override { Surface->SetActive(false); }

    // Runs frames until Count more have run, and stops after that one.
    void RunFrames(int Count) {
        StopAt = Frames + Count;
        Surface->SetActive(true);
        ASSERT_TRUE(test::PumpUntil([&] { return Frames >= StopAt; }, 10000));
        ASSERT_FALSE(Surface->Active());
    }

    void ExpectTheWindowShowsTheFrame() {
        const std::vector<uint32_t> Expected = ShownFrame(Surface->DIBCanvas());
        const std::vector<uint32_t> Shown = WindowPixels(*Surface, Width, Height);
        ASSERT_EQ(Shown.size(), Expected.size());
        int32_t Wrong = 0, First = -1;
        for (std::size_t I = 0; I < Shown.size(); ++I)
            if (Shown[I] != Expected[I]) {
                if (Wrong++ == 0)
                    First = static_cast<int32_t>(I);
            }
        EXPECT_EQ(Wrong, 0) << "first at " << First % Width << ", " << First / Width;
    }

    TScoped<TForm> Form{nullptr};
    TSpriteSurface* Surface = nullptr; // owned by the form
    TScoped<TSpriteEngine> Engine{nullptr};
    TScoped<TStormSpriteFactory> Storm{nullptr};
    std::unique_ptr<TBitmap> Picture = Scene();
    TSceneBackdrop Backdrop;
    int Frames = 0;
    int StopAt = 0;
};

TEST_F(SurfaceDamageWindowTest, TheWindowShowsTheFrameAfterManyPartialCopies) {
    for (int Round = 0; Round < 3; ++Round) {
        SCOPED_TRACE(Round);
        RunFrames(40);
        ExpectTheWindowShowsTheFrame();
    }
}

TEST_F(SurfaceDamageWindowTest, TheWindowShowsTheFrameAfterAnotherWindowCoveredIt) {
    RunFrames(5);
    // Another window over the left half for a few frames.
    HWND Cover = CreateWindowExA(WS_EX_TOPMOST, "STATIC", "", WS_POPUP | WS_VISIBLE, 0, 0,
                                 Width / 2, Height, nullptr, nullptr, nullptr, nullptr);
    ASSERT_NE(Cover, nullptr);
    RunFrames(10);
    DestroyWindow(Cover);
    RunFrames(10);
    ExpectTheWindowShowsTheFrame();
}

// Stopped, the surface paints a box over its window; started again, the frame goes whole.
TEST_F(SurfaceDamageWindowTest, TheWindowShowsTheFrameAfterTheStoppedSurfacePainted) {
    RunFrames(5);
    Surface->Invalidate();
    Surface->Update();
    RunFrames(3);
    ExpectTheWindowShowsTheFrame();
}

} // namespace
} // namespace nivora
