#pragma once

#include "platform/core/Rect.h"

#include <cstdint>
#include <memory>

namespace nivora {

class TCanvas;
class TControl;

// What sort of window stands behind a control.
enum TWindowKind : uint8_t {
    wkChild,    // a child window the control paints itself
    wkForm,     // a top-level window
    wkScrollBar // the system's scroll bar
};

// The platform's window behind one control. The control tells it what changed; the window
// turns the system's messages back into calls on the control (bounds, Paint through
// PaintWith, mouse and key handlers, WindowMessage). Natively there is no window at all.
class IWindowPeer {
public:
    virtual ~IWindowPeer() = default; // destroys the window

    virtual bool HandleAllocated() const = 0;
    // The native handle (an HWND on Windows), or nullptr.
    virtual void* Handle() const = 0;
    // Makes the window; the parent's window, where one is needed, exists already.
    virtual void CreateHandle() = 0;
    virtual void DestroyHandle() = 0;

    virtual void BoundsChanged() = 0;
    virtual void ParentChanged() = 0;
    virtual void VisibleChanged() = 0;
    // Caption, Color, Enabled, Font or a property of the control's own class.
    virtual void PropertiesChanged() = 0;

    // The client area in the control's own coordinates; meaningful while a window exists.
    virtual TRect ClientRect() const = 0;
    virtual void Invalidate() = 0;
    // Paints what is invalid now, without waiting for the message loop.
    virtual void Update() = 0;
    virtual void SetFocus() = 0;
    virtual bool Focused() const = 0;
    // A canvas over the window's client area for drawing outside Paint; nullptr without a
    // window. It lives as long as the window.
    virtual TCanvas* Canvas() = 0;
};

std::unique_ptr<IWindowPeer> CreateWindowPeer(TControl& Control, TWindowKind Kind);

} // namespace nivora
