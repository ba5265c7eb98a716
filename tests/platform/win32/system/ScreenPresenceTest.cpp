// Whether anyone can see a window: the system's display-state and session notifications,
// and the window's own covering, as the real message loop delivers them.
#include "platform/system/ScreenPresence.h"
#include "platform/controls/Application.h"
#include "platform/controls/Form.h"
#include "platform/system/System.h"

#include <gtest/gtest.h>

#include <windows.h>
#include <wtsapi32.h>

#include <memory>

namespace nivora {
namespace {

class ScreenPresenceTest : public ::testing::Test {
protected:
    ScreenPresenceTest() {
        Form.SetBorderStyle(bsNone);
        Form.SetBounds(40, 30, 200, 120);
        Form.SetVisible(true);
        ProcessMessages();
    }

    // The message-only window that the system's notifications are addressed to.
    static HWND Listener() {
        return FindWindowExA(HWND_MESSAGE, nullptr, "NivoraScreenPresence", nullptr);
    }

    // This session's display.
    static void DisplayState(DWORD State) { PowerSetting(GUID_SESSION_DISPLAY_STATUS, State); }
    static void PowerSetting(const GUID& Which, DWORD State) {
        struct {
            POWERBROADCAST_SETTING Setting;
            DWORD Rest;
        } Message{};
        Message.Setting.PowerSetting = Which;
        Message.Setting.DataLength = sizeof(DWORD);
        CopyMemory(Message.Setting.Data, &State, sizeof(State));
        SendMessageA(Listener(), WM_POWERBROADCAST, PBT_POWERSETTINGCHANGE,
                     reinterpret_cast<LPARAM>(&Message.Setting));
    }

    static void Session(WPARAM Event) { SendMessageA(Listener(), WM_WTSSESSION_CHANGE, Event, 0); }

    TScoped<TForm> Form{nullptr};
};

TEST_F(ScreenPresenceTest, DisplayAndSessionNotificationsPauseAndResume) {
    const auto Presence = CreateScreenPresence(Form);
    ASSERT_TRUE(Presence->Seen());
    ASSERT_NE(Listener(), nullptr);
    struct Case {
        const char* What;
        void (*Notify)();
        bool Seen;
    };
    const Case Cases[] = {
        {"display off", [] { DisplayState(0); }, false},
        {"display dimmed, still showing", [] { DisplayState(2); }, true},
        {"display off again", [] { DisplayState(0); }, false},
        {"display on", [] { DisplayState(1); }, true},
        // In a remote session the user watches while the console's monitor is off.
        {"the console's display off", [] { PowerSetting(GUID_CONSOLE_DISPLAY_STATE, 0); }, true},
        {"session locked", [] { Session(WTS_SESSION_LOCK); }, false},
        {"display off while locked", [] { DisplayState(0); }, false},
        {"display on, still locked", [] { DisplayState(1); }, false},
        {"session unlocked", [] { Session(WTS_SESSION_UNLOCK); }, true},
        {"console disconnected", [] { Session(WTS_CONSOLE_DISCONNECT); }, false},
        {"reconnected remotely", [] { Session(WTS_REMOTE_CONNECT); }, true},
        {"remote session disconnected", [] { Session(WTS_REMOTE_DISCONNECT); }, false},
        {"console connected", [] { Session(WTS_CONSOLE_CONNECT); }, true},
    };
    for (const Case& C : Cases) {
        C.Notify();
        EXPECT_EQ(Presence->Seen(), C.Seen) << C.What;
    }
}

TEST_F(ScreenPresenceTest, WindowWhollyCoveredIsNotSeen) {
    EXPECT_TRUE(CreateScreenPresence(Form)->Seen());
    // Another program's window over every pixel of ours, then over part of it.
    HWND Cover = CreateWindowExA(WS_EX_TOPMOST, "STATIC", "", WS_POPUP | WS_VISIBLE, 0, 0, 400, 300,
                                 nullptr, nullptr, GetModuleHandleA(nullptr), nullptr);
    ASSERT_NE(Cover, nullptr);
    ProcessMessages();
    EXPECT_FALSE(CreateScreenPresence(Form)->Seen());
    SetWindowPos(Cover, nullptr, 0, 0, 100, 100, SWP_NOZORDER | SWP_NOACTIVATE);
    ProcessMessages();
    EXPECT_TRUE(CreateScreenPresence(Form)->Seen());
    DestroyWindow(Cover);
    ProcessMessages();
    ShowWindow(static_cast<HWND>(Form.Handle()), SW_MINIMIZE);
    ProcessMessages();
    EXPECT_FALSE(CreateScreenPresence(Form)->Seen()) << "minimised";
}

TEST_F(ScreenPresenceTest, RefreshRateIsTheMonitorsOrNoneWithoutAWindow) {
    const int32_t Rate = CreateScreenPresence(Form)->RefreshRate();
    EXPECT_GE(Rate, 2);
    EXPECT_LE(Rate, 1000);
    TScoped<TControl> NoWindow{nullptr}; // no parent, so no window
    EXPECT_EQ(CreateScreenPresence(NoWindow)->RefreshRate(), 0)
        << "nothing to wait for without a window";
}

} // namespace
} // namespace nivora
