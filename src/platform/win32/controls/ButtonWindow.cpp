#include "platform/controls/Button.h"
#include "platform/win32/controls/SystemControl.h"

namespace nivora {

namespace {

// The system's push button; its clicks (mouse, space key, accelerator) are the control's.
class TButtonWindow : public TSystemControl {
public:
    explicit TButtonWindow(TButton& Button) : TSystemControl(Button) {}

    const char* ClassName() const override { return "BUTTON"; }
    DWORD Style() const override { return WS_TABSTOP | BS_PUSHBUTTON; }

    bool Notice(HWND, UINT Msg, WPARAM WParam, LPARAM, LRESULT& Result) override {
        if (Msg != WM_COMMAND || HIWORD(WParam) != BN_CLICKED)
            return false;
        Control().Click();
        Result = 0;
        return true;
    }
};

} // namespace

std::unique_ptr<TSystemControl> MakeButtonWindow(TButton& Button) {
    return std::make_unique<TButtonWindow>(Button);
}

} // namespace nivora
