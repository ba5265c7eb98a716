/*
 * Computes sines, exponentials and value noise with plain arithmetic, floor and ldexp in place of
 * the library's sin and exp. Sin and Exp reduce their argument to a short range and sum a series
 * of fixed length. Noise is built in steps: hashed lattice values, a smooth blend within one cell,
 * then a weighted sum of octaves. Nothing is stored between calls, but a change to a constant, a
 * term count or the order of operations can change the painted pictures.
 */
#include "PortableMath.h"

#include <cmath>

namespace nivora::pictures {

namespace {

// sin on [-Pi/2, Pi/2] by its Taylor series; the error is far below what a picture shows.
double SinNear(double X) {
    const double X2 = X * X;
    double Term = X;
    double Sum = X;
    for (int N = 1; N <= 9; ++N) {
        // Each term comes from the one before: -X^3/6, then X^5/120, and so on up to X^19.
        Term = -Term * X2 / ((2 * N) * (2 * N + 1));
        Sum += Term;
    }
    return Sum;
}

uint32_t Hash(uint32_t X) {
    // Every step is reversible, since the multipliers are odd, so different inputs never share a
    // hash. The unsigned products wrap by design.
    X ^= X >> 16;
    X *= 0x7FEB352Du;
    X ^= X >> 15;
    X *= 0x846CA68Bu;
    X ^= X >> 16;
    return X;
}

double Lattice(int32_t X, int32_t Y, uint32_t Seed) {
    const uint32_t H =
        Hash(static_cast<uint32_t>(X) * 0x9E3779B1u ^ Hash(static_cast<uint32_t>(Y) + Seed));
    // The top 24 bits over 2^24 stay strictly below 1.
    return (H >> 8) * (1.0 / 16777216.0);
}

double Fade(double T) {
    return T * T * (3 - 2 * T);
}

double Noise2(double X, double Y, uint32_t Seed) {
    // Floor, not truncation, keeps cells even below zero: -0.3 lies in cell -1 at 0.7.
    const double FX = std::floor(X);
    const double FY = std::floor(Y);
    const auto IX = static_cast<int32_t>(FX);
    const auto IY = static_cast<int32_t>(FY);
    const double TX = Fade(X - FX);
    const double TY = Fade(Y - FY);
    const double Top = Lerp(Lattice(IX, IY, Seed), Lattice(IX + 1, IY, Seed), TX);
    const double Bottom = Lerp(Lattice(IX, IY + 1, Seed), Lattice(IX + 1, IY + 1, Seed), TX);
    return Lerp(Top, Bottom, TY);
}

} // namespace

double Sin(double X) {
    // Reduce to [-Pi, Pi], then fold into [-Pi/2, Pi/2].
    const double Turns = std::floor(X / (2 * Pi) + 0.5);
    // For X = 3 no turn is removed, and the fold gives Pi - 3 = 0.1416, which has the same sine.
    X -= Turns * 2 * Pi;
    if (X > Pi / 2)
        X = Pi - X;
    else if (X < -Pi / 2)
        X = -Pi - X;
    return SinNear(X);
}

double Cos(double X) {
    return Sin(X + Pi / 2);
}

double Exp(double X) {
    if (X < -700)
        return 0;
    if (X > 700)
        X = 700;
    constexpr double Ln2 = 0.69314718055994530942;
    // Splits X into K * Ln2 + R with R at most about 0.35 either way, where the series converges
    // fast. For X = 1, K is 1, R is 0.307 and the sum 1.359, which ldexp doubles to 2.718.
    const double K = std::floor(X / Ln2 + 0.5);
    const double R = X - K * Ln2;
    double Term = 1;
    double Sum = 1;
    for (int N = 1; N <= 14; ++N) {
        Term = Term * R / N;
        Sum += Term;
    }
    return std::ldexp(Sum, static_cast<int>(K));
}

double Clamp(double X, double Lo, double Hi) {
    return X < Lo ? Lo : (X > Hi ? Hi : X);
}

double Clamp01(double X) {
    return Clamp(X, 0, 1);
}

double SmoothStep(double Edge0, double Edge1, double X) {
    // Edge0 may be above Edge1, which makes the step fall as X grows, but the two must differ.
    return Fade(Clamp01((X - Edge0) / (Edge1 - Edge0)));
}

double Lerp(double A, double B, double T) {
    return A + (B - A) * T;
}

double Fractal2(double X, double Y, int Octaves, uint32_t Seed) {
    double Sum = 0;
    double Weight = 0.5;
    double Total = 0;
    for (int I = 0; I < Octaves; ++I) {
        Sum += Weight * Noise2(X, Y, Seed + static_cast<uint32_t>(I) * 101u);
        Total += Weight;
        X *= 2;
        Y *= 2;
        Weight *= 0.5;
    }
    // Dividing by the weights used, 0.75 for two octaves, keeps the range; Octaves must be at
    // least 1.
    return Sum / Total;
}

double Fractal1(double X, int Octaves, uint32_t Seed) {
    return Fractal2(X, 0.5, Octaves, Seed);
}

} // namespace nivora::pictures
