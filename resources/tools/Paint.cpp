/*
 * Puts shapes onto an image by joining two steps: a rasteriser reports pixels with their coverage,
 * and a shader gives each one its colour. The flat-colour overloads wrap the colour in a constant
 * shader and pass it to the shader overloads, so the blending is written once for each kind of
 * shape. Glow and SoftBlob go another way: they walk a clipped rectangle and weight each pixel by
 * a Gaussian.
 */
#include "Paint.h"

#include "PortableMath.h"

#include <cmath>

namespace nivora::pictures {

namespace {

TShader Solid(TRgb Colour) {
    // Captured by value, so the shader doesn't depend on the lifetime of the caller's colour.
    return [Colour](int32_t, int32_t) { return Colour; };
}

// Calls Visit(X, Y, D2) for the pixels within RX, RY of (CX, CY), D2 being the squared
// distance in units of those radii.
template <class F>
void ForOval(const TRgbImage& Image, double CX, double CY, double RX, double RY, F&& Visit) {
    // Clamping comes before the cast, which is undefined for values outside int32_t. The limits
    // also leave the loops empty for an oval off the image: one wholly to the left gives X0 = 0
    // and X1 = -1.
    const auto X0 = static_cast<int32_t>(std::floor(Clamp(CX - RX, 0, Image.Width())));
    const auto X1 = static_cast<int32_t>(std::floor(Clamp(CX + RX, -1, Image.Width() - 1)));
    const auto Y0 = static_cast<int32_t>(std::floor(Clamp(CY - RY, 0, Image.Height())));
    const auto Y1 = static_cast<int32_t>(std::floor(Clamp(CY + RY, -1, Image.Height() - 1)));
    for (int32_t Y = Y0; Y <= Y1; ++Y)
        for (int32_t X = X0; X <= X1; ++X) {
            const double DX = (X + 0.5 - CX) / RX;
            const double DY = (Y + 0.5 - CY) / RY;
            // The rectangle's corners are visited too, so D2 can exceed 1.
            Visit(X, Y, DX * DX + DY * DY);
        }
}

} // namespace

void FillPolygons(TRgbImage& Image, const std::vector<TPolygon>& Polygons, const TShader& Shader,
                  double Alpha) {
    FillPolygons(Polygons, Image.Width(), Image.Height(), [&](int32_t X, int32_t Y, double C) {
        // Coverage scales the opacity: a half-covered edge pixel at Alpha 0.5 is blended at 0.25.
        Image.Blend(X, Y, Shader(X, Y), C * Alpha);
    });
}

void FillPolygons(TRgbImage& Image, const std::vector<TPolygon>& Polygons, TRgb Colour,
                  double Alpha) {
    FillPolygons(Image, Polygons, Solid(Colour), Alpha);
}

void FillEllipse(TRgbImage& Image, double CX, double CY, double RX, double RY,
                 const TShader& Shader, double Alpha) {
    FillEllipse(CX, CY, RX, RY, Image.Width(), Image.Height(), [&](int32_t X, int32_t Y, double C) {
        Image.Blend(X, Y, Shader(X, Y), C * Alpha);
    });
}

void FillEllipse(TRgbImage& Image, double CX, double CY, double RX, double RY, TRgb Colour,
                 double Alpha) {
    FillEllipse(Image, CX, CY, RX, RY, Solid(Colour), Alpha);
}

void Stroke(TRgbImage& Image, const std::vector<TPolygon>& Lines, double Thickness,
            const TShader& Shader, double Alpha) {
    StrokePolylines(
        Lines, Thickness, Image.Width(), Image.Height(),
        [&](int32_t X, int32_t Y, double C) { Image.Blend(X, Y, Shader(X, Y), C * Alpha); });
}

void Stroke(TRgbImage& Image, const std::vector<TPolygon>& Lines, double Thickness, TRgb Colour,
            double Alpha) {
    Stroke(Image, Lines, Thickness, Solid(Colour), Alpha);
}

void Glow(TRgbImage& Image, double CX, double CY, double Radius, TRgb Colour, double Strength) {
    ForOval(Image, CX, CY, 3 * Radius, 3 * Radius, [&](int32_t X, int32_t Y, double D2) {
        // D2 is measured in units of 3 * Radius, and the factor 9 undoes that: at distance Radius
        // D2 is 1/9 and the weight exp(-1), about 0.37. At the cut-off it is exp(-9), about
        // 0.0001, too faint to leave an edge.
        Image.Add(X, Y, Colour, Strength * Exp(-9 * D2));
    });
}

void SoftBlob(TRgbImage& Image, double CX, double CY, double RX, double RY, TRgb Colour,
              double Alpha) {
    ForOval(Image, CX, CY, 3 * RX, 3 * RY, [&](int32_t X, int32_t Y, double D2) {
        Image.Blend(X, Y, Colour, Alpha * Exp(-9 * D2));
    });
}

} // namespace nivora::pictures
