#include "platform/system/Desktop.h"

namespace nivora {

uint32_t SystemVersion() {
    return 0x0A; // NT family, major version 10
}

int32_t ShowCursor(bool Show) {
    static int32_t Count = 0;
    return Show ? ++Count : --Count;
}

void* FindWindowByClass(const std::string&) {
    return nullptr;
}

std::vector<void*> FindWindowsByClass(const std::string&) {
    return {};
}

bool WindowVisible(void*) {
    return false;
}

void ShowWindowAsync(void*, TShowCommand) {}

bool ClaimInstance(const std::string&) {
    return true;
}

bool BringWindowToFront(const std::string&) {
    return false;
}

bool AnotherProgramInFront() {
    return false;
}

TPoint CursorPos() {
    return TPoint{};
}

int32_t ScreenWidth() {
    return 1366;
}

int32_t ScreenHeight() {
    return 768;
}

int32_t MonitorCount() {
    return 1;
}

TRect DesktopRect() {
    return TRect{0, 0, ScreenWidth(), ScreenHeight()};
}

std::vector<TMonitor> Monitors() {
    return {TMonitor{DesktopRect(), true}};
}

void SetScreenSaverRunning(bool) {}

bool RegisterHotKey(void*, int32_t, THotKey) {
    return false;
}

void UnregisterHotKey(void*, int32_t) {}

std::string SystemDirectory() {
    return std::string();
}

} // namespace nivora
