#include "platform/win32/controls/BoxOwner.h"

#include "platform/controls/Application.h"
#include "platform/controls/Form.h"

namespace nivora {

HWND BoxOwner() {
    if (const HWND Active = GetActiveWindow(); Active != nullptr)
        return Active;
    TForm* Main = Application().MainForm();
    if (Main == nullptr || !Main->HandleAllocated())
        return nullptr;
    const auto Window = static_cast<HWND>(Main->Handle());
    return IsWindowVisible(Window) ? Window : nullptr;
}

} // namespace nivora
