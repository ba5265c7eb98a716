/*
 * Paints the small donation button in layers, each covering what lies beneath it: card, steam,
 * shadow, mug and lettering. Shapes are built as polygons in pixel coordinates with Y growing
 * downwards, then handed to the fill and stroke helpers with a flat colour or a shader. The mug's
 * parts are placed relative to MX, MTop, MBottom and MHalf, but the steam's heights are fixed
 * numbers and have to be moved by hand.
 */
#include "Pictures.h"

#include "Paint.h"
#include "PortableMath.h"
#include "StrokeFont.h"

#include <cmath>

namespace nivora::pictures {

namespace {

constexpr int32_t W = DonationWidth;
constexpr int32_t H = DonationHeight;

// Outline of a heart whose lobes' tops are near Top and whose point is at Bottom.
TPolygon Heart(double CX, double Top, double Size) {
    // The curve is 32 units wide, so Size is the width in pixels. Its lowest unit is -17 at T =
    // Pi, which puts the point 29/32 of Size below Top: with Size 17 that is about 15.4 pixels.
    TPolygon P;
    const int Steps = 48;
    for (int I = 0; I < Steps; ++I) {
        const double T = 2 * Pi * I / Steps;
        const double S = Sin(T);
        const double X = 16 * S * S * S;
        const double Y = 13 * Cos(T) - 5 * Cos(2 * T) - 2 * Cos(3 * T) - Cos(4 * T);
        P.push_back({CX + X * Size / 32, Top + (12 - Y) * Size / 32});
    }
    return P;
}

} // namespace

TRgbImage PaintDonation() {
    TRgbImage Image(W, H, Hex(0xF0F0F0));
    // A card with rounded corners, warm at the bottom.
    const double R = 10;
    TPolygon Card;
    const TPoint Corners[4] = {
        {W - 1 - R, 1 + R}, {1 + R, 1 + R}, {1 + R, H - 1 - R}, {W - 1 - R, H - 1 - R}};
    // Corner C takes the quarter turn from C * Pi / 2, so the order of Corners must follow the
    // angles for the joined arcs to form one outline.
    for (int C = 0; C < 4; ++C) {
        const TPolygon A = Arc(Corners[C].X, Corners[C].Y, R, R, C * Pi / 2, (C + 1) * Pi / 2, 8);
        Card.insert(Card.end(), A.begin(), A.end());
    }
    FillPolygons(Image, {Card}, Hex(0xC9A77F));
    // Shrinks the card about its centre so that a one-pixel border shows: the half-width goes from
    // 59 to 59 * 116 / 118 = 58.
    TPolygon Inner;
    for (const TPoint& P : Card)
        Inner.push_back({W / 2.0 + (P.X - W / 2.0) * (W - 4.0) / (W - 2.0),
                         H / 2.0 + (P.Y - H / 2.0) * (H - 4.0) / (H - 2.0)});
    FillPolygons(Image, {Inner}, [](int32_t, int32_t Y) {
        return Mix(Hex(0xFFFBF2), Hex(0xF7E3C6), SmoothStep(0, H, Y));
    });

    // A mug of cocoa, steaming.
    const double MX = 54;
    const double MTop = 28;
    const double MBottom = 60;
    const double MHalf = 19;
    std::vector<TPolygon> Steam(3);
    for (int I = 0; I <= 24; ++I) {
        const double Y = 24 - I * 0.75;
        const double Sway = 2.6 * Sin(I * 0.42);
        Steam[0].push_back({MX - 8 + Sway, Y});
        Steam[1].push_back({MX + 1 - Sway, Y - 2});
        Steam[2].push_back({MX + 10 + Sway, Y + 1});
    }
    // The edges run downwards, so the mix is 0 at row 24 and grows paler towards row 3.
    Stroke(Image, Steam, 2.4, [](int32_t, int32_t Y) {
        return Mix(Hex(0xC2B2A4), Hex(0xFCF5EA), SmoothStep(24, 3, Y));
    });
    SoftBlob(Image, MX, MBottom + 2, 28, 3, Hex(0x8A6A4A), 0.35);
    // The handle comes before the body, which then covers whatever reaches past the mug's side.
    Stroke(Image, {Arc(MX + MHalf + 1, (MTop + MBottom) / 2 - 1, 9, 9.5, Pi / 2, -Pi / 2, 16)}, 4.2,
           Hex(0xB23A34));
    TPolygon Mug = {{MX - MHalf, MTop}, {MX + MHalf, MTop}};
    // A radius of 6 around a centre 8 inside the side makes the mug taper by 2 pixels, from X = 73
    // at the rim to 71 here.
    const TPolygon Right = Arc(MX + MHalf - 8, MBottom - 6, 6, 6, 0, -Pi / 2, 8);
    const TPolygon Left = Arc(MX - MHalf + 8, MBottom - 6, 6, 6, -Pi / 2, -Pi, 8);
    Mug.insert(Mug.end(), Right.begin(), Right.end());
    Mug.insert(Mug.end(), Left.begin(), Left.end());
    FillPolygons(Image, {Mug}, [&](int32_t X, int32_t) {
        // U runs from -1 at the left side to 1 at the right; the highlight peaks at U = -0.45 with
        // 15 per cent more light.
        const double U = (X + 0.5 - MX) / MHalf;
        return Mix(Hex(0xE0524A), Hex(0xA92E2B), SmoothStep(-0.6, 1.1, U)) *
               (1 + 0.15 * Exp(-(U + 0.45) * (U + 0.45) * 12));
    });
    FillEllipse(Image, MX, MTop, MHalf, 3.2, Hex(0xB8403A));
    FillEllipse(Image, MX, MTop + 0.4, MHalf - 2.5, 2.2, Hex(0x6B3A22));
    FillPolygons(Image, {Heart(MX, MTop + 9, 17)}, Hex(0xFFF4EC));

    TTextStyle Style{14, 2.6, 0.10};
    const std::string Word = "Donate";
    const double X = (W - TextWidth(Word, Style)) / 2;
    Stroke(Image, TextStrokes(Word, X, 84, Style), Style.Thickness, Hex(0x2B3F7A));
    return Image;
}

} // namespace nivora::pictures
