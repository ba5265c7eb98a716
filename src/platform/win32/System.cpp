#include "platform/System.h"

#include "platform/Application.h"

#include <windows.h>

#include <mmsystem.h>

namespace nivora {

uint32_t TimeGetTime() {
    return timeGetTime();
}

// Through the application, so its message hook sees these messages too.
void ProcessMessages() {
    Application().ProcessMessages();
}

void ShowSystemMessageBox(const std::string& Text) {
    MessageBoxA(GetActiveWindow(), Text.c_str(), "Nivora Screensaver", MB_OK);
}

} // namespace nivora
