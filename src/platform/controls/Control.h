#pragma once

#include "platform/controls/Component.h"
#include "platform/controls/WindowPeer.h"
#include "platform/core/Rect.h"
#include "platform/graphics/Canvas.h"
#include "platform/graphics/Graphics.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace nivora {

enum TMouseButton : uint8_t { mbLeft, mbRight, mbMiddle };

// Bits: 1 shift, 2 alt, 4 ctrl, 8 left, 16 right, 32 middle, 64 double click.
using TShiftState = uint8_t;
constexpr TShiftState ssShift = 1;
constexpr TShiftState ssAlt = 2;
constexpr TShiftState ssCtrl = 4;
constexpr TShiftState ssLeft = 8;
constexpr TShiftState ssRight = 16;
constexpr TShiftState ssMiddle = 32;
constexpr TShiftState ssDouble = 64;

// Where a control sits in its parent. alTop, alBottom, alLeft and alRight take an edge of
// the parent's client area that is still free, in that order of kinds; alClient then takes
// what is left.
enum TAlign : uint8_t { alNone, alTop, alBottom, alLeft, alRight, alClient };

// The mouse pointer over a control; crDefault leaves the window's own.
using TCursor = int16_t;
constexpr TCursor crDefault = 0;
constexpr TCursor crArrow = -2;
constexpr TCursor crCross = -3;
constexpr TCursor crIBeam = -4;
constexpr TCursor crHourGlass = -11;
constexpr TCursor crNo = -18;
constexpr TCursor crHandPoint = -21;

using TNotifyEvent = std::function<void(TObject* Sender)>;
using TMouseEvent = std::function<void(TObject* Sender, TMouseButton Button, TShiftState Shift,
                                       int32_t X, int32_t Y)>;
using TMouseMoveEvent =
    std::function<void(TObject* Sender, TShiftState Shift, int32_t X, int32_t Y)>;
// Key is a virtual-key code; a handler that sets it to 0 consumes the key.
using TKeyEvent = std::function<void(TObject* Sender, uint16_t& Key, TShiftState Shift)>;
using TKeyPressEvent = std::function<void(TObject* Sender, char& Key)>;
// MousePos in screen coordinates; Handled stops the turn going further.
using TMouseWheelEvent = std::function<void(TObject* Sender, TShiftState Shift, int32_t WheelDelta,
                                            TPoint MousePos, bool& Handled)>;
using TMouseWheelUpDownEvent =
    std::function<void(TObject* Sender, TShiftState Shift, TPoint MousePos, bool& Handled)>;

// A message of a control's window that the control classes do not handle themselves: the
// system's own words, which only its half of the platform reads, and the answer to give.
struct TMessage {
    struct TNative {
        uint32_t Message = 0;
        uint64_t WParam = 0;
        int64_t LParam = 0;
    } Native;
    int64_t Result = 0;
};

// A visual component: position, size, alignment among its parent's children, painting and
// input. On Windows it has a window behind it (see IWindowPeer) once its parent has one;
// natively it has none and behaves the same otherwise.
class TControl : public TComponent {
public:
    explicit TControl(TComponent* AOwner);
    ~TControl() override;

    // Children are not owned: their owner frees them. A control freed before its children
    // leaves them without a parent.
    TControl* Parent() const { return FParent; }
    void SetParent(TControl* AParent);
    int32_t ControlCount() const { return static_cast<int32_t>(FControls.size()); }
    TControl* Controls(int32_t Index) const { return FControls.at(Index); }

    int32_t Left() const { return FLeft; }
    int32_t Top() const { return FTop; }
    int32_t Width() const { return FWidth; }
    int32_t Height() const { return FHeight; }
    TRect BoundsRect() const { return TRect{FLeft, FTop, FLeft + FWidth, FTop + FHeight}; }
    // The area children are laid out in, in this control's coordinates: the window's client
    // area (inside a form's border) or, without a window, the whole control.
    TRect ClientRect() const;
    int32_t ClientWidth() const { return ClientRect().Right; }
    int32_t ClientHeight() const { return ClientRect().Bottom; }
    // Sizes the control around a client area of that size. Asked before the window exists,
    // the size is asked again once it does, when its border is known.
    void SetClientSize(int32_t AWidth, int32_t AHeight);
    void SetClientWidth(int32_t Value) { SetClientSize(Value, ClientHeight()); }
    void SetClientHeight(int32_t Value) { SetClientSize(ClientWidth(), Value); }

    virtual void SetBounds(int32_t ALeft, int32_t ATop, int32_t AWidth, int32_t AHeight);
    void SetLeft(int32_t Value) { SetBounds(Value, FTop, FWidth, FHeight); }
    void SetTop(int32_t Value) { SetBounds(FLeft, Value, FWidth, FHeight); }
    void SetWidth(int32_t Value) { SetBounds(FLeft, FTop, Value, FHeight); }
    void SetHeight(int32_t Value) { SetBounds(FLeft, FTop, FWidth, Value); }

    TAlign Align() const { return FAlign; }
    void SetAlign(TAlign Value);
    // Lays the aligned children out again; runs by itself on every change that moves them.
    void Realign();

    bool Visible() const { return FVisible; }
    virtual void SetVisible(bool Value);
    void Show() { SetVisible(true); }
    void Hide() { SetVisible(false); }
    bool Enabled() const { return FEnabled; }
    virtual void SetEnabled(bool Value);
    TColor Color() const { return FColor; }
    // Also ends ParentColor.
    void SetColor(TColor Value);
    // Takes the parent's Color, and follows it, until Color is set.
    bool ParentColor() const { return FParentColor; }
    void SetParentColor(bool Value);
    // A form's title, a label's text.
    const std::string& Caption() const { return FCaption; }
    void SetCaption(const std::string& Value);
    TFont& Font() { return FFont; }
    void SetFont(const TFont& Value);
    // Set by controls that paint every pixel themselves: their window is then not cleared to
    // Color before Paint, which would only flicker.
    bool Opaque() const { return FOpaque; }
    void SetOpaque(bool Value) { FOpaque = Value; }
    // Read by the window whenever the mouse moves over it.
    TCursor Cursor() const { return FCursor; }
    void SetCursor(TCursor Value) { FCursor = Value; }
    // A tip shown while the mouse rests on the control, when ShowHint is on.
    const std::string& Hint() const { return FHint; }
    void SetHint(const std::string& Value);
    bool ShowHint() const { return FShowHint; }
    void SetShowHint(bool Value);

    // The window. Handle() makes it when it can (a form always; another control when its
    // parent's window can be made) and returns the native handle (an HWND on Windows), or
    // nullptr natively. The window lives until the control goes or leaves its parent.
    bool HandleAllocated() const;
    void* Handle();
    void HandleNeeded();
    void DestroyHandle();

    // While Paint runs, the canvas it paints on; otherwise the window's own canvas (for
    // drawing straight onto the window, as a frame's copy does), or nullptr without a window.
    TCanvas* Canvas();
    void Invalidate();
    // Paints the invalid parts now.
    void Update();
    void Repaint();
    // The window's paint request: runs Paint with ACanvas as Canvas().
    void PaintWith(TCanvas& ACanvas);

    void SetFocus();
    bool Focused() const;

    // Input in window coordinates. The base handlers fire the events; a class overriding
    // them calls the base first.
    virtual void MouseDown(TMouseButton Button, TShiftState Shift, int32_t X, int32_t Y);
    virtual void MouseMove(TShiftState Shift, int32_t X, int32_t Y);
    virtual void MouseUp(TMouseButton Button, TShiftState Shift, int32_t X, int32_t Y);
    virtual void KeyDown(uint16_t& Key, TShiftState Shift);
    virtual void KeyUp(uint16_t& Key, TShiftState Shift);
    virtual void KeyPress(char& Key);
    // The wheel turned by WheelDelta (120 a notch, positive away from the user): OnMouseWheel,
    // then unless it handled the turn OnMouseWheelUp or OnMouseWheelDown. False when none
    // handled it; the window then passes the turn on to its parent.
    virtual bool DoMouseWheel(TShiftState Shift, int32_t WheelDelta, TPoint MousePos);
    // The mouse came over the control or left it; each fires its event once per visit.
    virtual void MouseEnter();
    virtual void MouseLeave();
    bool MouseInControl() const { return FMouseInControl; }
    // Fires OnClick. The base mouse handlers call it for a left button pressed and released
    // over the control, unless the control's clicks come from elsewhere (see ClickEvents).
    virtual void Click();

    // Where the window delivers keys: the form sees them first when it previews keys, and a
    // key it sets to 0 goes no further.
    void DispatchKeyDown(uint16_t& Key, TShiftState Shift);
    void DispatchKeyUp(uint16_t& Key, TShiftState Shift);
    void DispatchKeyPress(char& Key);

    // Every message of the window before its default handling; true when handled, with
    // Message.Result as the answer.
    virtual bool WindowMessage(TMessage& Message);
    // The system moved or sized the window: takes the bounds without moving it back.
    void WindowBoundsChanged(int32_t ALeft, int32_t ATop, int32_t AWidth, int32_t AHeight);

    // The form this control sits on (itself for a form), or nullptr.
    TControl* TopLevelControl();

    // Scales by M/D a form's client size or a child's edges (controls that do not meet at
    // one scale do not meet at another), every font, and the children alike.
    virtual void ChangeScale(int32_t M, int32_t D);

    TNotifyEvent OnResize;
    TNotifyEvent OnClick;
    TNotifyEvent OnMouseEnter;
    TNotifyEvent OnMouseLeave;
    TMouseEvent OnMouseDown;
    TMouseMoveEvent OnMouseMove;
    TMouseEvent OnMouseUp;
    TKeyEvent OnKeyDown;
    TKeyEvent OnKeyUp;
    TKeyPressEvent OnKeyPress;
    TMouseWheelEvent OnMouseWheel;
    TMouseWheelUpDownEvent OnMouseWheelDown;
    TMouseWheelUpDownEvent OnMouseWheelUp;

protected:
    virtual void Paint();
    virtual TWindowKind WindowKind() const { return wkChild; }
    // True for a form that sees its controls' keys first.
    virtual bool PreviewsKeys() const { return false; }
    // A form is focused through its window; the focus then goes on to its active control.
    virtual void ChildFocused(TControl*) {}
    // After Caption or Font changed, for classes whose size or look follows them.
    virtual void TextChanged() {}
    virtual void FontChanged() {}
    // Tells the window that a property it shows has changed.
    void PropertiesChanged();
    IWindowPeer* Peer() const { return FPeer.get(); }
    // Stores Visible only; for classes that show themselves their own way.
    void StoreVisible(bool Value) { FVisible = Value; }
    // Stores Caption only: the window already shows it (text typed into an edit).
    void StoreCaption(const std::string& Value) { FCaption = Value; }
    // Off for controls whose clicks the system reports (buttons), so none counts twice.
    bool ClickEvents() const { return FClickEvents; }
    void SetClickEvents(bool Value) { FClickEvents = Value; }

private:
    void ApplyBounds(int32_t ALeft, int32_t ATop, int32_t AWidth, int32_t AHeight, bool FromWindow);
    void ParentRealign();
    void AlignControls();
    void ApplyColor(TColor Value);

    TControl* FParent = nullptr;
    std::vector<TControl*> FControls; // not owned, in insertion order
    int32_t FLeft = 0;
    int32_t FTop = 0;
    int32_t FWidth = 0;
    int32_t FHeight = 0;
    TAlign FAlign = alNone;
    bool FVisible = true;
    bool FEnabled = true;
    bool FOpaque = false;
    bool FAligning = false;
    bool FParentColor = false;
    bool FShowHint = false;
    bool FClickEvents = true;
    bool FClicking = false;
    bool FMouseInControl = false;
    TColor FColor = clSilver;
    TCursor FCursor = crDefault;
    std::string FCaption;
    std::string FHint;
    TFont FFont;
    std::optional<TPoint> FWantedClientSize;
    TCanvas* FPaintCanvas = nullptr;
    std::unique_ptr<IWindowPeer> FPeer;
};

} // namespace nivora
