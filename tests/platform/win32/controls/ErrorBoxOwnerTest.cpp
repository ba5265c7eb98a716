// Our error boxes in front of a topmost main window that is not active (the saver while
// another program has the input): the box is owned by the main window, so it stays above.
#include "platform/win32/WindowTestSupport.h"

#include "platform/controls/Form.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

using namespace nivora;
using namespace nivora::test;

namespace {

constexpr char BoxCaption[] = "Nivora Screensaver";

// Another thread's window takes the front, as another program's would.
class TOtherThreadWindow {
public:
    TOtherThreadWindow() {
        FThread = std::thread([this] {
            HWND Window = CreateWindowExA(0, "STATIC", "other program", WS_POPUP | WS_VISIBLE, 400,
                                          300, 100, 100, nullptr, nullptr, nullptr, nullptr);
            SetForegroundWindow(Window);
            Ready = true;
            while (!Done) {
                MSG Msg;
                while (PeekMessageA(&Msg, nullptr, 0, 0, PM_REMOVE))
                    DispatchMessageA(&Msg);
                MsgWaitForMultipleObjects(0, nullptr, FALSE, 20, QS_ALLINPUT);
            }
            DestroyWindow(Window);
        });
    }
    ~TOtherThreadWindow() {
        Done = true;
        FThread.join();
    }
    TOtherThreadWindow(const TOtherThreadWindow&) = delete;
    TOtherThreadWindow& operator=(const TOtherThreadWindow&) = delete;

    std::atomic<bool> Ready = false;

private:
    std::atomic<bool> Done = false;
    std::thread FThread;
};

TEST(ErrorBoxOwnerTest, TheMainFormOwnsTheBoxWhenNoWindowOfOursIsActive) {
    TForm Form(nullptr);
    Form.SetBorderStyle(bsNone);
    Form.SetFormStyle(fsStayOnTop);
    Form.SetBounds(0, 0, 320, 240);
    Application().SetMainForm(&Form);
    Form.Show();
    const auto FormWindow = static_cast<HWND>(Form.Handle());
    ASSERT_TRUE(PumpUntil([&] { return IsWindowVisible(FormWindow) != FALSE; }));

    TOtherThreadWindow Other;
    ASSERT_TRUE(PumpUntil([&] { return Other.Ready.load() && GetActiveWindow() == nullptr; }))
        << "a window of ours is still active: the test would show nothing";

    // The box is modal: another thread reads its owner and closes it.
    std::atomic<HWND> Owner = nullptr;
    std::atomic<bool> Found = false;
    std::thread Watcher([&] {
        for (int Look = 0; Look < 500 && !Found; ++Look) {
            if (HWND Box = FindWindowA("#32770", BoxCaption); Box != nullptr) {
                Owner = GetWindow(Box, GW_OWNER);
                Found = true;
                PostMessageA(Box, WM_COMMAND, IDOK, 0);
            }
            Sleep(10);
        }
    });
    ShowErrorBox("an error while the saver runs");
    Watcher.join();
    ASSERT_TRUE(Found.load()) << "no error box appeared";
    EXPECT_EQ(Owner.load(), FormWindow);
    Application().SetMainForm(nullptr);
}

} // namespace
