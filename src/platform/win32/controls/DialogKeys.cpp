#include "platform/win32/controls/DialogKeys.h"

namespace nivora {

namespace {
constexpr char DialogKeysProp[] = "NivoraDialogKeys";
} // namespace

void EnableDialogKeys(HWND Control) {
    HWND Root = GetAncestor(Control, GA_ROOT);
    if (Root != nullptr && Root != Control)
        SetPropA(Root, DialogKeysProp, reinterpret_cast<HANDLE>(1));
}

bool HandleDialogKeys(MSG& Msg) {
    // The dialog manager does nothing of its own with other messages.
    if (Msg.hwnd == nullptr || Msg.message < WM_KEYFIRST || Msg.message > WM_KEYLAST)
        return false;
    HWND Root = GetAncestor(Msg.hwnd, GA_ROOT);
    return Root != nullptr && GetPropA(Root, DialogKeysProp) != nullptr &&
           IsDialogMessageW(Root, &Msg) != FALSE;
}

void ForgetDialogKeys(HWND TopLevel) {
    RemovePropA(TopLevel, DialogKeysProp);
}

} // namespace nivora
