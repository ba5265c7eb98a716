/*
 * Lays out text as polylines ready for stroking. Glyph gives each character's centre lines in
 * units where the baseline is 0 and a capital is 1 high; TextStrokes scales them, flips y and
 * moves a pen along. TextWidth adds up the same advances, so a change to the spacing must be made
 * in both.
 */
#include "StrokeFont.h"

#include "PortableMath.h"

#include <stdexcept>

namespace nivora::pictures {

namespace {

constexpr double XHeight = 0.7;

struct TGlyph {
    double Advance; // width of the centre lines
    std::vector<TPolygon> Lines;
};

// In glyph units, y up; angles in degrees.
TPolygon ArcLine(double CX, double CY, double RX, double RY, double A0, double A1) {
    const double Degrees = A1 > A0 ? A1 - A0 : A0 - A1;
    TPolygon P;
    // Keeps each step under 6 degrees, and the added 2 keeps the divisor above zero for short
    // arcs. A full circle gets 62 steps of about 5.8 degrees.
    const int Steps = static_cast<int>(Degrees / 6) + 2;
    for (int I = 0; I <= Steps; ++I) {
        const double A = (A0 + (A1 - A0) * I / Steps) * Pi / 180;
        P.push_back({CX + RX * Cos(A), CY + RY * Sin(A)});
    }
    return P;
}

// The result is one polyline, so a gap between the end of A and the start of B is drawn as a
// straight line.
TPolygon Join(TPolygon A, const TPolygon& B) {
    A.insert(A.end(), B.begin(), B.end());
    return A;
}

TGlyph Glyph(char C) {
    const double H = XHeight;
    switch (C) {
    case ' ':
        return {0.25, {}};
    case 'D':
        // The straight part ends at (0.28, 1), where the arc begins, and the arc returns to (0.28,
        // 0), closing the outline.
        return {
            0.7,
            {Join({{0.28, 0}, {0, 0}, {0, 1}, {0.28, 1}}, ArcLine(0.28, 0.5, 0.42, 0.5, 90, -90))}};
    case 'N':
        return {0.7, {{{0, 0}, {0, 1}, {0.7, 0}, {0.7, 1}}}};
    case 'S':
        // The upper arc ends and the lower one starts at (0.31, 0.5), so the two halves meet
        // without a kink.
        return {0.62,
                {Join(ArcLine(0.31, 0.75, 0.29, 0.25, 35, 270),
                      ArcLine(0.31, 0.25, 0.31, 0.25, 90, -145))}};
    case 'a':
        return {0.6, {ArcLine(0.3, H / 2, 0.3, H / 2, 0, 360), {{0.6, H}, {0.6, 0}}}};
    case 'c':
        return {0.55, {ArcLine(0.3, H / 2, 0.3, H / 2, 48, 312)}};
    case 'e':
        return {0.6, {Join({{0.02, H / 2}}, ArcLine(0.3, H / 2, 0.3, H / 2, 0, 318))}};
    case 'i':
        // The advance is 0 because the stem has no width of its own; layout adds the stroke's
        // thickness. The second line is a single point, stroked as a dot.
        return {0, {{{0, 0}, {0, H}}, {{0, H + 0.24}}}};
    case 'n':
        return {
            0.56,
            {{{0, 0}, {0, H}}, Join(ArcLine(0.28, H * 0.48, 0.28, H * 0.52, 180, 0), {{0.56, 0}})}};
    case 'o':
        return {0.62, {ArcLine(0.31, H / 2, 0.31, H / 2, 0, 360)}};
    case 'r':
        return {0.34, {{{0, 0}, {0, H}}, ArcLine(0.3, H * 0.48, 0.3, H * 0.52, 180, 75)}};
    case 's':
        return {0.46,
                {Join(ArcLine(0.23, H * 0.75, 0.22, H * 0.25, 40, 270),
                      ArcLine(0.23, H * 0.25, 0.23, H * 0.25, 90, -140))}};
    case 't':
        return {0.36,
                {Join({{0.1, 0.92}}, ArcLine(0.28, 0.16, 0.18, 0.16, 180, 290)),
                 {{-0.04, H}, {0.34, H}}}};
    case 'v':
        return {0.58, {{{0, H}, {0.29, 0}, {0.58, H}}}};
    default:
        throw std::invalid_argument(std::string("no glyph for '") + C + "'");
    }
}

} // namespace

std::vector<TPolygon> TextStrokes(const std::string& Text, double X, double Baseline,
                                  const TTextStyle& Style) {
    std::vector<TPolygon> Result;
    // Half a thickness in, so that a stroke centred on glyph x 0 has its left edge at X.
    double Pen = X + Style.Thickness / 2;
    for (char C : Text) {
        const TGlyph G = Glyph(C);
        for (const TPolygon& Line : G.Lines) {
            TPolygon P;
            for (const TPoint& Q : Line)
                P.push_back({Pen + Q.X * Style.Size, Baseline - Q.Y * Style.Size});
            Result.push_back(std::move(P));
        }
        // With the default style, an 'n' moves the pen by 0.56 * 20 + 3 + 2.4 = 16.6 pixels.
        Pen += G.Advance * Style.Size + Style.Thickness + Style.Tracking * Style.Size;
    }
    return Result;
}

double TextWidth(const std::string& Text, const TTextStyle& Style) {
    double Width = 0;
    for (char C : Text)
        Width += Glyph(C).Advance * Style.Size + Style.Thickness + Style.Tracking * Style.Size;
    // The last letter has no tracking after it, so a lone 'n' is 14.2 wide; without the test,
    // empty text would come out negative.
    return Text.empty() ? 0 : Width - Style.Tracking * Style.Size;
}

} // namespace nivora::pictures
