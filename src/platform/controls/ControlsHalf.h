#pragma once

// What every platform half provides for the controls room: each file named below, under
// <half>/controls/, defines what it lists. How halves are put together: platform/README.md.

#include "platform/controls/Application.h"
#include "platform/controls/OpenPictureDialog.h"
#include "platform/controls/PreviewWindow.h"
#include "platform/controls/SystemColors.h"
#include "platform/controls/Timer.h"
#include "platform/controls/WindowPeer.h"

namespace nivora {

// Application.cpp: TApplication's members marked "Per OS": ProcessMessage and Idle, which
// take and wait for the system's messages, and DisableTaskWindows and EnableTaskWindows
// around a modal form.
// PreviewWindow.cpp: RunPreview, the banner in the display settings' preview.
// SystemColors.cpp: ColorToRGB, with the system's colours as it shows them now.
// Timer.cpp: TTimer's members marked "Per OS", which start and stop the system timer that
// calls Fire on the main thread.
// WindowPeer.cpp: CreateWindowPeer, the window behind each control.

// OpenPictureDialog.cpp: shows the system's dialog for choosing a picture file, as Dialog
// describes it; true when the user picked one, whose path is then Dialog's FileName.
bool ExecuteSystemOpenDialog(TOpenPictureDialog& Dialog);

} // namespace nivora
