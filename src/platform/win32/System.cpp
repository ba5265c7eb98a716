#include "platform/System.h"

#include <windows.h>

#include <mmsystem.h>

namespace nivora {

uint32_t TimeGetTime() {
    return timeGetTime();
}

void ProcessMessages() {
    MSG Msg;
    while (PeekMessageA(&Msg, nullptr, 0, 0, PM_REMOVE)) {
        TranslateMessage(&Msg);
        DispatchMessageA(&Msg);
    }
}

void ShowSystemMessageBox(const std::string& Text) {
    MessageBoxA(GetActiveWindow(), Text.c_str(), "Nivora Screensaver", MB_OK);
}

} // namespace nivora
