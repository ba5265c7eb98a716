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

const uint8_t* TCreditLine::Pixels() {
    if (!FPainted)
        Paint();
    return FPixels.data();
}

void TCreditLine::Paint() {
    FPixels.assign(static_cast<std::size_t>(Stride()) * Height, 0);
    FPainted = true;
    if (FWidth == 0)
        return;
    // The saver window's label, as its form describes it.
    TSmoothLabel Label(nullptr);
    Label.SetTextEngine(&FEngine);
    Label.SetAutoSize(false);
    Label.SetBounds(0, 0, FWidth, Height);
    Label.SetAlignment(taCenter);
    Label.SetColor(clBlack);
    Label.Font().Name = "Arial";
    Label.Font().Height = -11;
    Label.Font().Color = clGray;
    Label.SetCaption(FCaption);
    TFrameCanvas Canvas(TPixelTarget{FPixels.data(), Stride(), FWidth, Height, pf16bit}, FEngine);
    Label.PaintWith(Canvas);
}

} // namespace nivora
