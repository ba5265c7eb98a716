#include "platform/controls/RadioButton.h"
#include "platform/win32/controls/SystemControl.h"

namespace nivora {

namespace {

// The system's radio button, which unchecks the others of its group itself. Every check
// it is given, by us, by the user's click or by the system, comes back as Checked. Only the
// checked button of a group is a tab stop, as in the system's dialogs: tabbing into the
// group lands on the choice.
class TRadioButtonWindow : public TSystemControl {
public:
    explicit TRadioButtonWindow(TRadioButton& Button) : TSystemControl(Button), FButton(Button) {}

    const char* ClassName() const override { return "BUTTON"; }
    DWORD Style() const override { return BS_AUTORADIOBUTTON; }

    void Reflect(HWND Window) override {
        TSystemControl::Reflect(Window);
        const WPARAM Check = FButton.Checked() ? BST_CHECKED : BST_UNCHECKED;
        if (static_cast<WPARAM>(SendMessageA(Window, BM_GETCHECK, 0, 0)) != Check)
            SendMessageA(Window, BM_SETCHECK, Check, 0);
        SetTabStop(Window, FButton.Checked());
    }

    bool Message(HWND Window, UINT Msg, WPARAM WParam, LPARAM, LRESULT&) override {
        if (Msg == BM_SETCHECK) {
            FButton.TakeWindowChecked(WParam == BST_CHECKED);
            SetTabStop(Window, WParam == BST_CHECKED);
        }
        return false;
    }

    bool Notice(HWND Window, UINT Msg, WPARAM WParam, LPARAM, LRESULT& Result) override {
        if (Msg == WM_CTLCOLORSTATIC) {
            Result = ColorReply(reinterpret_cast<HDC>(WParam));
            return true;
        }
        if (Msg != WM_COMMAND || HIWORD(WParam) != BN_CLICKED)
            return false;
        if (SendMessageA(Window, BM_GETCHECK, 0, 0) == BST_CHECKED)
            FButton.Click();
        Result = 0;
        return true;
    }

private:
    static void SetTabStop(HWND Window, bool Value) {
        const LONG_PTR Style = GetWindowLongPtrA(Window, GWL_STYLE);
        const LONG_PTR Wanted = Value ? Style | WS_TABSTOP : Style & ~LONG_PTR{WS_TABSTOP};
        if (Wanted != Style)
            SetWindowLongPtrA(Window, GWL_STYLE, Wanted);
    }

    TRadioButton& FButton;
};

} // namespace

std::unique_ptr<TSystemControl> MakeRadioButtonWindow(TRadioButton& Button) {
    return std::make_unique<TRadioButtonWindow>(Button);
}

} // namespace nivora
