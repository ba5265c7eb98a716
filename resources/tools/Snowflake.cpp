/*
 * Builds six arms 60 degrees apart, each a spine from the centre and two V-shaped polylines, 18
 * lines in all.
 */
#include "Snowflake.h"

#include "PortableMath.h"

namespace nivora::pictures {

std::vector<TPolygon> SnowflakeLines(double CX, double CY, double Radius, double Angle) {
    std::vector<TPolygon> Lines;
    for (int Arm = 0; Arm < 6; ++Arm) {
        const double A = Angle + Arm * Pi / 3;
        const double DX = Cos(A);
        const double DY = -Sin(A);
        // Maps a position along the arm and sideways from it to picture coordinates.
        const auto At = [&](double Along, double Across) {
            return TPoint{CX + DX * Along - DY * Across, CY + DY * Along + DX * Across};
        };
        Lines.push_back({At(0, 0), At(Radius, 0)});
        // Two pairs of side branches pointing outwards.
        for (double F : {0.45, 0.72}) {
            // With Radius 100, the inner V has its corner at 45 along the arm and its tips at
            // 67.4, 22.4 to either side.
            const double Length = Radius * (F < 0.5 ? 0.32 : 0.22);
            Lines.push_back({At(Radius * F + Length * 0.7, Length * 0.7), At(Radius * F, 0),
                             At(Radius * F + Length * 0.7, -Length * 0.7)});
        }
    }
    return Lines;
}

} // namespace nivora::pictures
