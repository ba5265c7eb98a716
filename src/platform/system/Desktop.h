#pragma once

#include "platform/core/Rect.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace nivora {

// What a screensaver asks of the desktop it runs on. Windows are native handles (HWND on
// Windows). Natively there is no desktop: the calls change nothing and report a single
// 1366 × 768 screen of an NT-family system.

// The system's version word: low byte the major version, bit 31 set on the 95/98 family.
uint32_t SystemVersion();

// Raises (Show) or lowers the cursor's display count; returns the new count.
int32_t ShowCursor(bool Show);

// The top-level window of that class, or nullptr.
void* FindWindowByClass(const std::string& ClassName);
// Every top-level window of that class (several taskbars share one).
std::vector<void*> FindWindowsByClass(const std::string& ClassName);
bool WindowVisible(void* Window);
// swShowNoActivate shows it without taking the focus from the window that has it.
enum TShowCommand : uint8_t { swHide, swShowNoActivate };
// Asks the window's own thread to show or hide it and returns at once: the window may
// belong to another program that is busy or hung.
void ShowWindowAsync(void* Window, TShowCommand Command);

// A process as it can be told apart from a later one that got the same id.
struct TProcessStamp {
    uint32_t Id = 0;
    uint64_t Started = 0; // the system's creation time
    friend bool operator==(const TProcessStamp&, const TProcessStamp&) = default;
};
TProcessStamp CurrentProcessStamp();
// False once that process has ended, also when its id now names another process.
bool ProcessRunning(const TProcessStamp& Process);
// A process noted on a window, any program's, under Name; it goes with the window. Nothing
// clears it. Natively the notes are kept in this process.
void SetWindowProcessNote(void* Window, const std::string& Name,
                          const std::optional<TProcessStamp>& Process);
std::optional<TProcessStamp> WindowProcessNote(void* Window, const std::string& Name);

// Holds Name for the rest of the process's life, in the user's session; false when another
// process holds it already. Natively every claim succeeds.
bool ClaimInstance(const std::string& Name);
// Brings the top-level window with that caption to the front, restored if it was minimised;
// false when there is none.
bool BringWindowToFront(const std::string& Caption);

// Whether the window in front, the one taking the user's input, is another program's.
bool AnotherProgramInFront();

// Where the pointer is, in screen coordinates.
TPoint CursorPos();

// The primary screen, and the rectangle around every monitor (the virtual desktop; its
// top-left corner lies left of or above the primary's where monitors are placed so).
int32_t ScreenWidth();
int32_t ScreenHeight();
int32_t MonitorCount();
TRect DesktopRect();

// One monitor: its rectangle in virtual-desktop coordinates (the primary's top-left is 0, 0).
struct TMonitor {
    TRect Bounds;
    bool Primary = false;
    // Pixels per inch as this process sees them.
    int32_t Dpi = 96;
    friend bool operator==(const TMonitor&, const TMonitor&) = default;
};
// Every monitor showing part of the desktop, in the system's order.
std::vector<TMonitor> Monitors();

// Tells the system whether a screensaver is running, so it holds back its own hot keys.
void SetScreenSaverRunning(bool Running);

// Keys a program can hold system-wide, without modifiers.
enum THotKey : uint8_t { hkPrintScreen };
// A system-wide hot key delivered to Window's form as its OnHotKey with Id; false when
// another program holds the key.
bool RegisterHotKey(void* Window, int32_t Id, THotKey Key);
void UnregisterHotKey(void* Window, int32_t Id);

// The system directory, where the system's own libraries live.
std::string SystemDirectory();

} // namespace nivora
