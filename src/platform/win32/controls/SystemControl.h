#pragma once

#include <windows.h>

#include "platform/graphics/Graphics.h"

#include <memory>
#include <string>

namespace nivora {

class TControl;

// A control that stands on one of the system's own window classes (edit, button): what its
// window is made of, and what of the window's talk comes back to the control. The window
// peer makes the window, hands it the control's properties through Reflect, gives this the
// first look at the window's messages and passes on the notices the window sends its parent.
class TSystemControl {
public:
    explicit TSystemControl(TControl& Control) : FControl(Control) {}
    virtual ~TSystemControl();
    TSystemControl(const TSystemControl&) = delete;
    TSystemControl& operator=(const TSystemControl&) = delete;

    virtual const char* ClassName() const = 0;
    // Beyond WS_CHILD, WS_VISIBLE and WS_CLIPSIBLINGS.
    virtual DWORD Style() const = 0;
    virtual DWORD ExStyle() const { return 0; }

    // Brings the window up to the control (text, font and what the class adds); after the
    // window is made and whenever the control's properties changed.
    virtual void Reflect(HWND Window);
    // A message for the window before anyone else sees it; true when handled, with Result.
    virtual bool Message(HWND Window, UINT Msg, WPARAM WParam, LPARAM LParam, LRESULT& Result);
    // WM_COMMAND, WM_DRAWITEM or WM_CTLCOLOR* that the window sent its parent.
    virtual bool Notice(HWND Window, UINT Msg, WPARAM WParam, LPARAM LParam, LRESULT& Result);

protected:
    TControl& Control() const { return FControl; }
    // The control's font as selected into the window; lives as long as this.
    HFONT Font() const { return FFont; }
    // The answer to WM_CTLCOLOR*: text in the font's colour on the control's Color.
    LRESULT ColorReply(HDC DC);

private:
    TControl& FControl;
    HFONT FFont = nullptr;
    TFont FFontMade;
    HBRUSH FBrush = nullptr;
    TColor FBrushColor = 0;
};

// The system's part of Control, or nullptr for a control that paints itself.
std::unique_ptr<TSystemControl> MakeSystemControl(TControl& Control);

std::string WindowText(HWND Window);

} // namespace nivora
