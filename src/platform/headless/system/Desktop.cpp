#include "platform/system/SystemHalf.h"

#include <map>
#include <mutex>
#include <utility>

#include <unistd.h>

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

TProcessStamp CurrentProcessStamp() {
    return TProcessStamp{static_cast<uint32_t>(::getpid()), 1};
}

bool ProcessRunning(const TProcessStamp& Process) {
    return Process == CurrentProcessStamp();
}

namespace {

struct TNotes {
    std::mutex Lock;
    std::map<std::pair<void*, std::string>, TProcessStamp> Held;
};

TNotes& Notes() {
    static TNotes Instance;
    return Instance;
}

} // namespace

void SetWindowProcessNote(void* Window, const std::string& Name,
                          const std::optional<TProcessStamp>& Process) {
    TNotes& All = Notes();
    const std::lock_guard Guard(All.Lock);
    if (Process)
        All.Held[{Window, Name}] = *Process;
    else
        All.Held.erase({Window, Name});
}

std::optional<TProcessStamp> WindowProcessNote(void* Window, const std::string& Name) {
    TNotes& All = Notes();
    const std::lock_guard Guard(All.Lock);
    const auto Found = All.Held.find({Window, Name});
    if (Found == All.Held.end())
        return std::nullopt;
    return Found->second;
}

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
