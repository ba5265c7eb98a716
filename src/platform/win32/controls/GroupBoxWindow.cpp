#include "platform/controls/GroupBox.h"
#include "platform/win32/controls/SystemControl.h"

namespace nivora {

namespace {

// The system's group box. Its children's commands and colour requests come to its window,
// which the peer passes on to the children's controls as a form's would.
class TGroupBoxWindow : public TSystemControl {
public:
    explicit TGroupBoxWindow(TGroupBox& Box) : TSystemControl(Box) {}

    const char* ClassName() const override { return "BUTTON"; }
    DWORD Style() const override { return BS_GROUPBOX | WS_CLIPCHILDREN; }
    // Tab and the arrow keys go on into its radio buttons.
    DWORD ExStyle() const override { return WS_EX_CONTROLPARENT; }

    bool Notice(HWND, UINT Msg, WPARAM WParam, LPARAM, LRESULT& Result) override {
        if (Msg != WM_CTLCOLORSTATIC && Msg != WM_CTLCOLORBTN)
            return false;
        Result = ColorReply(reinterpret_cast<HDC>(WParam));
        return true;
    }
};

} // namespace

std::unique_ptr<TSystemControl> MakeGroupBoxWindow(TGroupBox& Box) {
    return std::make_unique<TGroupBoxWindow>(Box);
}

} // namespace nivora
