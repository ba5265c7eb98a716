// The preview painter with its host window in this process: Wine shows no painting into a
// window of another process, so what the user sees is read back here.
#include "platform/controls/PreviewWindow.h"
#include "shell/Pictures.h"

// After our headers: <windows.h> defines Yield, a name of the sprite engine's.
#include "platform/win32/WindowTestSupport.h"

#include <gtest/gtest.h>

#include <functional>
#include <utility>
#include <vector>

namespace nivora {
namespace {

using test::WindowPixel;

constexpr int HostWidth = 152;
constexpr int HostHeight = 112;
constexpr COLORREF Magenta = RGB(255, 0, 255);

LRESULT CALLBACK HostProc(HWND Window, UINT Msg, WPARAM WParam, LPARAM LParam) {
    return DefWindowProcA(Window, Msg, WParam, LParam);
}

// What the display settings hand the saver: a magenta window that clips its children.
HWND MakeHost(bool Visible) {
    static const ATOM Class = [] {
        WNDCLASSA C{};
        C.lpfnWndProc = HostProc;
        C.hInstance = GetModuleHandleA(nullptr);
        C.hbrBackground = CreateSolidBrush(Magenta);
        C.lpszClassName = "NivoraTestPreviewHost";
        return RegisterClassA(&C);
    }();
    HWND Host = CreateWindowExA(
        0, MAKEINTATOM(Class), "host", WS_POPUP | WS_CLIPCHILDREN | (Visible ? WS_VISIBLE : 0), 200,
        200, HostWidth, HostHeight, nullptr, nullptr, GetModuleHandleA(nullptr), nullptr);
    if (Visible)
        UpdateWindow(Host);
    return Host;
}

HWND PreviewChild(HWND Host) {
    return FindWindowExA(Host, nullptr, "NivoraPreview", nullptr);
}

// Runs Steps one after the other on a timer while RunPreview has the thread; a last step
// destroys the host, so that a preview that misses its end still returns. That one comes two
// seconds after the others: a busy machine may take longer than a tick to see an end.
class TTimedSteps {
public:
    explicit TTimedSteps(std::vector<std::function<void()>> Steps) : FSteps(std::move(Steps)) {
        Current = this;
        FTimer = SetTimer(nullptr, 0, TickMs, Tick);
    }
    ~TTimedSteps() {
        KillTimer(nullptr, FTimer);
        Current = nullptr;
    }
    TTimedSteps(const TTimedSteps&) = delete;
    TTimedSteps& operator=(const TTimedSteps&) = delete;

    bool AllRan() const { return FNext >= FSteps.size(); }
    std::function<void()> Fallback;

private:
    static void CALLBACK Tick(HWND, UINT, UINT_PTR, DWORD) {
        TTimedSteps& Self = *Current;
        if (Self.FNext < Self.FSteps.size())
            Self.FSteps[Self.FNext++]();
        else if (Self.Fallback && ++Self.FWaited * TickMs >= FallbackMs)
            std::exchange(Self.Fallback, nullptr)();
    }

    static constexpr UINT TickMs = 150;
    static constexpr UINT FallbackMs = 2000;
    static inline TTimedSteps* Current = nullptr;
    std::vector<std::function<void()>> FSteps;
    std::size_t FNext = 0;
    UINT FWaited = 0;
    UINT_PTR FTimer = 0;
};

COLORREF AsColorRef(uint32_t RGB) {
    return RGB((RGB >> 16) & 0xFF, (RGB >> 8) & 0xFF, RGB & 0xFF);
}

// The host is wider than the banner is tall: below it the preview is black, whatever the host
// showed there before.
TEST(PreviewWindowTest, TheBannerShowsUnscaledInTheHostUntilThePreviewEnds) {
    TBitmap Banner;
    LoadBanner(Banner);
    ASSERT_EQ(Banner.Width(), 247);
    ASSERT_EQ(Banner.Height(), 86);
    ASSERT_EQ(Banner.PixelFormat(), pf8bit);

    struct {
        const char* Ending;
        std::function<void(HWND Host, HWND Child)> End;
    } const Cases[] = {
        {"host hidden", [](HWND Host, HWND) { ShowWindow(Host, SW_HIDE); }},
        {"host destroyed", [](HWND Host, HWND) { DestroyWindow(Host); }},
        {"preview window destroyed", [](HWND, HWND Child) { DestroyWindow(Child); }},
    };
    for (const auto& Case : Cases) {
        SCOPED_TRACE(Case.Ending);
        HWND Host = MakeHost(true);
        HWND Child = nullptr;
        RECT Bounds{};
        int Wrong = 0;
        TTimedSteps Steps({[&] {
                               Child = PreviewChild(Host);
                               if (Child == nullptr)
                                   return;
                               GetWindowRect(Child, &Bounds);
                               MapWindowPoints(HWND_DESKTOP, Host,
                                               reinterpret_cast<POINT*>(&Bounds), 2);
                               for (int Y = 0; Y < HostHeight; Y += 3)
                                   for (int X = 0; X < HostWidth; X += 3)
                                       if (WindowPixel(Child, X, Y) !=
                                           (Y < Banner.Height() ? AsColorRef(Banner.PixelRGB(X, Y))
                                                                : RGB(0, 0, 0)))
                                           ++Wrong;
                           },
                           [&] { Case.End(Host, Child); }});
        bool Forced = false;
        Steps.Fallback = [&] {
            Forced = true;
            DestroyWindow(Host);
        };
        RunPreview(Host, Banner);

        EXPECT_TRUE(Steps.AllRan());
        EXPECT_FALSE(Forced) << "the preview missed its end";
        ASSERT_NE(Child, nullptr) << "no preview window in the host";
        EXPECT_EQ(Bounds.left, 0);
        EXPECT_EQ(Bounds.top, 0);
        EXPECT_EQ(Bounds.right, HostWidth);
        EXPECT_EQ(Bounds.bottom, HostHeight);
        EXPECT_EQ(Wrong, 0)
            << "pixels of the banner's visible part, or black below it, that differ";
        EXPECT_FALSE(IsWindow(Child)) << "the preview window outlives the preview";
        if (IsWindow(Host))
            DestroyWindow(Host);
    }
}

TEST(PreviewWindowTest, ThePreviewWindowFollowsTheHostsSize) {
    TBitmap Banner;
    LoadBanner(Banner);
    HWND Host = MakeHost(true);
    RECT Before{};
    RECT After{};
    TTimedSteps Steps(
        {[&] { GetClientRect(PreviewChild(Host), &Before); },
         [&] { SetWindowPos(Host, nullptr, 0, 0, 80, 60, SWP_NOMOVE | SWP_NOZORDER); },
         [&] { GetClientRect(PreviewChild(Host), &After); }, [&] { ShowWindow(Host, SW_HIDE); }});
    Steps.Fallback = [&] { DestroyWindow(Host); };
    RunPreview(Host, Banner);
    EXPECT_EQ(Before.right, HostWidth);
    EXPECT_EQ(Before.bottom, HostHeight);
    EXPECT_EQ(After.right, 80);
    EXPECT_EQ(After.bottom, 60);
    DestroyWindow(Host);
}

// The display settings may hide their window and then stop serving messages (closing, or
// hung): the preview ends without waiting on them.
TEST(PreviewWindowTest, AHostThatHidesAndStopsAnsweringIsNotWaitedFor) {
    TBitmap Banner;
    LoadBanner(Banner);
    struct THostThread {
        HWND Host = nullptr;
        HANDLE Made = CreateEventA(nullptr, TRUE, FALSE, nullptr);
        HANDLE Resume = CreateEventA(nullptr, TRUE, FALSE, nullptr);
        bool ResumedByTest = false;
    } State;
    HANDLE Thread = CreateThread(
        nullptr, 0,
        [](LPVOID Param) -> DWORD {
            auto& S = *static_cast<THostThread*>(Param);
            S.Host = MakeHost(true);
            SetEvent(S.Made);
            // Serves messages until the preview is in, then hides and stops answering.
            for (int I = 0; I < 1000 && PreviewChild(S.Host) == nullptr; ++I) {
                MSG Msg;
                while (PeekMessageA(&Msg, nullptr, 0, 0, PM_REMOVE))
                    DispatchMessageA(&Msg);
                Sleep(10);
            }
            ShowWindow(S.Host, SW_HIDE);
            S.ResumedByTest = WaitForSingleObject(S.Resume, 30000) == WAIT_OBJECT_0;
            DestroyWindow(S.Host);
            return 0;
        },
        &State, 0, nullptr);
    ASSERT_EQ(WaitForSingleObject(State.Made, 10000), WAIT_OBJECT_0);
    RunPreview(State.Host, Banner);
    SetEvent(State.Resume);
    WaitForSingleObject(Thread, INFINITE);
    EXPECT_TRUE(State.ResumedByTest) << "the preview ended only when the host answered again";
    CloseHandle(Thread);
    CloseHandle(State.Made);
    CloseHandle(State.Resume);
}

TEST(PreviewWindowTest, AHostNeverShownOrNoWindowAtAllEndsThePreview) {
    TBitmap Banner;
    LoadBanner(Banner);
    HWND Host = MakeHost(false);
    bool ChildWhileHidden = false;
    TTimedSteps Steps(
        {[&] { ChildWhileHidden = PreviewChild(Host) != nullptr; }, [&] { DestroyWindow(Host); }});
    RunPreview(Host, Banner);
    EXPECT_TRUE(Steps.AllRan()) << "it waits while the host is hidden";
    EXPECT_FALSE(ChildWhileHidden) << "nothing is painted before the host shows";

    // Returns at once: a fallback would never come.
    RunPreview(nullptr, Banner);
    RunPreview(Host, Banner);
}

} // namespace
} // namespace nivora
