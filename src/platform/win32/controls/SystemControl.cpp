#include "platform/win32/controls/SystemControl.h"

#include "platform/controls/Button.h"
#include "platform/controls/ColorButton.h"
#include "platform/controls/Edit.h"
#include "platform/controls/GroupBox.h"
#include "platform/controls/MaskEdit.h"
#include "platform/controls/RadioButton.h"
#include "platform/controls/SystemColors.h"
#include "platform/win32/core/WideText.h"
#include "platform/win32/graphics/GdiFont.h"

#include <algorithm>

namespace nivora {

std::unique_ptr<TSystemControl> MakeEditWindow(TEdit& Edit, TMaskEdit* Masked);
std::unique_ptr<TSystemControl> MakeButtonWindow(TButton& Button);
std::unique_ptr<TSystemControl> MakeColorButtonWindow(TColorButton& Button);
std::unique_ptr<TSystemControl> MakeRadioButtonWindow(TRadioButton& Button);
std::unique_ptr<TSystemControl> MakeGroupBoxWindow(TGroupBox& Box);

std::unique_ptr<TSystemControl> MakeSystemControl(TControl& Control) {
    // Derived classes first.
    if (auto* Button = dynamic_cast<TColorButton*>(&Control))
        return MakeColorButtonWindow(*Button);
    if (auto* Button = dynamic_cast<TButton*>(&Control))
        return MakeButtonWindow(*Button);
    if (auto* Button = dynamic_cast<TRadioButton*>(&Control))
        return MakeRadioButtonWindow(*Button);
    if (auto* Box = dynamic_cast<TGroupBox*>(&Control))
        return MakeGroupBoxWindow(*Box);
    if (auto* Edit = dynamic_cast<TEdit*>(&Control))
        return MakeEditWindow(*Edit, dynamic_cast<TMaskEdit*>(Edit));
    return nullptr;
}

std::string WindowText(HWND Window) {
    std::wstring Text(static_cast<std::size_t>(std::max(0, GetWindowTextLengthW(Window))), L'\0');
    if (!Text.empty())
        Text.resize(static_cast<std::size_t>(
            GetWindowTextW(Window, Text.data(), static_cast<int>(Text.size()) + 1)));
    return Narrow(Text);
}

TSystemControl::~TSystemControl() {
    if (FFont != nullptr)
        DeleteObject(FFont);
    if (FBrush != nullptr)
        DeleteObject(FBrush);
}

void TSystemControl::Reflect(HWND Window) {
    // Setting the same text again would still move an edit's caret and report a change.
    if (WindowText(Window) != FControl.Caption())
        SetWindowTextW(Window, Widen(FControl.Caption()).c_str());
    HFONT Old = nullptr;
    if (FFont == nullptr || !(FFontMade == FControl.Font())) {
        if (HFONT Made = CreateGdiFont(FControl.Font()); Made != nullptr) {
            Old = FFont;
            FFont = Made;
            FFontMade = FControl.Font();
        }
    }
    // A window made again for the same control has no font yet.
    if (FFont != nullptr &&
        reinterpret_cast<HFONT>(SendMessageA(Window, WM_GETFONT, 0, 0)) != FFont)
        SendMessageA(Window, WM_SETFONT, reinterpret_cast<WPARAM>(FFont), TRUE);
    if (Old != nullptr)
        DeleteObject(Old);
}

bool TSystemControl::Message(HWND, UINT, WPARAM, LPARAM, LRESULT&) {
    return false;
}

bool TSystemControl::Notice(HWND, UINT, WPARAM, LPARAM, LRESULT&) {
    return false;
}

LRESULT TSystemControl::ColorReply(HDC DC) {
    const TColor Back = ColorToRGB(FControl.Color());
    if (FBrush == nullptr || Back != FBrushColor) {
        HBRUSH Made = CreateSolidBrush(Back);
        if (FBrush != nullptr)
            DeleteObject(FBrush);
        FBrush = Made;
        FBrushColor = Back;
    }
    SetTextColor(DC, ColorToRGB(FControl.Font().Color));
    SetBkColor(DC, Back);
    return reinterpret_cast<LRESULT>(FBrush);
}

} // namespace nivora
