#pragma once

#include <windows.h>

namespace nivora {

// Tab, the arrow keys and accelerators on a form that holds the system's controls: the
// system's dialog manager handles that form's keyboard messages once such a control is on it.

// Marks the top-level window of a system control's window.
void EnableDialogKeys(HWND Control);
// For the message loop, after the application's message hook: true when the dialog manager
// took Msg, which it then also dispatched.
bool HandleDialogKeys(MSG& Msg);
// Called as a top-level window ends.
void ForgetDialogKeys(HWND TopLevel);

} // namespace nivora
