#pragma once

#include "platform/core/Rect.h"
#include "platform/system/Desktop.h"

#include <cstdint>
#include <optional>
#include <string>

namespace nivora {

// Everything the saver asks of the operating system, in one place, so that tests can answer
// in its stead (another platform family, a password library that refuses, two monitors).
class TSaverSystem {
public:
    virtual ~TSaverSystem() = default;

    virtual uint32_t Version();
    virtual void ShowCursor(bool Show);
    // The taskbar, found again by its class name each time. Neither waits for it: it belongs
    // to the shell, which may be busy or hung. HideTaskbar is true when it hid a taskbar
    // that was showing.
    virtual bool HideTaskbar();
    virtual void ShowTaskbar();
    virtual TPoint CursorPos();
    virtual bool AnotherProgramInFront();
    // Milliseconds from a fixed point; wraps.
    virtual uint32_t Milliseconds();
    virtual void SetScreenSaverRunning(bool Running);
    // The rectangle around every monitor.
    virtual TRect DesktopRect();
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
