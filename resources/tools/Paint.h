#pragma once

#include "RgbImage.h"
#include "Shapes.h"

#include <functional>
#include <vector>

namespace nivora::pictures {

// The colour a shape gives pixel (X, Y).
using TShader = std::function<TRgb(int32_t X, int32_t Y)>;

void FillPolygons(TRgbImage& Image, const std::vector<TPolygon>& Polygons, const TShader& Shader,
                  double Alpha = 1);
void FillPolygons(TRgbImage& Image, const std::vector<TPolygon>& Polygons, TRgb Colour,
                  double Alpha = 1);
void FillEllipse(TRgbImage& Image, double CX, double CY, double RX, double RY,
                 const TShader& Shader, double Alpha = 1);
void FillEllipse(TRgbImage& Image, double CX, double CY, double RX, double RY, TRgb Colour,
                 double Alpha = 1);
void Stroke(TRgbImage& Image, const std::vector<TPolygon>& Lines, double Thickness,
            const TShader& Shader, double Alpha = 1);
void Stroke(TRgbImage& Image, const std::vector<TPolygon>& Lines, double Thickness, TRgb Colour,
            double Alpha = 1);
// Adds light that falls off as exp(-(d / Radius)^2) around (CX, CY), out to 3 radii.
void Glow(TRgbImage& Image, double CX, double CY, double Radius, TRgb Colour, double Strength);
// Blends a soft oval blob: opacity Alpha in the middle, falling off the same way.
void SoftBlob(TRgbImage& Image, double CX, double CY, double RX, double RY, TRgb Colour,
              double Alpha);

} // namespace nivora::pictures
