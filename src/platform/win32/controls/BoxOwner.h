#pragma once

#include <windows.h>

namespace nivora {

// The window our message boxes are owned by: the active one, else the main form while it
// shows. An owned box stays above its owner, also a topmost one that is not active (the
// saver while another program or the secure desktop has the input).
HWND BoxOwner();

} // namespace nivora
