#include "platform/win32/controls/Tooltip.h"
#include "platform/win32/core/WideText.h"

#include <commctrl.h>

#include <string>

namespace nivora {

namespace {

constexpr char HintWindowProp[] = "NivoraHintWindow";

HWND MakeHintWindow(HWND Root) {
    static const bool Ready = [] {
        INITCOMMONCONTROLSEX Init{sizeof Init, ICC_WIN95_CLASSES};
        return InitCommonControlsEx(&Init) != FALSE;
    }();
    if (!Ready)
        return nullptr;
    // A tooltip window of the wide kind: hints are UTF-8, as every text of the controls.
    HWND Tip = CreateWindowExW(WS_EX_TOPMOST, TOOLTIPS_CLASSW, nullptr,
                               WS_POPUP | TTS_ALWAYSTIP | TTS_NOPREFIX, CW_USEDEFAULT,
                               CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, Root, nullptr,
                               GetModuleHandleA(nullptr), nullptr);
    if (Tip != nullptr)
        SetPropA(Root, HintWindowProp, Tip);
    return Tip;
}

TOOLINFOW ToolOf(HWND Control) {
    TOOLINFOW Info{};
    // The size older common controls know; the newer fields are not needed.
    Info.cbSize = TTTOOLINFOW_V2_SIZE;
    Info.uFlags = TTF_IDISHWND;
    Info.hwnd = GetAncestor(Control, GA_ROOT);
    Info.uId = reinterpret_cast<UINT_PTR>(Control);
    return Info;
}

} // namespace

HWND HintWindowOf(HWND Window) {
    HWND Root = GetAncestor(Window, GA_ROOT);
    return Root != nullptr ? static_cast<HWND>(GetPropA(Root, HintWindowProp)) : nullptr;
}

void UpdateHint(HWND Control, const std::string& Text, bool Show) {
    HWND Tip = HintWindowOf(Control);
    if (!Show || Text.empty()) {
        RemoveHint(Control);
        return;
    }
    if (Tip == nullptr && (Tip = MakeHintWindow(GetAncestor(Control, GA_ROOT))) == nullptr)
        return;
    TOOLINFOW Info = ToolOf(Control);
    SendMessageW(Tip, TTM_DELTOOLW, 0, reinterpret_cast<LPARAM>(&Info));
    std::wstring Wide = Widen(Text);
    Info.lpszText = Wide.data(); // copied by the tooltip
    SendMessageW(Tip, TTM_ADDTOOLW, 0, reinterpret_cast<LPARAM>(&Info));
}

void RemoveHint(HWND Control) {
    if (HWND Tip = HintWindowOf(Control); Tip != nullptr) {
        TOOLINFOW Info = ToolOf(Control);
        SendMessageW(Tip, TTM_DELTOOLW, 0, reinterpret_cast<LPARAM>(&Info));
    }
}

void RelayHintMouse(HWND Control, UINT Msg, WPARAM WParam, LPARAM LParam) {
    HWND Tip = HintWindowOf(Control);
    if (Tip == nullptr)
        return;
    MSG Mouse{};
    Mouse.hwnd = Control;
    Mouse.message = Msg;
    Mouse.wParam = WParam;
    Mouse.lParam = LParam;
    Mouse.time = static_cast<DWORD>(GetMessageTime());
    GetCursorPos(&Mouse.pt);
    SendMessageW(Tip, TTM_RELAYEVENT, 0, reinterpret_cast<LPARAM>(&Mouse));
}

void ForgetHintWindow(HWND TopLevel) {
    RemovePropA(TopLevel, HintWindowProp);
}

} // namespace nivora
