#pragma once

#include <cstdint>

namespace nivora::pictures {

// Arithmetic the pictures depend on, written with + - * / and sqrt only, so that every
// compiler and C library gives the same bits and every build the same pictures.
constexpr double Pi = 3.14159265358979323846;

double Sin(double X);
double Cos(double X);
double Exp(double X);

double Clamp(double X, double Lo, double Hi);
double Clamp01(double X);
// 0 at or below Edge0, 1 at or above Edge1, a smooth cubic between.
double SmoothStep(double Edge0, double Edge1, double X);
double Lerp(double A, double B, double T);

// Smooth value noise in [0, 1): octaves of random values on the integer lattice, blended
// by smooth steps, each octave at twice the frequency and half the weight of the one
// before; Seed picks the lattice.
double Fractal2(double X, double Y, int Octaves, uint32_t Seed);
double Fractal1(double X, int Octaves, uint32_t Seed);

} // namespace nivora::pictures
