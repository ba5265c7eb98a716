#include "platform/Control.h"

namespace nivora {

void TControl::SetBounds(int32_t ALeft, int32_t ATop, int32_t AWidth, int32_t AHeight) {
    const bool Resized = AWidth != FWidth || AHeight != FHeight;
    FLeft = ALeft;
    FTop = ATop;
    FWidth = AWidth;
    FHeight = AHeight;
    if (Resized && OnResize)
        OnResize(this);
}

void TControl::MouseDown(TMouseButton, TShiftState, int32_t, int32_t) {}
void TControl::MouseMove(TShiftState, int32_t, int32_t) {}
void TControl::MouseUp(TMouseButton, TShiftState, int32_t, int32_t) {}

} // namespace nivora
