#include "platform/controls/ControlsHalf.h"

#include "platform/win32/controls/DialogKeys.h"

#include <windows.h>

#include <utility>

namespace nivora {

namespace {

TMessageKind Kind(UINT Message) {
    switch (Message) {
    case WM_KEYDOWN:
        return mkKeyDown;
    case WM_SYSCOMMAND:
        return mkSystemCommand;
    case WM_HOTKEY:
        return mkHotKey;
    default:
        return mkOther;
    }
}

// Exactly: a command with extra low bits set is another one.
TSystemCommand Command(const MSG& Msg) {
    if (Msg.message != WM_SYSCOMMAND)
        return scOther;
    switch (Msg.wParam) {
    case SC_SCREENSAVE:
        return scScreenSave;
    case SC_MONITORPOWER:
        return scMonitorPower;
    default:
        return scOther;
    }
}

} // namespace

bool TApplication::ProcessMessage() {
    MSG Msg;
    if (!PeekMessageW(&Msg, nullptr, 0, 0, PM_REMOVE))
        return false;
    if (Msg.message == WM_QUIT) {
        FTerminated = true;
        return true;
    }
    TMsg M{Kind(Msg.message), Command(Msg),
           TNativeMsg{Msg.hwnd, Msg.message, Msg.wParam, Msg.lParam,
                      static_cast<uint32_t>(Msg.time), TPoint{Msg.pt.x, Msg.pt.y}}};
    if (RunMessageHook(M))
        return true;
    Msg.hwnd = static_cast<HWND>(M.Native.hwnd);
    Msg.message = M.Native.message;
    Msg.wParam = static_cast<WPARAM>(M.Native.wParam);
    Msg.lParam = static_cast<LPARAM>(M.Native.lParam);
    // After the hook, which sees every message: Tab and the other dialog keys between the
    // system's controls of a form.
    if (HandleDialogKeys(Msg))
        return true;
    TranslateMessage(&Msg);
    DispatchMessageW(&Msg);
    return true;
}

void TApplication::Idle() {
    WaitMessage();
}

namespace {

struct TDisabling {
    HWND Keep;
    std::vector<void*> Disabled;
};

BOOL CALLBACK DisableWindow(HWND Window, LPARAM Param) {
    auto& State = *reinterpret_cast<TDisabling*>(Param);
    if (Window != State.Keep && IsWindowVisible(Window) && IsWindowEnabled(Window)) {
        EnableWindow(Window, FALSE);
        State.Disabled.push_back(Window);
    }
    return TRUE;
}

} // namespace

TApplication::TTaskWindows TApplication::DisableTaskWindows(TForm* Modal) {
    TDisabling State{
        Modal != nullptr && Modal->HandleAllocated() ? static_cast<HWND>(Modal->Handle()) : nullptr,
        {}};
    HWND Active = GetActiveWindow();
    EnumThreadWindows(GetCurrentThreadId(), DisableWindow, reinterpret_cast<LPARAM>(&State));
    return TTaskWindows{std::move(State.Disabled), Active};
}

void TApplication::EnableTaskWindows(const TTaskWindows& Windows) {
    for (void* Window : Windows.Disabled)
        if (IsWindow(static_cast<HWND>(Window)))
            EnableWindow(static_cast<HWND>(Window), TRUE);
    // Before the modal window hides, or the system would hand activation to another program.
    HWND Active = static_cast<HWND>(Windows.Active);
    if (Active != nullptr && IsWindow(Active))
        SetActiveWindow(Active);
}

} // namespace nivora
