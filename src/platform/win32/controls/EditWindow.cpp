#include "platform/controls/Edit.h"
#include "platform/controls/MaskEdit.h"
#include "platform/win32/controls/SystemControl.h"

#include <optional>

namespace nivora {

namespace {

std::optional<std::string> ClipboardText(HWND Window) {
    if (!OpenClipboard(Window))
        return std::nullopt;
    std::optional<std::string> Text;
    if (HANDLE Data = GetClipboardData(CF_TEXT); Data != nullptr) {
        if (const auto* Chars = static_cast<const char*>(GlobalLock(Data)); Chars != nullptr) {
            // The memory may be larger than the text, and need not hold a NUL at all.
            const std::size_t Size = GlobalSize(Data);
            std::size_t Length = 0;
            while (Length < Size && Chars[Length] != '\0')
                ++Length;
            Text.emplace(Chars, Length);
            GlobalUnlock(Data);
        }
    } else {
        Text.emplace();
    }
    CloseClipboard();
    return Text;
}

// The system's edit control. Every change of its text comes back as Text; a masked edit
// also refuses pastes its mask does not take (keys go through the control's KeyPress).
class TEditWindow : public TSystemControl {
public:
    TEditWindow(TEdit& Edit, TMaskEdit* Masked)
        : TSystemControl(Edit), FEdit(Edit), FMasked(Masked) {}

    const char* ClassName() const override { return "EDIT"; }
    DWORD Style() const override { return WS_TABSTOP | ES_AUTOHSCROLL; }
    DWORD ExStyle() const override { return WS_EX_CLIENTEDGE; }

    void Reflect(HWND Window) override {
        TSystemControl::Reflect(Window);
        SendMessageA(Window, EM_LIMITTEXT, static_cast<WPARAM>(FEdit.MaxLength()), 0);
    }

    bool Message(HWND Window, UINT Msg, WPARAM, LPARAM, LRESULT& Result) override {
        if (Msg != WM_PASTE || FMasked == nullptr)
            return false;
        const std::optional<std::string> Text = ClipboardText(Window);
        if (Text && FMasked->CanPaste(*Text))
            return false;
        MessageBeep(MB_OK);
        Result = 0;
        return true;
    }

    bool Notice(HWND Window, UINT Msg, WPARAM WParam, LPARAM, LRESULT& Result) override {
        if (Msg != WM_COMMAND || HIWORD(WParam) != EN_CHANGE)
            return false;
        FEdit.TakeWindowText(WindowText(Window));
        Result = 0;
        return true;
    }

private:
    TEdit& FEdit;
    TMaskEdit* FMasked;
};

} // namespace

std::unique_ptr<TSystemControl> MakeEditWindow(TEdit& Edit, TMaskEdit* Masked) {
    return std::make_unique<TEditWindow>(Edit, Masked);
}

} // namespace nivora
