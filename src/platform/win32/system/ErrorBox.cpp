#include "platform/system/SystemHalf.h"
#include "platform/win32/controls/BoxOwner.h"
#include "platform/win32/core/WideText.h"

#include <windows.h>

#include <string>

namespace nivora {

void ShowSystemErrorBox(const std::string& Text) {
    MessageBoxW(BoxOwner(), Widen(Text).c_str(), L"Nivora Screensaver", MB_OK | MB_ICONERROR);
}

} // namespace nivora
