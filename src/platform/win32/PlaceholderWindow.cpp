#include "platform/PlaceholderWindow.h"

#include <windows.h>

namespace nivora {

namespace {

const char* const ClassName = "NivoraPlaceholder";
const char* const Caption = "Nivora Screensaver";

LRESULT CALLBACK WindowProc(HWND Window, UINT Message, WPARAM WParam, LPARAM LParam) {
    switch (Message) {
    case WM_PAINT: {
        PAINTSTRUCT PS;
        HDC DC = BeginPaint(Window, &PS);
        RECT Client;
        GetClientRect(Window, &Client);
        SetBkMode(DC, TRANSPARENT);
        SetTextColor(DC, RGB(255, 255, 255));
        DrawTextA(DC, Caption, -1, &Client, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
        EndPaint(Window, &PS);
        return 0;
    }
    case WM_KEYDOWN:
    case WM_SYSKEYDOWN:
    case WM_LBUTTONDOWN:
    case WM_RBUTTONDOWN:
        DestroyWindow(Window);
        return 0;
    case WM_DESTROY:
        PostQuitMessage(0);
        return 0;
    default:
        return DefWindowProcA(Window, Message, WParam, LParam);
    }
}

} // namespace

int RunPlaceholderWindow() {
    HINSTANCE Instance = GetModuleHandleA(nullptr);
    WNDCLASSA Class{};
    Class.lpfnWndProc = WindowProc;
    Class.hInstance = Instance;
    Class.hCursor = LoadCursorA(nullptr, MAKEINTRESOURCEA(32512)); // IDC_ARROW
    Class.hbrBackground = static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH));
    Class.lpszClassName = ClassName;
    if (RegisterClassA(&Class) == 0)
        return 1;

    HWND Window = CreateWindowExA(WS_EX_TOPMOST, ClassName, Caption, WS_POPUP | WS_VISIBLE, 0, 0,
                                  GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN),
                                  nullptr, nullptr, Instance, nullptr);
    if (Window == nullptr)
        return 1;
    SetForegroundWindow(Window);
    SetFocus(Window);

    MSG Msg;
    while (GetMessageA(&Msg, nullptr, 0, 0) > 0) {
        TranslateMessage(&Msg);
        DispatchMessageA(&Msg);
    }
    return 0;
}

} // namespace nivora
