#include "platform/system/SystemHalf.h"

#include "platform/controls/Application.h"
#include "platform/win32/controls/BoxOwner.h"
#include "platform/win32/core/WideText.h"

#include <windows.h>

#include <mmsystem.h>

namespace nivora {

uint32_t TimeGetTime() {
    return timeGetTime();
}

double ProcessCpuSeconds() {
    FILETIME Created, Exited, Kernel, User;
    if (!GetProcessTimes(GetCurrentProcess(), &Created, &Exited, &Kernel, &User))
        return 0;
    auto Seconds = [](const FILETIME& F) {
        return (static_cast<double>(F.dwHighDateTime) * 4294967296.0 + F.dwLowDateTime) / 1e7;
    };
    return Seconds(Kernel) + Seconds(User);
}

// Through the application, so its message hook sees these messages too.
void ProcessMessages() {
    Application().ProcessMessages();
}

void ShowSystemMessageBox(const std::string& Text) {
    MessageBoxW(BoxOwner(), Widen(Text).c_str(), L"Nivora Screensaver", MB_OK);
}

} // namespace nivora
