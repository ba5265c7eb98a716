#pragma once

#include <windows.h>

#include <string>

namespace nivora {

// Hints: one system tooltip per top-level window, made when the first of its controls wants
// a tip and going with the window. The controls' windows hand it their mouse messages.

// Adds, changes or (Show false, or no text) removes the tip of a control's window.
void UpdateHint(HWND Control, const std::string& Text, bool Show);
void RemoveHint(HWND Control);
void RelayHintMouse(HWND Control, UINT Msg, WPARAM WParam, LPARAM LParam);
// The tooltip of Window's top-level window, or nullptr.
HWND HintWindowOf(HWND Window);
// Called as a top-level window ends.
void ForgetHintWindow(HWND TopLevel);

} // namespace nivora
