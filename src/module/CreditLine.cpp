/*
 * Caches the painted strip: the setters only mark it stale, and only when the value, after
 * clamping, really changes. Several changes before the next Pixels call therefore cost one
 * repaint.
 */
#include "module/CreditLine.h"

#include "module/FrameCanvas.h"
#include "text/SmoothLabel.h"

#include <algorithm>

namespace nivora {

void TCreditLine::SetCaption(const std::string& Value) {
    if (Value != FCaption)
        FPainted = false;
    FCaption = Value;
}

void TCreditLine::SetWidth(int32_t Value) {
    Value = std::max(0, Value);
    if (Value != FWidth)
        FPainted = false;
    FWidth = Value;
}

void TCreditLine::SetScale(int32_t Value) {
    Value = std::max(1, Value);
    if (Value != FScale)
        FPainted = false;
    FScale = Value;
}

// The pointer holds until a later call repaints, as that may reallocate the vector.
const uint8_t* TCreditLine::Pixels() {
    if (!FPainted)
        Paint();
    return FPixels.data();
}

void TCreditLine::Paint() {
    FPixels.assign(static_cast<std::size_t>(Stride()) * Height(), 0);
    // Set before the early return, so a strip of zero width counts as painted and is not tried
    // again on each call.
    FPainted = true;
    if (FWidth == 0)
        return;
    TSmoothLabel Label(nullptr);
    Label.SetTextEngine(&FEngine);
    TCreditLineStyle::Apply(Label, FScale);
    Label.SetBounds(0, 0, FWidth, Height());
    Label.SetCaption(FCaption);
    TFrameCanvas Canvas(TPixelTarget{FPixels.data(), Stride(), FWidth, Height(), pf16bit}, FEngine);
    Label.PaintWith(Canvas);
}

} // namespace nivora
