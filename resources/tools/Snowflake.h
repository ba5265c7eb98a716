#pragma once

#include "Shapes.h"

#include <vector>

namespace nivora::pictures {

// Centre lines of a six-armed snow crystal of the given radius, turned by Angle radians.
std::vector<TPolygon> SnowflakeLines(double CX, double CY, double Radius, double Angle);

} // namespace nivora::pictures
