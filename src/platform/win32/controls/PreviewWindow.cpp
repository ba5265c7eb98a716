#include "platform/controls/ControlsHalf.h"

#include "platform/win32/graphics/GdiCanvas.h"

namespace nivora {

namespace {

constexpr char PreviewClassName[] = "NivoraPreview";
// A redraw every 40 ms at most, and no wait longer than that for the end.
constexpr DWORD RedrawInterval = 40;

LRESULT CALLBACK PreviewProc(HWND Window, UINT Msg, WPARAM WParam, LPARAM LParam) {
    switch (Msg) {
    case WM_NCCREATE: {
        const auto* Create = reinterpret_cast<const CREATESTRUCTA*>(LParam);
        SetWindowLongPtrA(Window, GWLP_USERDATA,
                          reinterpret_cast<LONG_PTR>(Create->lpCreateParams));
        return DefWindowProcA(Window, Msg, WParam, LParam);
    }
    case WM_ERASEBKGND:
        return 1;
    case WM_PAINT: {
        PAINTSTRUCT Paint;
        HDC DC = BeginPaint(Window, &Paint);
        const auto* Picture =
            reinterpret_cast<const TBitmap*>(GetWindowLongPtrA(Window, GWLP_USERDATA));
        if (Picture != nullptr) {
            TGdiCanvas Canvas(DC);
            Canvas.Draw(0, 0, *Picture);
            ExcludeClipRect(DC, 0, 0, Picture->Width(), Picture->Height());
        }
        // Around the picture the host's window would otherwise keep what it showed before
        // (another saver's preview): black, as a screen with nothing on it.
        RECT Client{};
        GetClientRect(Window, &Client);
        FillRect(DC, &Client, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
        EndPaint(Window, &Paint);
        return 0;
    }
    default:
        return DefWindowProcA(Window, Msg, WParam, LParam);
    }
}

bool RegisterPreviewClass() {
    static const bool Registered = [] {
        WNDCLASSA Class{};
        Class.lpfnWndProc = PreviewProc;
        Class.hInstance = GetModuleHandleA(nullptr);
        Class.hCursor = LoadCursorA(nullptr, MAKEINTRESOURCEA(32512)); // IDC_ARROW
        Class.lpszClassName = PreviewClassName;
        return RegisterClassA(&Class) != 0;
    }();
    return Registered;
}

void PumpMessages() {
    MSG Msg;
    while (PeekMessageA(&Msg, nullptr, 0, 0, PM_REMOVE)) {
        TranslateMessage(&Msg);
        DispatchMessageA(&Msg);
    }
}

void WaitForMessagesOrTimeout() {
    MsgWaitForMultipleObjects(0, nullptr, FALSE, RedrawInterval, QS_ALLINPUT);
}

} // namespace

void RunPreview(void* HostHandle, const TBitmap& Picture) {
    HWND Host = static_cast<HWND>(HostHandle);
    if (Host == nullptr || !IsWindow(Host) || !RegisterPreviewClass())
        return;
    while (!IsWindowVisible(Host)) {
        if (!IsWindow(Host))
            return;
        PumpMessages();
        WaitForMessagesOrTimeout();
    }

    RECT Client{};
    GetClientRect(Host, &Client);
    // No notice to the host when ours ends: the host may no longer serve its messages, and a
    // notice is sent, waiting for its answer.
    HWND Preview = CreateWindowExA(
        WS_EX_NOPARENTNOTIFY, PreviewClassName, "", WS_CHILD | WS_VISIBLE, 0, 0, Client.right,
        Client.bottom, Host, nullptr, GetModuleHandleA(nullptr), const_cast<TBitmap*>(&Picture));
    if (Preview == nullptr)
        return;
    while (IsWindow(Preview) && IsWindow(Host) && IsWindowVisible(Host)) {
        RECT Now{};
        GetClientRect(Host, &Now);
        if (Now.right != Client.right || Now.bottom != Client.bottom) {
            Client = Now;
            MoveWindow(Preview, 0, 0, Client.right, Client.bottom, FALSE);
        }
        InvalidateRect(Preview, nullptr, FALSE);
        PumpMessages();
        WaitForMessagesOrTimeout();
    }
    if (IsWindow(Preview))
        DestroyWindow(Preview);
    PumpMessages();
}

} // namespace nivora
