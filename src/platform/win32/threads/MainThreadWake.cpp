#include "platform/core/Exceptions.h"
#include "platform/threads/ThreadsHalf.h"

#include <windows.h>

#include <atomic>

namespace nivora {

namespace {

// Posted, not sent: whatever message loop the main thread is in, modal ones included,
// dispatches it, so hand-overs go on behind dialogs and message boxes.
constexpr UINT WM_SYNCHRONIZE = WM_APP + 1;
constexpr char SyncWindowClass[] = "NivoraSyncWindow";

std::atomic<HWND> SyncWindow{nullptr};

LRESULT CALLBACK SyncWindowProc(HWND Window, UINT Msg, WPARAM WParam, LPARAM LParam) {
    if (Msg == WM_SYNCHRONIZE) {
        CheckSynchronize();
        return 0;
    }
    return DefWindowProcA(Window, Msg, WParam, LParam);
}

} // namespace

void PrepareWakeMainThread() {
    WNDCLASSA Class{};
    Class.lpfnWndProc = SyncWindowProc;
    Class.hInstance = GetModuleHandleA(nullptr);
    Class.lpszClassName = SyncWindowClass;
    // Without this window no frame would ever be handed over, and nothing would say why.
    if (RegisterClassA(&Class) == 0 && GetLastError() != ERROR_CLASS_ALREADY_EXISTS)
        throw Exception("Error creating window class");
    // A message-only window: never shown, never enumerated, but served by the thread's loops.
    const HWND Window = CreateWindowExA(0, SyncWindowClass, "", 0, 0, 0, 0, 0, HWND_MESSAGE,
                                        nullptr, Class.hInstance, nullptr);
    if (Window == nullptr)
        throw Exception("Error creating window");
    SyncWindow = Window;
}

void WakeMainThread() {
    const HWND Window = SyncWindow;
    if (Window != nullptr)
        PostMessageA(Window, WM_SYNCHRONIZE, 0, 0);
}

} // namespace nivora
