#include "platform/system/SystemHalf.h"
#include "platform/win32/core/WideText.h"

#include <windows.h>

#include <shellapi.h>

#include <string>

namespace nivora {

void OpenSystemURL(const std::string& URL) {
    // The result only tells whether a browser started; nothing is to be done when none did.
    ShellExecuteW(nullptr, L"open", Widen(URL).c_str(), nullptr, nullptr, SW_SHOW);
}

} // namespace nivora
