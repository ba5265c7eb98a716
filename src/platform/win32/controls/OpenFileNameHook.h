#pragma once

#include <windows.h>

#include <commdlg.h>

#include <functional>

namespace nivora {

// What shows the system's open-file dialog: GetOpenFileNameW, with CommDlgExtendedError's
// code when it fails (0 when the user cancelled). Tests replace it to see how the dialog is
// set up and to answer for the user; the previous hook comes back.
using TGetOpenFileName = std::function<BOOL(OPENFILENAMEW& Ofn, DWORD& Error)>;
TGetOpenFileName SetGetOpenFileNameHook(TGetOpenFileName Hook);

} // namespace nivora
