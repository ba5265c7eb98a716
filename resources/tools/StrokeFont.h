#pragma once

#include "Shapes.h"

#include <string>
#include <vector>

namespace nivora::pictures {

// A rounded sans-serif drawn as centre lines, to be stroked with round caps. It has just
// the letters the pictures use; any other character raises std::invalid_argument.
struct TTextStyle {
    double Size = 20;       // pixels from the baseline to the top of a capital
    double Thickness = 3;   // of the strokes, in pixels
    double Tracking = 0.12; // extra space between letters, in units of Size
};

// Centre lines of Text with the baseline's left end at (X, Baseline), in pixels.
std::vector<TPolygon> TextStrokes(const std::string& Text, double X, double Baseline,
                                  const TTextStyle& Style);
// From the left of the first stroke to the right of the last.
double TextWidth(const std::string& Text, const TTextStyle& Style);

} // namespace nivora::pictures
