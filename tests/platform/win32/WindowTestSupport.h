#pragma once

#include "platform/controls/Application.h"
#include "platform/system/System.h"

#include <windows.h>
// Our canvases have a TextOut of their own.
#undef TextOut

#include <functional>
#include <string>
#include <vector>

namespace nivora::test {

// Runs the application's message handling until Done holds; false when it has not after
// TimeoutMs, so that no test waits forever.
inline bool PumpUntil(const std::function<bool()>& Done, DWORD TimeoutMs = 5000) {
    const DWORD Start = GetTickCount();
    while (!Done()) {
        if (GetTickCount() - Start > TimeoutMs)
            return false;
        Application().ProcessMessages();
        MsgWaitForMultipleObjects(0, nullptr, FALSE, 10, QS_ALLINPUT);
    }
    return true;
}

// Collects what would have gone into error boxes while it lives.
class TErrorBoxes {
public:
    TErrorBoxes()
        : FPrevious(SetErrorBoxHook([this](const std::string& Text) { Texts.push_back(Text); })) {}
    ~TErrorBoxes() { SetErrorBoxHook(FPrevious); }
    TErrorBoxes(const TErrorBoxes&) = delete;
    TErrorBoxes& operator=(const TErrorBoxes&) = delete;
    std::vector<std::string> Texts;

private:
    TMessageBoxHook FPrevious;
};

// What the window shows at (X, Y) of its client area, as 0x00BBGGRR.
inline COLORREF WindowPixel(void* Window, int X, int Y) {
    HWND H = static_cast<HWND>(Window);
    HDC DC = GetDC(H);
    const COLORREF Pixel = GetPixel(DC, X, Y);
    ReleaseDC(H, DC);
    return Pixel;
}

inline RECT ClientBoundsInParent(void* Window) {
    HWND H = static_cast<HWND>(Window);
    RECT R{};
    GetWindowRect(H, &R);
    MapWindowPoints(HWND_DESKTOP, GetParent(H), reinterpret_cast<POINT*>(&R), 2);
    return R;
}

} // namespace nivora::test
