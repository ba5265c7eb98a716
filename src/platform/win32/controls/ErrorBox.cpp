#include <windows.h>

#include <string>

namespace nivora {

void ShowSystemErrorBox(const std::string& Text) {
    MessageBoxA(GetActiveWindow(), Text.c_str(), "Nivora Screensaver", MB_OK | MB_ICONERROR);
}

} // namespace nivora
