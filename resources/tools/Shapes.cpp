/*
 * Turns polygons, ellipses and polylines into per-pixel coverage, handed to a callback row by row
 * from the top and left to right. Each of the three rasterizers first clips the shape's bounding
 * box to the picture, then calls back only for pixels in it that have some coverage. Polygons are
 * measured by horizontal spans on 16 sample lines per pixel row, while ellipses and strokes derive
 * coverage from the distance between the pixel's centre and the edge. Nothing is kept between
 * calls.
 */
#include "Shapes.h"

#include "PortableMath.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace nivora::pictures {

namespace {

// Each sample line weighs 1/16, which is exact in binary, so a pixel spanned fully by all of them
// sums to exactly 1.
constexpr int SubRows = 16;

// Where an edge meets a sample line: Winding is 1 for an edge going down the picture and -1 for
// one going up.
struct TCrossing {
    double X;
    int Winding;
};

struct TBounds {
    int32_t X0, Y0, X1, Y1; // inclusive
    bool Empty() const { return X0 > X1 || Y0 > Y1; }
};

// Clamping comes before the cast because converting an out-of-range double to int32_t is
// undefined. A shape without points arrives with Left at the largest double and Right at its
// negative; these become 1000000 and -1, so the box is empty.
TBounds Clip(double Left, double Top, double Right, double Bottom, int32_t Width, int32_t Height) {
    const auto Lo = [](double V) { return static_cast<int32_t>(std::floor(Clamp(V, -1, 1e6))); };
    return {std::max(Lo(Left), 0), std::max(Lo(Top), 0), std::min(Lo(Right), Width - 1),
            std::min(Lo(Bottom), Height - 1)};
}

// Adds Weight times the part of each pixel in [X0, X1) to Row, which starts at pixel First.
void AddSpan(std::vector<double>& Row, int32_t First, double X0, double X1, double Weight) {
    const double Lo = First;
    const double Hi = First + static_cast<double>(Row.size());
    X0 = Clamp(X0, Lo, Hi);
    X1 = Clamp(X1, Lo, Hi);
    // A span wholly to one side of the row has both ends clamped to the same edge and stops here.
    if (X1 <= X0)
        return;
    const auto I0 = static_cast<int32_t>(std::floor(X0));
    const auto I1 = static_cast<int32_t>(std::floor(X1));
    if (I0 == I1) {
        Row[static_cast<std::size_t>(I0 - First)] += (X1 - X0) * Weight;
        return;
    }
    // With First 10, X0 10.25 and X1 12.5, pixel 10 gets 0.75, pixel 11 gets 1 and pixel 12 gets
    // 0.5, each times Weight.
    Row[static_cast<std::size_t>(I0 - First)] += (I0 + 1 - X0) * Weight;
    for (int32_t I = I0 + 1; I < I1; ++I)
        Row[static_cast<std::size_t>(I - First)] += Weight;
    // X1 may equal the row's end, where its pixel would lie one past the vector.
    if (I1 - First < static_cast<int32_t>(Row.size()))
        Row[static_cast<std::size_t>(I1 - First)] += (X1 - I1) * Weight;
}

// Projects P onto the line through A and B and clamps the result to the segment, so beyond an end
// the distance is to that end, which is what rounds the caps. When A equals B, T stays 0 and the
// distance is to A.
double SegmentDistance(TPoint P, TPoint A, TPoint B) {
    const double DX = B.X - A.X;
    const double DY = B.Y - A.Y;
    const double Length2 = DX * DX + DY * DY;
    double T = 0;
    if (Length2 > 0)
        T = Clamp01(((P.X - A.X) * DX + (P.Y - A.Y) * DY) / Length2);
    const double EX = P.X - (A.X + T * DX);
    const double EY = P.Y - (A.Y + T * DY);
    return std::sqrt(EX * EX + EY * EY);
}

} // namespace

// For each sample line, collects the crossings of all polygons' edges, sorts them by X and walks
// them with a running winding number. A span opens when the number leaves zero and closes when it
// returns to zero, so areas where polygons overlap are added once.
void FillPolygons(const std::vector<TPolygon>& Polygons, int32_t Width, int32_t Height,
                  const TVisit& Visit) {
    double Left = std::numeric_limits<double>::max();
    double Top = Left;
    double Right = -Left;
    double Bottom = -Left;
    for (const TPolygon& P : Polygons)
        for (const TPoint& Q : P) {
            Left = std::min(Left, Q.X);
            Right = std::max(Right, Q.X);
            Top = std::min(Top, Q.Y);
            Bottom = std::max(Bottom, Q.Y);
        }
    const TBounds B = Clip(Left, Top, Right, Bottom, Width, Height);
    if (B.Empty())
        return;
    std::vector<double> Row(static_cast<std::size_t>(B.X1 - B.X0 + 1));
    std::vector<TCrossing> Crossings;
    for (int32_t Y = B.Y0; Y <= B.Y1; ++Y) {
        std::fill(Row.begin(), Row.end(), 0.0);
        for (int S = 0; S < SubRows; ++S) {
            // Samples lie in the middle of each sixteenth: for Y = 3 they run from 3.03125 to
            // 3.96875.
            const double SY = Y + (S + 0.5) / SubRows;
            Crossings.clear();
            for (const TPolygon& P : Polygons)
                for (std::size_t I = 0; I < P.size(); ++I) {
                    const TPoint A = P[I];
                    // The modulo joins the last point to the first, so callers need not repeat the
                    // first point.
                    const TPoint C = P[(I + 1) % P.size()];
                    // A horizontal edge crosses no sample line, and would divide by zero in the X
                    // formula below.
                    if (A.Y == C.Y)
                        continue;
                    const bool Down = C.Y > A.Y;
                    const double Y0 = Down ? A.Y : C.Y;
                    const double Y1 = Down ? C.Y : A.Y;
                    // The range is half-open so that a vertex on the sample line, shared by two
                    // edges going the same way, counts once. Counting it twice would leave the
                    // winding number nonzero after the last crossing.
                    if (SY < Y0 || SY >= Y1)
                        continue;
                    const double X = A.X + (SY - A.Y) * (C.X - A.X) / (C.Y - A.Y);
                    Crossings.push_back({X, Down ? 1 : -1});
                }
            std::sort(Crossings.begin(), Crossings.end(),
                      [](const TCrossing& L, const TCrossing& R) {
                          return L.X < R.X || (L.X == R.X && L.Winding < R.Winding);
                      });
            int Winding = 0;
            double Start = 0;
            for (const TCrossing& C : Crossings) {
                const int Before = Winding;
                Winding += C.Winding;
                if (Before == 0 && Winding != 0)
                    Start = C.X;
                else if (Before != 0 && Winding == 0)
                    AddSpan(Row, B.X0, Start, C.X, 1.0 / SubRows);
            }
        }
        for (int32_t X = B.X0; X <= B.X1; ++X) {
            // Spans on one sample line do not overlap, so only rounding can push the sum above 1;
            // the cap keeps the range promised to Visit.
            const double Coverage = std::min(Row[static_cast<std::size_t>(X - B.X0)], 1.0);
            if (Coverage > 1e-9)
                Visit(X, Y, Coverage);
        }
    }
}

void FillEllipse(double CX, double CY, double RX, double RY, int32_t Width, int32_t Height,
                 const TVisit& Visit) {
    if (RX <= 0 || RY <= 0)
        return;
    // The extra pixel on each side takes in pixels whose centre is outside the edge but which are
    // still partly covered.
    const TBounds B = Clip(CX - RX - 1, CY - RY - 1, CX + RX + 1, CY + RY + 1, Width, Height);
    for (int32_t Y = B.Y0; Y <= B.Y1; ++Y)
        for (int32_t X = B.X0; X <= B.X1; ++X) {
            const double DX = X + 0.5 - CX;
            const double DY = Y + 0.5 - CY;
            // F is zero on the edge, negative inside and positive outside; divided by the length
            // of its gradient it approximates the distance in pixels.
            const double F = (DX * DX) / (RX * RX) + (DY * DY) / (RY * RY) - 1;
            const double GX = 2 * DX / (RX * RX);
            const double GY = 2 * DY / (RY * RY);
            const double Gradient = std::sqrt(GX * GX + GY * GY);
            // Distance to the edge to first order; the middle has no gradient and is inside.
            const double Distance = Gradient > 0 ? F / Gradient : -1;
            // A centre on the edge gives 0.5, half a pixel inside gives 1 and half a pixel outside
            // gives 0. For a circle of radius 10 and a centre 10.2 away, F is 0.0404, the gradient
            // 0.204 and the coverage about 0.3.
            const double Coverage = Clamp01(0.5 - Distance);
            if (Coverage > 0)
                Visit(X, Y, Coverage);
        }
}

// Takes the nearest distance over all segments of all lines, not a sum, so joints and crossings do
// not get extra coverage. The work grows with the box's pixels times the number of segments.
void StrokePolylines(const std::vector<TPolygon>& Lines, double Thickness, int32_t Width,
                     int32_t Height, const TVisit& Visit) {
    const double Half = Thickness / 2;
    double Left = std::numeric_limits<double>::max();
    double Top = Left;
    double Right = -Left;
    double Bottom = -Left;
    for (const TPolygon& L : Lines)
        for (const TPoint& Q : L) {
            Left = std::min(Left, Q.X);
            Right = std::max(Right, Q.X);
            Top = std::min(Top, Q.Y);
            Bottom = std::max(Bottom, Q.Y);
        }
    const TBounds B =
        Clip(Left - Half - 1, Top - Half - 1, Right + Half + 1, Bottom + Half + 1, Width, Height);
    for (int32_t Y = B.Y0; Y <= B.Y1; ++Y)
        for (int32_t X = B.X0; X <= B.X1; ++X) {
            const TPoint P{X + 0.5, Y + 0.5};
            double Nearest = std::numeric_limits<double>::max();
            for (const TPolygon& L : Lines) {
                // The loop below starts at the second point and would skip a dot, so a lone point
                // is measured as a segment of zero length.
                if (L.size() == 1)
                    Nearest = std::min(Nearest, SegmentDistance(P, L[0], L[0]));
                for (std::size_t I = 1; I < L.size(); ++I)
                    Nearest = std::min(Nearest, SegmentDistance(P, L[I - 1], L[I]));
            }
            // With Thickness 3, coverage is full up to 1 pixel from the centre line, half at 1.5
            // and gone at 2.
            const double Coverage = Clamp01(Half - Nearest + 0.5);
            if (Coverage > 0)
                Visit(X, Y, Coverage);
        }
}

// Steps must be at least 1, since the angle is divided by it. Both end angles are included, and
// the sine is subtracted because rows grow downwards.
TPolygon Arc(double CX, double CY, double RX, double RY, double A0, double A1, int Steps) {
    TPolygon Points;
    for (int I = 0; I <= Steps; ++I) {
        const double A = A0 + (A1 - A0) * I / Steps;
        Points.push_back({CX + RX * Cos(A), CY - RY * Sin(A)});
    }
    return Points;
}

} // namespace nivora::pictures
