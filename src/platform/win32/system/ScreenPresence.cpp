#include "platform/controls/Control.h"
#include "platform/system/SystemHalf.h"

#include <dwmapi.h>
#include <windows.h>
#include <wtsapi32.h>

namespace nivora {

namespace {

constexpr char PresenceWindowClass[] = "NivoraScreenPresence";
constexpr int32_t DefaultRefreshRate = 60;
// Nothing announces that a window has been covered: look again after this many ms.
constexpr DWORD CoverCheckInterval = 100;

int32_t MonitorRefreshRate(HWND Window) {
    MONITORINFOEXA Info{};
    Info.cbSize = sizeof(Info);
    DEVMODEA Mode{};
    Mode.dmSize = sizeof(Mode);
    const HMONITOR Monitor = MonitorFromWindow(Window, MONITOR_DEFAULTTOPRIMARY);
    if (GetMonitorInfoA(Monitor, &Info) &&
        EnumDisplaySettingsA(Info.szDevice, ENUM_CURRENT_SETTINGS, &Mode) &&
        Mode.dmDisplayFrequency > 1 && Mode.dmDisplayFrequency <= 1000)
        return static_cast<int32_t>(Mode.dmDisplayFrequency);
    // 0 and 1 stand for the hardware's default.
    return DefaultRefreshRate;
}

// Windows above the saver's that may let it show through: hidden, minimised, see-through,
// or cloaked (kept off the screen by the compositor).
bool MayShowThrough(HWND Above) {
    if (!IsWindowVisible(Above) || IsIconic(Above))
        return true;
    if ((GetWindowLongA(Above, GWL_EXSTYLE) & (WS_EX_LAYERED | WS_EX_TRANSPARENT)) != 0)
        return true;
    DWORD Cloaked = 0;
    return SUCCEEDED(DwmGetWindowAttribute(Above, DWMWA_CLOAKED, &Cloaked, sizeof(Cloaked))) &&
           Cloaked != 0;
}

// Worked out from the windows above, in their order: with a compositor, the system's own
// clipping no longer leaves out what other windows cover.
bool WhollyCovered(HWND Window) {
    const HWND Root = GetAncestor(Window, GA_ROOT);
    if (Root == nullptr || IsIconic(Root))
        return Root != nullptr;
    RECT Own;
    if (!GetClientRect(Window, &Own))
        return false;
    MapWindowPoints(Window, nullptr, reinterpret_cast<POINT*>(&Own), 2);
    HRGN Left = CreateRectRgnIndirect(&Own);
    if (Left == nullptr)
        return false;
    int Kind = IsRectEmpty(&Own) ? NULLREGION : SIMPLEREGION;
    for (HWND Above = GetWindow(Root, GW_HWNDPREV); Above != nullptr && Kind != NULLREGION;
         Above = GetWindow(Above, GW_HWNDPREV)) {
        RECT R;
        if (MayShowThrough(Above) || !GetWindowRect(Above, &R))
            continue;
        HRGN Cover = CreateRectRgnIndirect(&R);
        if (Cover == nullptr)
            break;
        Kind = CombineRgn(Left, Left, Cover, RGN_DIFF);
        DeleteObject(Cover);
    }
    DeleteObject(Left);
    return Kind == NULLREGION;
}

// Display state and session changes arrive as messages to a window of this thread's; the
// window's covering is looked at now and then.
class TWin32ScreenPresence : public IScreenPresence {
public:
    explicit TWin32ScreenPresence(TControl& Control) : FControl(Control) {}
    ~TWin32ScreenPresence() override;

    bool Seen() override;
    int32_t RefreshRate() override;

private:
    static LRESULT CALLBACK WindowProc(HWND Window, UINT Msg, WPARAM WParam, LPARAM LParam);
    void Listen();
    void PowerSettingChanged(const POWERBROADCAST_SETTING& Setting);
    void SessionChanged(WPARAM Event);

    TControl& FControl;
    HWND FListener = nullptr;
    HPOWERNOTIFY FPowerNotify = nullptr;
    bool FSessionNotify = false;
    // A saver started while the session is locked is what the lock screen shows: only a
    // lock seen while running pauses it.
    bool FDisplayOff = false;
    bool FLocked = false;
    bool FDisconnected = false;
    bool FCovered = false;
    bool FCoverKnown = false;
    DWORD FCoverCheckedAt = 0;
    HWND FRateWindow = nullptr;
    int32_t FRefreshRate = DefaultRefreshRate;
};

TWin32ScreenPresence::~TWin32ScreenPresence() {
    if (FPowerNotify != nullptr)
        UnregisterPowerSettingNotification(FPowerNotify);
    if (FSessionNotify)
        WTSUnRegisterSessionNotification(FListener);
    if (FListener != nullptr)
        DestroyWindow(FListener);
}

void TWin32ScreenPresence::Listen() {
    WNDCLASSA Class{};
    Class.lpfnWndProc = WindowProc;
    Class.hInstance = GetModuleHandleA(nullptr);
    Class.lpszClassName = PresenceWindowClass;
    if (RegisterClassA(&Class) == 0 && GetLastError() != ERROR_CLASS_ALREADY_EXISTS)
        return;
    // Message-only: never shown, yet both notifications are addressed to it.
    FListener = CreateWindowExA(0, PresenceWindowClass, "", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr,
                                Class.hInstance, nullptr);
    if (FListener == nullptr)
        return;
    SetWindowLongPtrA(FListener, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
    // The display of this session: in a remote session the console's own monitor may be off
    // while the user watches.
    FPowerNotify = RegisterPowerSettingNotification(FListener, &GUID_SESSION_DISPLAY_STATUS,
                                                    DEVICE_NOTIFY_WINDOW_HANDLE);
    FSessionNotify = WTSRegisterSessionNotification(FListener, NOTIFY_FOR_THIS_SESSION) != FALSE;
}

LRESULT CALLBACK TWin32ScreenPresence::WindowProc(HWND Window, UINT Msg, WPARAM WParam,
                                                  LPARAM LParam) {
    auto* Self = reinterpret_cast<TWin32ScreenPresence*>(GetWindowLongPtrA(Window, GWLP_USERDATA));
    if (Self != nullptr && Msg == WM_POWERBROADCAST && WParam == PBT_POWERSETTINGCHANGE &&
        LParam != 0) {
        Self->PowerSettingChanged(*reinterpret_cast<const POWERBROADCAST_SETTING*>(LParam));
        return TRUE;
    }
    if (Self != nullptr && Msg == WM_WTSSESSION_CHANGE) {
        Self->SessionChanged(WParam);
        return 0;
    }
    return DefWindowProcA(Window, Msg, WParam, LParam);
}

void TWin32ScreenPresence::PowerSettingChanged(const POWERBROADCAST_SETTING& Setting) {
    if (!IsEqualGUID(Setting.PowerSetting, GUID_SESSION_DISPLAY_STATUS) ||
        Setting.DataLength < sizeof(DWORD))
        return;
    DWORD State = 0;
    CopyMemory(&State, Setting.Data, sizeof(State));
    // 0 off, 1 on, 2 dimmed (and still showing).
    FDisplayOff = State == 0;
}

void TWin32ScreenPresence::SessionChanged(WPARAM Event) {
    switch (Event) {
    case WTS_SESSION_LOCK:
        FLocked = true;
        break;
    case WTS_SESSION_UNLOCK:
        FLocked = false;
        break;
    case WTS_CONSOLE_DISCONNECT:
    case WTS_REMOTE_DISCONNECT:
        FDisconnected = true;
        break;
    case WTS_CONSOLE_CONNECT:
    case WTS_REMOTE_CONNECT:
        FDisconnected = false;
        break;
    default:
        break;
    }
}

bool TWin32ScreenPresence::Seen() {
    if (FListener == nullptr)
        Listen();
    if (FDisplayOff || FLocked || FDisconnected)
        return false;
    // A control without a window draws for no one's eyes but a test's.
    if (!FControl.HandleAllocated())
        return true;
    const DWORD Now = GetTickCount();
    if (!FCoverKnown || Now - FCoverCheckedAt >= CoverCheckInterval) {
        FCovered = WhollyCovered(static_cast<HWND>(FControl.Handle()));
        FCoverKnown = true;
        FCoverCheckedAt = Now;
    }
    return !FCovered;
}

int32_t TWin32ScreenPresence::RefreshRate() {
    if (!FControl.HandleAllocated())
        return 0;
    const auto Window = static_cast<HWND>(FControl.Handle());
    if (Window != FRateWindow) {
        FRefreshRate = MonitorRefreshRate(Window);
        FRateWindow = Window;
    }
    return FRefreshRate;
}

} // namespace

std::unique_ptr<IScreenPresence> CreateScreenPresence(TControl& Control) {
    return std::make_unique<TWin32ScreenPresence>(Control);
}

} // namespace nivora
