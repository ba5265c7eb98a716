#pragma once

#include <cstdint>
#include <vector>

namespace nivora::pictures {

// A colour with channels in [0, 1] (values outside are kept and clipped when quantised).
struct TRgb {
    double R = 0;
    double G = 0;
    double B = 0;
};

TRgb operator+(TRgb A, TRgb B);
TRgb operator*(TRgb A, double K);
TRgb Mix(TRgb A, TRgb B, double T);
// From 0xRRGGBB.
TRgb Hex(uint32_t RGB);

// The working picture of the tool: full-precision colours, row 0 at the top.
class TRgbImage {
public:
    TRgbImage(int32_t Width, int32_t Height, TRgb Fill = {});

    int32_t Width() const { return FWidth; }
    int32_t Height() const { return FHeight; }
    bool Contains(int32_t X, int32_t Y) const {
        return X >= 0 && Y >= 0 && X < FWidth && Y < FHeight;
    }
    TRgb& At(int32_t X, int32_t Y) { return FPixels[Index(X, Y)]; }
    const TRgb& At(int32_t X, int32_t Y) const { return FPixels[Index(X, Y)]; }

    // Paints Colour over the pixel with opacity Alpha; outside pixels are ignored.
    void Blend(int32_t X, int32_t Y, TRgb Colour, double Alpha);
    // Adds light: Colour times Amount.
    void Add(int32_t X, int32_t Y, TRgb Colour, double Amount);

private:
    std::size_t Index(int32_t X, int32_t Y) const {
        return static_cast<std::size_t>(Y) * static_cast<std::size_t>(FWidth) +
               static_cast<std::size_t>(X);
    }

    int32_t FWidth;
    int32_t FHeight;
    std::vector<TRgb> FPixels;
};

} // namespace nivora::pictures
