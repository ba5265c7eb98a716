#include "Pictures.h"

#include "Paint.h"
#include "PortableMath.h"
#include "SeededRandom.h"
#include "Snowflake.h"
#include "StrokeFont.h"

#include <cmath>

namespace nivora::pictures {

namespace {

constexpr int32_t W = BannerWidth;
constexpr int32_t H = BannerHeight;

double Hill(double X) {
    return 74 - 7 * Sin(X / 38 + 0.4) - 4 * Sin(X / 17 + 2) - 5 * (Fractal1(X / 30, 3, 808) - 0.5);
}

double FrontHill(double X) {
    return 80 - 5 * Sin(X / 52 + 2.2) - 3 * Sin(X / 23);
}

void PaintHill(TRgbImage& Image, double (*Top)(double), TRgb Lit, TRgb Shade) {
    for (int32_t X = 0; X < W; ++X)
        for (int32_t Y = 0; Y < H; ++Y) {
            double Coverage = 0;
            for (int S = 0; S < 4; ++S)
                Coverage += Clamp01(Y + 1 - Top(X + (S + 0.5) / 4)) / 4;
            const double Depth = Y + 0.5 - Top(X + 0.5);
            Image.Blend(X, Y, Mix(Lit, Shade, SmoothStep(0, 14, Depth)), Coverage);
        }
}

void PaintText(TRgbImage& Image, const std::string& Text, double Baseline,
               const TTextStyle& Style) {
    const double X = (W - TextWidth(Text, Style)) / 2;
    const std::vector<TPolygon> Lines = TextStrokes(Text, X, Baseline, Style);
    // A soft dark halo keeps the letters clear of the sky and the snow.
    std::vector<TPolygon> Shadow = Lines;
    for (TPolygon& L : Shadow)
        for (TPoint& P : L) {
            P.X += Style.Thickness * 0.25;
            P.Y += Style.Thickness * 0.35;
        }
    Stroke(Image, Shadow, Style.Thickness * 2.2, Hex(0x050A24), 0.35);
    Stroke(Image, Shadow, Style.Thickness * 1.3, Hex(0x050A24), 0.6);
    const double Top = Baseline - Style.Size;
    Stroke(Image, Lines, Style.Thickness, [&](int32_t, int32_t Y) {
        return Mix(Hex(0xFFFFFF), Hex(0xA9C8F5), SmoothStep(Top, Baseline + Style.Thickness, Y));
    });
}

} // namespace

TRgbImage PaintBanner() {
    TRgbImage Image(W, H);
    for (int32_t Y = 0; Y < H; ++Y)
        for (int32_t X = 0; X < W; ++X) {
            TRgb C = Mix(Hex(0x08113A), Hex(0x2D4C8C), SmoothStep(0, 80, Y));
            const double DX = X + 0.5 - 214;
            const double DY = Y + 0.5 - 16;
            C = C + Hex(0x7F90C8) * (0.35 * Exp(-std::sqrt(DX * DX + DY * DY) / 14));
            Image.At(X, Y) = C;
        }
    // Stars.
    TSeededRandom Random(0xBA77E4);
    for (int I = 0; I < 40; ++I) {
        const double X = Random.Uniform(0, W);
        const double Y = Random.Uniform(0, 60);
        Glow(Image, X, Y, 0.5, Hex(0xFFFFFF), Random.Uniform(0.25, 0.8));
    }
    FillEllipse(Image, 214, 16, 7.5, 7.5, Hex(0xFBF6E2));

    // Snowy hills with a few small pines.
    PaintHill(Image, Hill, Hex(0xB7C8EE), Hex(0x6A80BC));
    for (double X : {14.0, 24.0, 31.0, 205.0, 214.0, 236.0}) {
        const double Base = Hill(X) + 2;
        const double Height = X < 100 ? 15 + X * 0.1 : 13 + (240 - X) * 0.08;
        FillPolygons(Image,
                     {{{X, Base - Height}, {X + Height * 0.3, Base}, {X - Height * 0.3, Base}}},
                     Hex(0x123030));
        FillPolygons(Image,
                     {{{X, Base - Height},
                       {X + Height * 0.16, Base - Height * 0.5},
                       {X, Base - Height * 0.42},
                       {X - Height * 0.16, Base - Height * 0.5}}},
                     Hex(0xE2EAFF));
    }
    PaintHill(Image, FrontHill, Hex(0xEEF3FF), Hex(0xA9BBE6));

    // Snowflakes drifting on either side of the name.
    const struct {
        double X, Y, R, Angle, Alpha;
    } Flakes[] = {{18, 20, 9, 0.2, 0.9},
                  {42, 44, 5, 0.5, 0.7},
                  {228, 48, 7, 0.1, 0.8},
                  {190, 12, 4, 0.4, 0.6},
                  {60, 10, 3.5, 0.3, 0.6}};
    for (const auto& F : Flakes)
        Stroke(Image, SnowflakeLines(F.X, F.Y, F.R, F.Angle), F.R > 6 ? 1.4 : 1.1, Hex(0xDDE8FF),
               F.Alpha);

    PaintText(Image, "Nivora", 39, {28, 4.6, 0.10});
    PaintText(Image, "Screensaver", 63, {14, 2.5, 0.12});
    return Image;
}

} // namespace nivora::pictures
