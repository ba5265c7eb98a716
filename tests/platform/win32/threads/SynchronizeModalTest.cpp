#include "platform/threads/Synchronize.h"

#include "platform/core/Exceptions.h"
#include "platform/threads/MainThreadSupport.h"
#include "sprites/SpriteSurface.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <atomic>
#include <string>

namespace nivora {
namespace {

using namespace threadtest;

constexpr char BoxTitle[] = "Nivora hand-over test";
// Only a fault lets a box stay up this long.
constexpr UINT BoxLimitMs = 15000;

HWND FindBox() {
    return FindWindowA("#32770", BoxTitle);
}

void CloseBox(int Result) {
    if (HWND Box = FindBox())
        PostMessageA(Box, WM_COMMAND, MAKEWPARAM(Result, BN_CLICKED), 0);
}

void CALLBACK GiveUpOnTheBox(HWND, UINT, UINT_PTR, DWORD) {
    CloseBox(IDCANCEL);
}

// Shows a modal message box that GiveUpOnTheBox cancels if nothing else closes it first.
int RunBox() {
    const UINT_PTR Timer = SetTimer(nullptr, 0, BoxLimitMs, GiveUpOnTheBox);
    const int Result = MessageBoxA(nullptr, "waiting", BoxTitle, MB_OKCANCEL);
    KillTimer(nullptr, Timer);
    return Result;
}

class SynchronizeModalTest : public ::testing::Test {
protected:
    SynchronizeModalTest() { InitMainThread(); }

    const DWORD MainThread = GetCurrentThreadId();
};

TEST_F(SynchronizeModalTest, WorkersRequestRunsInsideAMessageBoxsLoop) {
    bool RanOnMain = false;
    bool BoxWasUp = false;
    int Result = 0;
    {
        TWorker Worker([&] {
            // Ask only once the main thread is inside the box.
            const DWORD End = GetTickCount() + BoxLimitMs;
            while (FindBox() == nullptr && GetTickCount() < End)
                Sleep(10);
            Synchronize([&] {
                RanOnMain = GetCurrentThreadId() == MainThread;
                BoxWasUp = FindBox() != nullptr;
                CloseBox(IDOK);
            });
        });
        Result = RunBox();
    }
    EXPECT_EQ(Result, IDOK) << "the box ran out of time: the request never ran inside it";
    EXPECT_TRUE(RanOnMain);
    EXPECT_TRUE(BoxWasUp);
}

TEST_F(SynchronizeModalTest, PlainMessageLoopServesRequestsAndHandsBackExceptions) {
    std::string Caught;
    WPARAM QuitCode = 99;
    {
        TWorker Worker([&] {
            try {
                Synchronize([] { throw Exception("raised on the main thread"); });
            } catch (const Exception& E) {
                Caught = E.Message();
            }
            Synchronize([] { PostQuitMessage(0); });
        });
        const UINT_PTR Timer = SetTimer(nullptr, 0, BoxLimitMs,
                                        [](HWND, UINT, UINT_PTR, DWORD) { PostQuitMessage(1); });
        MSG Msg;
        while (GetMessageA(&Msg, nullptr, 0, 0) > 0) {
            TranslateMessage(&Msg);
            DispatchMessageA(&Msg);
        }
        QuitCode = Msg.wParam;
        KillTimer(nullptr, Timer);
    }
    EXPECT_EQ(QuitCode, 0u) << "the loop ran out of time";
    EXPECT_EQ(Caught, "raised on the main thread");
}

TEST_F(SynchronizeModalTest, FramesGoOnBehindAMessageBox) {
    int FramesBehindBox = 0;
    bool InBox = false;
    TScoped<TSpriteSurface> Surface(nullptr);
    Surface.SetBitDepth(bd16);
    Surface.SetBounds(0, 0, 8, 4);
    Surface.SetAnimationInterval(1);
    Surface.AfterRender = [&](TObject*) {
        if (!InBox || FindBox() == nullptr)
            return;
        if (++FramesBehindBox == 3)
            CloseBox(IDOK);
    };
    Surface.SetActive(true);
    InBox = true;
    const int Result = RunBox();
    InBox = false;
    Surface.SetActive(false);
    EXPECT_EQ(Result, IDOK) << "frames stopped behind the box";
    EXPECT_GE(FramesBehindBox, 3);
}

} // namespace
} // namespace nivora
