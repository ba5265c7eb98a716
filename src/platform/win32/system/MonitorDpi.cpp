#include "platform/win32/system/MonitorDpi.h"

namespace nivora {

namespace {

// Looked up at run time: older systems lack them.
template <class F> F SystemProc(const wchar_t* Library, const char* Name) {
    HMODULE Module = GetModuleHandleW(Library);
    if (Module == nullptr)
        Module = LoadLibraryW(Library); // kept: the process may call it again
    return Module != nullptr
               ? reinterpret_cast<F>(reinterpret_cast<void*>(GetProcAddress(Module, Name)))
               : nullptr;
}

int SystemDpi() {
    HDC Screen = GetDC(nullptr);
    const int Dpi = Screen != nullptr ? GetDeviceCaps(Screen, LOGPIXELSY) : 96;
    if (Screen != nullptr)
        ReleaseDC(nullptr, Screen);
    return Dpi > 0 ? Dpi : 96;
}

} // namespace

int MonitorDpi(HMONITOR Monitor) {
    using TGetDpiForMonitor = HRESULT(WINAPI*)(HMONITOR, int, UINT*, UINT*);
    static const auto GetDpi = SystemProc<TGetDpiForMonitor>(L"shcore.dll", "GetDpiForMonitor");
    UINT X = 0;
    UINT Y = 0;
    // 0: the effective DPI, the one the user chose for that monitor.
    if (Monitor != nullptr && GetDpi != nullptr && SUCCEEDED(GetDpi(Monitor, 0, &X, &Y)) && Y > 0)
        return static_cast<int>(Y);
    return SystemDpi();
}

int WindowDpi(HWND Window) {
    using TGetDpiForWindow = UINT(WINAPI*)(HWND);
    static const auto GetDpi = SystemProc<TGetDpiForWindow>(L"user32.dll", "GetDpiForWindow");
    if (GetDpi != nullptr)
        if (const UINT Dpi = GetDpi(Window); Dpi > 0)
            return static_cast<int>(Dpi);
    return MonitorDpi(MonitorFromWindow(Window, MONITOR_DEFAULTTONEAREST));
}

} // namespace nivora
