/*
 * Colour arithmetic and the two bounds-checked ways to write a pixel: Blend moves it towards a
 * colour, Add piles light on top, and neither clips the channels.
 */
#include "RgbImage.h"

namespace nivora::pictures {

TRgb operator+(TRgb A, TRgb B) {
    return {A.R + B.R, A.G + B.G, A.B + B.B};
}

TRgb operator*(TRgb A, double K) {
    return {A.R * K, A.G * K, A.B * K};
}

TRgb Mix(TRgb A, TRgb B, double T) {
    return {A.R + (B.R - A.R) * T, A.G + (B.G - A.G) * T, A.B + (B.B - A.B) * T};
}

TRgb Hex(uint32_t RGB) {
    return {((RGB >> 16) & 0xFF) / 255.0, ((RGB >> 8) & 0xFF) / 255.0, (RGB & 0xFF) / 255.0};
}

// Both sizes are widened before the multiplication, so a large picture cannot overflow int32_t;
// neither may be negative.
TRgbImage::TRgbImage(int32_t Width, int32_t Height, TRgb Fill)
    : FWidth(Width), FHeight(Height),
      FPixels(static_cast<std::size_t>(Width) * static_cast<std::size_t>(Height), Fill) {}

void TRgbImage::Blend(int32_t X, int32_t Y, TRgb Colour, double Alpha) {
    if (!Contains(X, Y) || Alpha <= 0)
        return;
    TRgb& P = At(X, Y);
    P = Alpha >= 1 ? Colour : Mix(P, Colour, Alpha);
}

void TRgbImage::Add(int32_t X, int32_t Y, TRgb Colour, double Amount) {
    if (!Contains(X, Y) || Amount <= 0)
        return;
    TRgb& P = At(X, Y);
    P = P + Colour * Amount;
}

} // namespace nivora::pictures
