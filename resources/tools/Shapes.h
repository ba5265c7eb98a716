#pragma once

#include <cstdint>
#include <functional>
#include <vector>

namespace nivora::pictures {

struct TPoint {
    double X = 0;
    double Y = 0;
};

using TPolygon = std::vector<TPoint>;

// Receives each pixel a shape touches with the part of it covered, in (0, 1].
using TVisit = std::function<void(int32_t X, int32_t Y, double Coverage)>;

// Pixel (X, Y) covers [X, X + 1) x [Y, Y + 1); shapes are clipped to Width x Height.
// The polygons are filled together by the nonzero winding rule, so overlapping ones unite.
void FillPolygons(const std::vector<TPolygon>& Polygons, int32_t Width, int32_t Height,
                  const TVisit& Visit);
void FillEllipse(double CX, double CY, double RX, double RY, int32_t Width, int32_t Height,
                 const TVisit& Visit);
// Round-capped lines of one thickness along each polyline (a single point makes a dot).
void StrokePolylines(const std::vector<TPolygon>& Lines, double Thickness, int32_t Width,
                     int32_t Height, const TVisit& Visit);

// Points along an elliptic arc from angle A0 to A1 (radians, counter-clockwise with y up,
// so a positive angle goes up the picture), Steps + 1 of them.
TPolygon Arc(double CX, double CY, double RX, double RY, double A0, double A1, int Steps);

} // namespace nivora::pictures
