#include "platform/controls/ColorButton.h"
#include "platform/controls/SystemColors.h"
#include "platform/win32/controls/SystemControl.h"
#include "platform/win32/core/WideText.h"

namespace nivora {

namespace {

// A system push button that we draw: the face in the control's Color, a raised edge (sunken
// while pressed), the caption with its accelerator, and the focus rectangle. The system
// still does the clicking, the keys and the accelerator.
class TColorButtonWindow : public TSystemControl {
public:
    explicit TColorButtonWindow(TColorButton& Button) : TSystemControl(Button) {}

    const char* ClassName() const override { return "BUTTON"; }
    DWORD Style() const override { return WS_TABSTOP | BS_OWNERDRAW; }

    bool Message(HWND, UINT Msg, WPARAM, LPARAM, LRESULT& Result) override {
        // The drawing covers every pixel.
        if (Msg != WM_ERASEBKGND)
            return false;
        Result = 1;
        return true;
    }

    bool Notice(HWND, UINT Msg, WPARAM WParam, LPARAM LParam, LRESULT& Result) override {
        if (Msg == WM_DRAWITEM) {
            Draw(*reinterpret_cast<const DRAWITEMSTRUCT*>(LParam));
            Result = TRUE;
            return true;
        }
        // A drawn button reports the second click of a quick pair as a double click.
        if (Msg == WM_COMMAND &&
            (HIWORD(WParam) == BN_CLICKED || HIWORD(WParam) == BN_DOUBLECLICKED)) {
            Control().Click();
            Result = 0;
            return true;
        }
        return false;
    }

private:
    void Draw(const DRAWITEMSTRUCT& Item) {
        HDC DC = Item.hDC;
        RECT Face = Item.rcItem;
        const bool Pressed = (Item.itemState & ODS_SELECTED) != 0;
        HBRUSH Brush = CreateSolidBrush(ColorToRGB(Control().Color()));
        FillRect(DC, &Face, Brush);
        DeleteObject(Brush);
        DrawEdge(DC, &Face, Pressed ? EDGE_SUNKEN : EDGE_RAISED, BF_RECT);

        RECT Text = Face;
        if (Pressed)
            OffsetRect(&Text, 1, 1);
        const HGDIOBJ OldFont = Font() != nullptr ? SelectObject(DC, Font()) : nullptr;
        const int OldMode = SetBkMode(DC, TRANSPARENT);
        const COLORREF OldColor = SetTextColor(DC, (Item.itemState & ODS_DISABLED) != 0
                                                       ? GetSysColor(COLOR_GRAYTEXT)
                                                       : ColorToRGB(Control().Font().Color));
        UINT Format = DT_CENTER | DT_VCENTER | DT_SINGLELINE;
        if ((Item.itemState & ODS_NOACCEL) != 0)
            Format |= DT_HIDEPREFIX;
        DrawTextW(DC, Widen(Control().Caption()).c_str(), -1, &Text, Format);
        SetTextColor(DC, OldColor);
        SetBkMode(DC, OldMode);
        if (OldFont != nullptr)
            SelectObject(DC, OldFont);

        if ((Item.itemState & ODS_FOCUS) != 0) {
            RECT Focus = Face;
            InflateRect(&Focus, -4, -4);
            DrawFocusRect(DC, &Focus);
        }
    }
};

} // namespace

std::unique_ptr<TSystemControl> MakeColorButtonWindow(TColorButton& Button) {
    return std::make_unique<TColorButtonWindow>(Button);
}

} // namespace nivora
