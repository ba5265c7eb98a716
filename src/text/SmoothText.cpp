#include "text/SmoothText.h"

namespace nivora {

TSmoothTextEngine& SmoothTextEngine() {
    static TSmoothTextEngine Engine;
    return Engine;
}

int32_t SmoothTextWidth(TCanvas& Canvas, const std::string& Text) {
    return SmoothTextEngine().SmoothTextWidth(Canvas.Font(), Text);
}

int32_t SmoothTextHeight(TCanvas& Canvas, const std::string& Text) {
    return SmoothTextEngine().SmoothTextHeight(Canvas.Font(), Text);
}

void DrawSmoothText(TCanvas& Canvas, int32_t X, int32_t Y, TAlignment Alignment,
                    const std::string& Text) {
    SmoothTextEngine().DrawSmoothText(Canvas, X, Y, Alignment, Text);
}

} // namespace nivora
