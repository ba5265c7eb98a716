#pragma once

#include "platform/Component.h"
#include "platform/Graphics.h"
#include "platform/Rect.h"

#include <cstdint>
#include <functional>

namespace nivora {

enum TMouseButton : uint8_t { mbLeft, mbRight, mbMiddle };

// Bits: 1 shift, 2 alt, 4 ctrl, 8 left, 16 right, 32 middle, 64 double click.
using TShiftState = uint8_t;

using TNotifyEvent = std::function<void(TObject* Sender)>;
using TMouseEvent = std::function<void(TObject* Sender, TMouseButton Button, TShiftState Shift,
                                       int32_t X, int32_t Y)>;
using TMouseMoveEvent =
    std::function<void(TObject* Sender, TShiftState Shift, int32_t X, int32_t Y)>;

// A visual component: position, size and mouse input. The window behind it, where there is
// one, belongs to the platform's own controls.
class TControl : public TComponent {
public:
    explicit TControl(TComponent* AOwner) : TComponent(AOwner) {}

    int32_t Left() const { return FLeft; }
    int32_t Top() const { return FTop; }
    int32_t Width() const { return FWidth; }
    int32_t Height() const { return FHeight; }
    TRect ClientRect() const { return TRect{0, 0, FWidth, FHeight}; }

    virtual void SetBounds(int32_t ALeft, int32_t ATop, int32_t AWidth, int32_t AHeight);
    void SetWidth(int32_t Value) { SetBounds(FLeft, FTop, Value, FHeight); }
    void SetHeight(int32_t Value) { SetBounds(FLeft, FTop, FWidth, Value); }

    bool Enabled() const { return FEnabled; }
    virtual void SetEnabled(bool Value) { FEnabled = Value; }

    TFont& Font() { return FFont; }

    // Entry points for input, in window coordinates.
    virtual void MouseDown(TMouseButton Button, TShiftState Shift, int32_t X, int32_t Y);
    virtual void MouseMove(TShiftState Shift, int32_t X, int32_t Y);
    virtual void MouseUp(TMouseButton Button, TShiftState Shift, int32_t X, int32_t Y);

    TNotifyEvent OnResize;
    TNotifyEvent OnClick;

private:
    int32_t FLeft = 0;
    int32_t FTop = 0;
    int32_t FWidth = 0;
    int32_t FHeight = 0;
    bool FEnabled = true;
    TFont FFont;
};

} // namespace nivora
