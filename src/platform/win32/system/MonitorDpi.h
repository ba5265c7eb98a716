#pragma once

#include <windows.h>

namespace nivora {

// Pixels per inch as this process sees them: each monitor's own where the system knows it
// (Windows 8.1 on, a per-monitor aware process), otherwise the system's.
int MonitorDpi(HMONITOR Monitor);
// The DPI of the monitor the window is on (Windows 10 1607 on), otherwise its monitor's.
int WindowDpi(HWND Window);

} // namespace nivora
