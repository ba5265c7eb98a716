#pragma once

#include "platform/controls/Form.h"
#include "platform/controls/WindowPeer.h"
#include "platform/win32/controls/SystemControl.h"
#include "platform/win32/graphics/GdiCanvas.h"

#include <windows.h>

#include <memory>
#include <optional>

namespace nivora {

class TScrollBar;

// The window procedure of a system control we subclassed, for its messages after its peer
// let go of it.
inline constexpr char SystemProcProp[] = "NivoraSystemProc";

// The window behind one control: our own window class for forms and painted controls, the
// system's scroll bar for scroll bars, and for edits and buttons the system's class,
// subclassed, with a TSystemControl for what is particular to it. Messages come back to the
// control through Dispatch, which hands each family of them to a handler of its own.
class TWin32WindowPeer : public IWindowPeer {
public:
    TWin32WindowPeer(TControl& Control, TWindowKind Kind) : FControl(Control), FKind(Kind) {}
    ~TWin32WindowPeer() override { DestroyHandle(); }

    bool HandleAllocated() const override { return FHandle != nullptr; }
    void* Handle() const override { return FHandle; }
    void CreateHandle() override;
    void DestroyHandle() override;
    void BoundsChanged() override;
    void ParentChanged() override;
    void VisibleChanged() override;
    void PropertiesChanged() override;
    TRect ClientRect() const override;
    void Invalidate() override;
    void Update() override;
    void SetFocus() override;
    bool Focused() const override;
    TCanvas* Canvas() override;

    static LRESULT CALLBACK WindowProc(HWND Window, UINT Msg, WPARAM WParam, LPARAM LParam);

private:
    // One message as Dispatch hands it on.
    struct TWinMessage {
        HWND Window;
        UINT Msg;
        WPARAM WParam;
        LPARAM LParam;
        // Taken before any handler ran: a handler may end the window and its subclassing.
        WNDPROC SystemProc;

        // What the system's control, or the system, does with this message or another.
        LRESULT Default() const { return Default(Msg, WParam, LParam); }
        LRESULT Default(UINT M, WPARAM W, LPARAM L) const;
        // The system's control does its part of the mouse first, as it would unsubclassed.
        LRESULT SystemFirst() const { return SystemProc != nullptr ? Default() : 0; }
    };
    // A family's answer to a message; none when the message goes on to Default.
    using THandled = std::optional<LRESULT>;

    static TWin32WindowPeer* FromHandle(HWND Window);
    static void RegisterControlClass();
    // Still the peer of Window: a handler may have ended either.
    bool Alive(HWND Window) const { return FromHandle(Window) == this; }
    LRESULT Dispatch(HWND Window, UINT Msg, WPARAM WParam, LPARAM LParam);
    // The families of messages.
    THandled ChildNotice(const TWinMessage& M);
    THandled PaintMessage(const TWinMessage& M);
    THandled MouseMessage(const TWinMessage& M);
    THandled KeyMessage(const TWinMessage& M);
    THandled FormMessage(const TWinMessage& M);
    LRESULT WindowEnded(const TWinMessage& M);
    // The mouse family's parts.
    LRESULT MouseButton(const TWinMessage& M, bool Down);
    LRESULT MouseMove(const TWinMessage& M);
    THandled CursorShape(const TWinMessage& M);
    THandled MouseWheel(const TWinMessage& M);
    // The form family's parts.
    LRESULT Activated(const TWinMessage& M);
    LRESULT DpiChanged(const TWinMessage& M);

    void Paint();
    void EraseBackground(HDC DC);
    void TakeBoundsFromWindow();
    void ReleaseCanvas();
    void ReflectForm(TForm& Form);
    void ReflectScrollBar(TScrollBar& Bar);
    TForm& Form() { return static_cast<TForm&>(FControl); }

    TControl& FControl;
    const TWindowKind FKind;
    HWND FHandle = nullptr;
    // Keeps its brush, pen and font from one paint to the next, as the control's canvas.
    TGdiCanvas FCanvas;
    bool FCanvasHasWindowDC = false;
    std::unique_ptr<TSystemControl> FSystem;
    WNDPROC FSystemProc = nullptr;
};

} // namespace nivora
