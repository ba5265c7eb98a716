#pragma once

// What every platform half provides for the system room: each file named below, under
// <half>/system/, defines what it lists. How halves are put together: platform/README.md.

#include "platform/system/Clipboard.h"
#include "platform/system/Desktop.h"
#include "platform/system/FileBytes.h"
#include "platform/system/OpenURL.h"
#include "platform/system/PageMemory.h"
#include "platform/system/Registry.h"
#include "platform/system/ScreenPresence.h"
#include "platform/system/System.h"
#include "platform/system/SystemLibrary.h"
#include "platform/system/TimerResolution.h"

#include <string>

namespace nivora {

// Clipboard.cpp: TClipboard's members marked "Per OS" (OpenOs to ReleaseOs), which reach the
// system's clipboard, and its SequenceNumber, OwnedByThisThread and RegisterFormat.
// Desktop.cpp: everything Desktop.h declares: windows, processes, monitors, hot keys.
// DiskFile.cpp: OpenDiskFile (FileBytes.h), one regular disk file, read piece by piece.
// PageMemory.cpp: AllocatePages and FreePages.
// Registry.cpp: TRegistry's members marked "Per OS", which reach the settings store.
// ScreenPresence.cpp: CreateScreenPresence, the watch over whether a window is seen.
// SystemLibrary.cpp: TSystemLibrary and the password services' calls.
// TimerResolution.cpp: TMillisecondTimer's constructor and destructor.

// System.cpp: TimeGetTime, ProcessCpuSeconds and ProcessMessages (System.h), and the
// system's own message box for ShowMessageBox.
void ShowSystemMessageBox(const std::string& Text);

// ErrorBox.cpp: the system's own box for ShowErrorBox, which reports an exception that
// reached the message loop.
void ShowSystemErrorBox(const std::string& Text);

// OpenURL.cpp: opens a web address in the user's browser for OpenURL; failures are not
// reported.
void OpenSystemURL(const std::string& URL);

} // namespace nivora
