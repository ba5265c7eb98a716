/*
 * Answers questions about windows, monitors, processes and the cursor through Win32, with window
 * handles crossing as void pointers. Several functions share a name with the system call they
 * wrap, so the leading :: there picks the system's. The process note is the one part that works as
 * a set: SetWindowProcessNote keeps a process's id and creation time as properties of a window,
 * WindowProcessNote reads them back, also from another process, and ProcessRunning tells whether
 * that very process is still alive.
 */
#include "platform/system/SystemHalf.h"

#include "platform/win32/system/MonitorDpi.h"

#include <windows.h>

namespace nivora {

uint32_t SystemVersion() {
    // Deprecated, but it is the one call that answers in the shape the callers test.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wdeprecated-declarations"
    return ::GetVersion();
#pragma GCC diagnostic pop
}

int32_t ShowCursor(bool Show) {
    // The system keeps a counter, not a switch: each call moves it by one and returns the new
    // value, and the cursor shows while it is 0 or more. Shows and hides therefore have to
    // balance.
    return ::ShowCursor(Show ? TRUE : FALSE);
}

void* FindWindowByClass(const std::string& ClassName) {
    return ::FindWindowA(ClassName.c_str(), nullptr);
}

std::vector<void*> FindWindowsByClass(const std::string& ClassName) {
    std::vector<void*> Found;
    HWND Window = nullptr;
    // Each search goes on behind the window found last, starting from null for the first top-level
    // one.
    while ((Window = ::FindWindowExA(nullptr, Window, ClassName.c_str(), nullptr)) != nullptr)
        Found.push_back(Window);
    return Found;
}

bool WindowVisible(void* Window) {
    return Window != nullptr && ::IsWindowVisible(static_cast<HWND>(Window)) != FALSE;
}

void ShowWindowAsync(void* Window, TShowCommand Command) {
    // The request is only posted, so a window whose thread is stuck does not hold up the caller.
    // SW_SHOWNA shows the window without activating it.
    if (Window != nullptr)
        ::ShowWindowAsync(static_cast<HWND>(Window), Command == swHide ? SW_HIDE : SW_SHOWNA);
}

namespace {

uint64_t CreationTime(HANDLE Process) {
    FILETIME Created, Exited, Kernel, User;
    if (!GetProcessTimes(Process, &Created, &Exited, &Kernel, &User))
        return 0;
    // Joins the halves into one number: high 1 and low 2 give 0x100000002. The 0 above stands for
    // a time that could not be read.
    return (uint64_t{Created.dwHighDateTime} << 32) | Created.dwLowDateTime;
}

// Window properties hold a handle's width; the creation time goes in two halves.
std::string IdProperty(const std::string& Name) {
    return Name + ".Id";
}
std::string LowProperty(const std::string& Name) {
    return Name + ".StartedLow";
}
std::string HighProperty(const std::string& Name) {
    return Name + ".StartedHigh";
}

HANDLE AsProperty(uint32_t Value) {
    return reinterpret_cast<HANDLE>(static_cast<uintptr_t>(Value));
}

uint32_t FromProperty(HANDLE Value) {
    return static_cast<uint32_t>(reinterpret_cast<uintptr_t>(Value));
}

} // namespace

TProcessStamp CurrentProcessStamp() {
    return TProcessStamp{GetCurrentProcessId(), CreationTime(GetCurrentProcess())};
}

bool ProcessRunning(const TProcessStamp& Process) {
    // A process we may not even look at is no saver of this user's.
    const HANDLE Handle = OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, Process.Id);
    if (Handle == nullptr)
        return false;
    DWORD Code = 0;
    // An ended process can still be opened while someone holds a handle to it, hence the exit
    // code. Ids are used again, hence the creation time: a later process with the same id does not
    // match.
    const bool Running = GetExitCodeProcess(Handle, &Code) && Code == STILL_ACTIVE &&
                         CreationTime(Handle) == Process.Started;
    CloseHandle(Handle);
    return Running;
}

void SetWindowProcessNote(void* Window, const std::string& Name,
                          const std::optional<TProcessStamp>& Process) {
    const auto Target = static_cast<HWND>(Window);
    if (Target == nullptr)
        return;
    if (!Process) {
        // The id goes first, so a reader that comes in between finds no note instead of half of
        // one.
        RemovePropA(Target, IdProperty(Name).c_str());
        RemovePropA(Target, LowProperty(Name).c_str());
        RemovePropA(Target, HighProperty(Name).c_str());
        return;
    }
    // The id last: a note without it is no note.
    SetPropA(Target, LowProperty(Name).c_str(),
             AsProperty(static_cast<uint32_t>(Process->Started)));
    SetPropA(Target, HighProperty(Name).c_str(),
             AsProperty(static_cast<uint32_t>(Process->Started >> 32)));
    SetPropA(Target, IdProperty(Name).c_str(), AsProperty(Process->Id));
}

std::optional<TProcessStamp> WindowProcessNote(void* Window, const std::string& Name) {
    const auto Target = static_cast<HWND>(Window);
    if (Target == nullptr)
        return std::nullopt;
    const uint32_t Id = FromProperty(GetPropA(Target, IdProperty(Name).c_str()));
    // A missing property reads as null and so as 0, which is not the id of any ordinary process.
    if (Id == 0)
        return std::nullopt;
    const uint64_t Low = FromProperty(GetPropA(Target, LowProperty(Name).c_str()));
    const uint64_t High = FromProperty(GetPropA(Target, HighProperty(Name).c_str()));
    return TProcessStamp{Id, (High << 32) | Low};
}

// True for the first claim of Name in this logon session. A second claim gives false even within
// the same process, because the first handle is still open.
bool ClaimInstance(const std::string& Name) {
    // Never closed: the system lets it go when the process ends, however it ends.
    const HANDLE Mutex = CreateMutexA(nullptr, FALSE, ("Local\\" + Name).c_str());
    // Creating a mutex that exists succeeds as well; only the last error tells the two apart, so
    // no other system call may come in between.
    return Mutex != nullptr && GetLastError() != ERROR_ALREADY_EXISTS;
}

bool BringWindowToFront(const std::string& Caption) {
    const HWND Window = FindWindowA(nullptr, Caption.c_str());
    if (Window == nullptr)
        return false;
    // Coming to the front does not restore a minimized window, so that is asked for first.
    if (IsIconic(Window))
        ShowWindowAsync(Window, SW_RESTORE);
    SetForegroundWindow(Window);
    // True says that the window was found; the system may still refuse to bring it forward.
    return true;
}

bool AnotherProgramInFront() {
    const HWND Front = GetForegroundWindow();
    DWORD Process = 0;
    // For moments while activation changes there is no foreground window, and that counts as no
    // other program.
    return Front != nullptr && GetWindowThreadProcessId(Front, &Process) != 0 &&
           Process != GetCurrentProcessId();
}

TPoint CursorPos() {
    POINT P{};
    if (!GetCursorPos(&P))
        return TPoint{};
    return TPoint{P.x, P.y};
}

int32_t ScreenWidth() {
    // The primary monitor only; DesktopRect covers all of them.
    return GetSystemMetrics(SM_CXSCREEN);
}

int32_t ScreenHeight() {
    return GetSystemMetrics(SM_CYSCREEN);
}

int32_t MonitorCount() {
    return GetSystemMetrics(SM_CMONITORS);
}

TRect DesktopRect() {
    const int32_t Left = GetSystemMetrics(SM_XVIRTUALSCREEN);
    const int32_t Top = GetSystemMetrics(SM_YVIRTUALSCREEN);
    const int32_t Width = GetSystemMetrics(SM_CXVIRTUALSCREEN);
    const int32_t Height = GetSystemMetrics(SM_CYVIRTUALSCREEN);
    if (Width <= 0 || Height <= 0)
        return TRect{0, 0, ScreenWidth(), ScreenHeight()};
    // Left and Top are negative when a monitor lies left of or above the primary one: a Left of
    // -1920 and a Width of 3840 give a Right of 1920.
    return TRect{Left, Top, Left + Width, Top + Height};
}

std::vector<TMonitor> Monitors() {
    std::vector<TMonitor> Found;
    // A lambda without captures can serve as the system's callback, so the list travels through
    // the LPARAM. Returning TRUE keeps the enumeration going, and a monitor that cannot be read is
    // left out.
    const MONITORENUMPROC Add = [](HMONITOR Monitor, HDC, LPRECT, LPARAM List) -> BOOL {
        MONITORINFO Info{};
        Info.cbSize = sizeof Info;
        if (GetMonitorInfoW(Monitor, &Info))
            reinterpret_cast<std::vector<TMonitor>*>(List)->push_back(
                TMonitor{TRect{Info.rcMonitor.left, Info.rcMonitor.top, Info.rcMonitor.right,
                               Info.rcMonitor.bottom},
                         (Info.dwFlags & MONITORINFOF_PRIMARY) != 0, MonitorDpi(Monitor)});
        return TRUE;
    };
    EnumDisplayMonitors(nullptr, nullptr, Add, reinterpret_cast<LPARAM>(&Found));
    return Found;
}

void SetScreenSaverRunning(bool Running) {
    UINT Previous = 0;
    SystemParametersInfoA(SPI_SETSCREENSAVERRUNNING, Running ? 1 : 0, &Previous, 0);
}

bool RegisterHotKey(void* Window, int32_t Id, THotKey Key) {
    UINT VirtualKey = 0;
    switch (Key) {
    case hkPrintScreen:
        VirtualKey = VK_SNAPSHOT;
        break;
    }
    // Registered without modifier keys. False can mean that another program already holds the key.
    return ::RegisterHotKey(static_cast<HWND>(Window), Id, 0, VirtualKey) != FALSE;
}

void UnregisterHotKey(void* Window, int32_t Id) {
    ::UnregisterHotKey(static_cast<HWND>(Window), Id);
}

std::string SystemDirectory() {
    char Buffer[MAX_PATH + 1] = {};
    const UINT Length = GetSystemDirectoryA(Buffer, MAX_PATH);
    // On success the length leaves out the terminator; a buffer too small gives the size needed
    // instead, and then there is no path to return.
    if (Length == 0 || Length > MAX_PATH)
        return std::string();
    return std::string(Buffer, Length);
}

} // namespace nivora
