#pragma once

#include "platform/core/Rect.h"
#include "platform/system/Desktop.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace nivora {

// Everything the saver asks of the operating system, in one place, so that tests can answer
// in its stead (another platform family, a password library that refuses, two monitors).
class TSaverSystem {
public:
    virtual ~TSaverSystem() = default;

    virtual uint32_t Version();
    virtual void ShowCursor(bool Show);
    // Every taskbar: the primary monitor's and those of the others, found again by their
    // class names each time (the shell makes them anew when it restarts).
    virtual std::vector<void*> Taskbars();
    virtual bool WindowVisible(void* Window);
    // Returns at once: the window may belong to the shell, which may be busy or hung.
    virtual void ShowWindowAsync(void* Window, TShowCommand Command);
    // Hides every taskbar that is showing, notes this process on each, and returns those
    // it hid.
    std::vector<void*> HideTaskbars();
    // Shows again those of Hidden that are still taskbars, without taking the focus.
    void ShowTaskbars(const std::vector<void*>& Hidden);
    // Shows again every taskbar noted by a saver that has ended without showing it (killed,
    // crashed, aborted). Those of a saver still running stay hidden.
    void ShowTaskbarsOfEndedSavers();
    // The saver noted on a taskbar as the one that hid it; nothing clears the note.
    virtual std::optional<TProcessStamp> TaskbarHiddenBy(void* Taskbar);
    virtual void SetTaskbarHiddenBy(void* Taskbar, const std::optional<TProcessStamp>& Saver);
    virtual TProcessStamp CurrentProcess();
    virtual bool ProcessRunning(const TProcessStamp& Process);
    virtual TPoint CursorPos();
    virtual bool AnotherProgramInFront();
    // Milliseconds from a fixed point; wraps.
    virtual uint32_t Milliseconds();
    virtual void SetScreenSaverRunning(bool Running);
    // The rectangle around every monitor.
    virtual TRect DesktopRect();
    virtual std::vector<TMonitor> Monitors();
    virtual bool RegisterHotKey(void* Window, int32_t Id, THotKey Key);
    virtual void UnregisterHotKey(void* Window, int32_t Id);
    virtual std::string SystemDirectory();

    // Whether the desktop asks for a password when a saver ends; nothing when its settings
    // cannot be read.
    virtual std::optional<bool> PasswordInUse();

    enum TPasswordCheck : uint8_t { pcVerified, pcRefused, pcNoLibrary, pcNoEntryPoint };
    // Shows the system's screensaver password dialog over Window, from the control-panel
    // library in the system directory; the library is released again before this returns.
    virtual TPasswordCheck VerifyScreenSavePassword(void* Window);
    // The system's dialog for changing the screensaver password, owned by Parent; false when
    // the library or its entry point is missing.
    virtual bool ChangeScreenSavePassword(void* Parent);
};

// The system the saver talks to; tests put a fake in and restore the one they found.
TSaverSystem& SaverSystem();
TSaverSystem* SetSaverSystem(TSaverSystem* Value);

// FileName in Directory, with one backslash between them.
std::string SystemLibraryPath(const std::string& Directory, const std::string& FileName);

} // namespace nivora
