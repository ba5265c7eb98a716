/*
 * Paints a snowy moonlit landscape into one picture, from back to front, and separately works out
 * the topmost row of the foreground in each column. PaintScene fixes the depth order: every
 * painter draws over what is already there, so moving a call changes what hides what. SceneProfile
 * never reads the picture; it rebuilds the outlines from the same helpers and constants. A change
 * to the near hills, near pines, fence or roof must therefore reach both sides. Shapes scattered
 * at random come from generators with fixed seeds, so adding or removing a draw shifts everything
 * drawn later from that generator.
 */
#include "Pictures.h"

#include "Paint.h"
#include "PortableMath.h"
#include "SeededRandom.h"

#include <algorithm>
#include <cmath>

namespace nivora::pictures {

namespace {

constexpr int32_t W = SceneWidth;
constexpr int32_t H = SceneHeight;

constexpr double MoonX = 790;
constexpr double MoonY = 112;
constexpr double MoonR = 34;

// The moon sits high on the right: lit faces look right and up.
const TRgb MoonLight = Hex(0xDCE6FF);
// What distance fades into: hills and pines are mixed towards it by their own haze amounts.
const TRgb Haze = Hex(0x34457A);

// Finds the two stops around Y and eases between them, so no band edge shows at a stop. At Y =
// 42.5 T is 0.25, which eases to about 0.16 of the way to the second colour. The stops must rise
// strictly in Y, as their distance is a divisor; beyond either end the end colour holds.
TRgb SkyAt(double Y) {
    struct TStop {
        double Y;
        uint32_t Colour;
    };
    static const TStop Stops[] = {
        {0, 0x040819}, {170, 0x0A1538}, {330, 0x172A5A}, {430, 0x2B3D70}, {500, 0x3A4A7C},
    };
    if (Y <= Stops[0].Y)
        return Hex(Stops[0].Colour);
    for (std::size_t I = 1; I < std::size(Stops); ++I)
        if (Y <= Stops[I].Y) {
            const double T = (Y - Stops[I - 1].Y) / (Stops[I].Y - Stops[I - 1].Y);
            return Mix(Hex(Stops[I - 1].Colour), Hex(Stops[I].Colour), T * T * (3 - 2 * T));
        }
    return Hex(Stops[std::size(Stops) - 1].Colour);
}

double MoonDistance(double X, double Y) {
    const double DX = X - MoonX;
    const double DY = Y - MoonY;
    return std::sqrt(DX * DX + DY * DY);
}

// How much the moon's glow brightens the sky at a distance D from its middle.
double MoonGlow(double D) {
    const double E = std::max(D - MoonR, 0.0);
    // A tight halo, a wider one and a faint wash over much of the sky. E is 0 anywhere on the
    // disc, giving the peak of 0.82; 60 pixels outside the rim about 0.16 is left.
    return 0.50 * Exp(-E / 14) + 0.22 * Exp(-E / 60) + 0.10 * Exp(-E / 200);
}

void PaintSky(TRgbImage& Image) {
    const TRgb GlowColour = Hex(0x8C9CCF);
    for (int32_t Y = 0; Y < H; ++Y)
        for (int32_t X = 0; X < W; ++X) {
            TRgb C = SkyAt(Y + 0.5);
            // Faint high cloud, brightest where the moon lights it.
            const double Cloud = SmoothStep(0.52, 0.8, Fractal2(X / 260.0, Y / 60.0, 5, 17));
            const double D = MoonDistance(X + 0.5, Y + 0.5);
            C = Mix(C, Hex(0x243564), Cloud * 0.35);
            // Cloud strengthens the glow up to 2.2 times. The sum may pass 1 near the moon, which
            // the picture keeps.
            C = C + GlowColour * (MoonGlow(D) * (1 + 1.2 * Cloud));
            // Sets each pixel outright instead of blending, so the sky has to be painted before
            // anything else.
            Image.At(X, Y) = C;
        }
}

// A faint aurora curtain over the left of the sky, away from the moon.
void PaintAurora(TRgbImage& Image) {
    const TRgb Green = Hex(0x3DE8A0);
    const TRgb Violet = Hex(0x6A5AD8);
    for (int32_t X = 0; X < 760; ++X) {
        // The row of the curtain's bright lower edge: two slow waves, one of them noise, on a
        // gentle slope down to the right.
        const double Edge =
            175 + 45 * Sin(X / 170.0 + 0.6) + 30 * (Fractal1(X / 120.0, 3, 55) - 0.5) + X * 0.06;
        const double Ray = Fractal1(X / 6.0, 3, 66);
        const double Rays = 0.35 + 0.9 * Ray * Ray;
        // Fades the curtain in over the first 140 columns and out again from column 420 to 760,
        // where the loop ends.
        const double Span = SmoothStep(0, 140, X) * SmoothStep(760, 420, X);
        for (int32_t Y = 0; Y < 330; ++Y) {
            const double D = Y + 0.5 - Edge;
            // Long rays above the edge, a quick fall below it. Both sides give 1 at the edge, so
            // they meet without a step; the light drops to 0.37 at 85 rows above but already at 9
            // rows below.
            const double Band = D < 0 ? Exp(D / 85) : Exp(-(D / 9) * (D / 9));
            const double K = 0.2 * Band * Rays * Span;
            // 0.002 is about half of one 8-bit step, too little to be worth adding.
            if (K < 0.002)
                continue;
            Image.Add(X, Y, Mix(Green, Violet, SmoothStep(0, -150, D)), K);
        }
    }
}

void PaintStars(TRgbImage& Image) {
    TSeededRandom Random(0x5EED0001);
    for (int I = 0; I < 520; ++I) {
        const double X = Random.Uniform(0, W);
        const double Y = Random.Uniform(0, 470) * Random.Uniform(0.35, 1.0);
        const double U = Random.Uniform();
        // Cubing makes faint stars far more common than bright ones: U = 0.5 gives only 0.28, and
        // passing the 0.75 needed to twinkle takes a U above about 0.886.
        const double Bright = 0.18 + 0.82 * U * U * U;
        const double Tint = Random.Uniform();
        TRgb Colour = Tint < 0.2 ? Hex(0xFFE8C8) : (Tint < 0.55 ? Hex(0xCFE0FF) : Hex(0xFFFFFF));
        // Stars drown in the moon's glow and in the haze over the hills.
        const double Fade =
            SmoothStep(470, 260, Y) * (1 - Clamp01(MoonGlow(MoonDistance(X, Y)) * 3));
        const double Peak = Bright * Fade;
        // Every draw for this star has been made by now, so skipping a faint one leaves the later
        // stars where they were.
        if (Peak < 0.04)
            continue;
        const double Radius = 0.55 + 0.5 * U * U;
        Glow(Image, X, Y, Radius, Colour, Peak);
        if (Bright > 0.75) {
            // A few bright ones twinkle with a soft cross.
            for (int Arm = -6; Arm <= 6; ++Arm) {
                // The middle already has its glow, and both arms would add light there.
                if (Arm == 0)
                    continue;
                // The arms fade outwards, from 0.64 of their strength one pixel away to 0.07 at
                // six.
                const double K = Peak * 0.22 * Exp(-std::abs(Arm) / 2.2);
                Image.Add(static_cast<int32_t>(X) + Arm, static_cast<int32_t>(Y), Colour, K);
                Image.Add(static_cast<int32_t>(X), static_cast<int32_t>(Y) + Arm, Colour, K);
            }
            Glow(Image, X, Y, 3.0, Colour, Peak * 0.08);
        }
    }
}

void PaintMoon(TRgbImage& Image) {
    FillEllipse(Image, MoonX, MoonY, MoonR, MoonR, [](int32_t X, int32_t Y) {
        // Offsets in units of the radius: R2 below is 0 in the middle and 1 at the rim, where the
        // disc ends up 13% darker.
        const double DX = (X + 0.5 - MoonX) / MoonR;
        const double DY = (Y + 0.5 - MoonY) / MoonR;
        const double R2 = DX * DX + DY * DY;
        TRgb C = Hex(0xFBF7E6);
        // Seas, and a little darkening towards the rim.
        const double Sea = SmoothStep(0.5, 0.68, Fractal2(DX * 2.2 + 7, DY * 2.2 + 3, 4, 99));
        C = Mix(C, Hex(0xCBCBC0), Sea * 0.55);
        C = C * (1 - 0.13 * R2);
        return C;
    });
    Glow(Image, MoonX, MoonY, MoonR * 1.1, Hex(0xFFFBEF), 0.12);
}

// A line of hills: Top(X) is the height of the ridge; the snow below it is shaded by the
// slope towards the moon and fades into the haze with distance.
struct THills {
    // Gives the ridge's row for a column, in fractions of a pixel. Rows count downwards, so a
    // smaller result is a higher ridge.
    double (*Top)(double);
    TRgb Lit;
    TRgb Shade;
    double HazeAmount; // 0 near, 1 lost in the haze
    double ShadeDepth; // pixels below the ridge to reach the shaded colour
    double Rock;       // how much bare, darker ground shows through
    // Used as it is for the snow's grain, plus 3 for the drifts and plus 7 for the gullies, so
    // that the three patterns of one range differ.
    uint32_t Seed;
};

void PaintHills(TRgbImage& Image, const THills& Hills) {
    // The ridge is sampled every quarter pixel: column X owns the entries X * 4 to X * 4 + 3.
    std::vector<double> Ridge(W * 4 + 1);
    for (std::size_t I = 0; I < Ridge.size(); ++I)
        Ridge[I] = Hills.Top(I / 4.0);
    const TRgb RockColour = Hex(0x26305A);
    for (int32_t X = 0; X < W; ++X) {
        // The highest of the column's four samples gives the first row that can hold any snow, so
        // the loop below skips the sky.
        double Highest = H;
        for (int S = 0; S < 4; ++S)
            Highest = std::min(Highest, Ridge[static_cast<std::size_t>(X * 4 + S)]);
        // Slope over a few pixels, so that the light changes smoothly from column to column.
        const double Slope = (Hills.Top(X + 8.5) - Hills.Top(X - 7.5)) / 16;
        // A positive slope means that the ridge falls to the right and so faces the moon. Level
        // ground gets 0.5, a slope of 0.2 gets 0.82, and from about 0.31 either way the light is
        // full or gone.
        const double Light = Clamp01(0.5 + Slope * 1.6);
        for (auto Y = static_cast<int32_t>(std::floor(Highest)); Y < H; ++Y) {
            double Coverage = 0;
            // Each sample adds up to a quarter. With the ridge at 100.25 in all four, row 100 is
            // covered by 0.75 and row 101 fully, which smooths the crest.
            for (int S = 0; S < 4; ++S)
                Coverage += Clamp01(Y + 1 - Ridge[static_cast<std::size_t>(X * 4 + S)]) / 4;
            if (Coverage <= 0)
                continue;
            // Measured from the sample in the middle of the column; it can be slightly negative in
            // the crest's own row.
            const double Depth = Y + 0.5 - Ridge[static_cast<std::size_t>(X * 4 + 2)];
            const double Down = SmoothStep(0, Hills.ShadeDepth, Depth);
            // The crest's slope matters near it; further down, soft drifts catch the light.
            const double Drift = Fractal2(X / 150.0, Y / 45.0, 2, Hills.Seed + 3) -
                                 Fractal2((X - 4) / 150.0, (Y + 2) / 45.0, 2, Hills.Seed + 3);
            // Goes over from the slope's light at the crest to the drifts' light at 1.2 times
            // ShadeDepth.
            const double Facing = Lerp(Light, Clamp01(0.55 + Drift * 6),
                                       SmoothStep(0, Hills.ShadeDepth * 1.2, Depth));
            TRgb C = Mix(Hills.Lit, Hills.Shade, Clamp01(Down * (1.15 - Facing * 0.7)));
            // A rim of moonlight along the crest.
            C = C + MoonLight * (0.10 * Light * Exp(-Depth / 2.5));
            if (Hills.Rock > 0) {
                // Adding Depth to the column makes the gullies lean as they descend. Bare ground
                // starts 3 pixels below the ridge and needs 25 for its full strength, so the crest
                // itself stays white.
                const double Gully = Fractal2(X / 11.0 + Depth / 30, Y / 45.0, 4, Hills.Seed + 7);
                const double Bare = SmoothStep(0.5, 0.72, Gully) * SmoothStep(3, 25, Depth);
                C = Mix(C, RockColour, Bare * Hills.Rock * (1.1 - Light * 0.5));
            }
            // Soft unevenness in the snow.
            const double Grain = Fractal2(X / 60.0, Y / 12.0, 4, Hills.Seed) - 0.5;
            C = C * (1 + Grain * 0.10);
            // The crest takes 55% of the haze and the deep slope all of it: with a HazeAmount of
            // 0.45 that is 0.25 at the ridge and 0.45 at ShadeDepth. Ridges therefore stand out
            // while their feet sink into the haze.
            C = Mix(C, Haze, Hills.HazeAmount * (0.55 + 0.45 * Down));
            // Coverage as opacity mixes the crest's pixels with whatever lies behind, so farther
            // layers must be painted first.
            Image.Blend(X, Y, C, Coverage);
        }
    }
}

struct TPine {
    double X;
    double Base; // where the trunk meets the snow
    // From Base to the tip, trunk included; every other measure of the tree is a share of it.
    double Height;
    double Haze; // 0 near, 1 lost in the haze
    // Settles the tiers' widths and the raggedness of their snow: the same values give the same
    // tree each time.
    uint32_t Seed;
};

// A pine's tiers, from the lowest up, with the random numbers each one's snow takes: drawn
// in one place, so that the picture and the surface the snow lands on cannot part.
struct TPineTier {
    double Top;
    double Bottom;
    // Half the tier's width at its lower edge, after the random variation.
    double Half;
    // The number of arches on each side of the middle; it also fixes how many snow points there
    // are.
    int Lobes;
    // One for each point of the tier's snow.
    std::vector<double> SnowJitter;
};
struct TPineShape {
    // Height of the bare trunk below the lowest tier.
    double Trunk;
    // The width before variation: a tier may reach 1.05 times this.
    double HalfWidth;
    double Top;
    double TierHeight;
    std::vector<TPineTier> Tiers;
};
TPineShape PineShape(const TPine& P) {
    // The draws go tier by tier, the width first and then the snow. Lobes follows from the width
    // and sets how many snow draws come next, so changing the order or the limits reshapes the
    // tree.
    TSeededRandom Random(P.Seed);
    TPineShape Shape;
    Shape.Trunk = P.Height * 0.09;
    Shape.HalfWidth = P.Height * 0.28;
    const int Tiers = P.Height > 60 ? 7 : (P.Height > 20 ? 5 : 4);
    Shape.Top = P.Base - P.Height;
    const double Bottom = P.Base - Shape.Trunk;
    const double Step = 0.6;
    // Each tier starts 0.6 of a tier above the last, so they overlap, and this height puts the
    // last apex exactly on Top. A pine of 250 on row 700 has a Bottom of 677.5 and a Top of 450:
    // 227.5 / 4.6 gives seven tiers of about 49.5.
    Shape.TierHeight = (Bottom - Shape.Top) / (1 + Step * (Tiers - 1));
    for (int T = 0; T < Tiers; ++T) {
        TPineTier Tier;
        Tier.Bottom = Bottom - T * Step * Shape.TierHeight;
        Tier.Top = Tier.Bottom - Shape.TierHeight;
        // The share of the crown still above this tier's lower edge: 1 for the lowest tier and
        // about 0.22 for the last of seven, which makes that one roughly a third as wide.
        const double Height = (Tier.Bottom - Shape.Top) / (Bottom - Shape.Top);
        Tier.Half = Shape.HalfWidth * (0.16 + 0.84 * Height) * Random.Uniform(0.93, 1.05);
        Tier.Lobes = Tier.Half > 14 ? 4 : (Tier.Half > 6 ? 3 : 2);
        // Runs up to and including the last index, because PaintPine places Lobes * 10 + 1 snow
        // points and reads one number for each.
        for (int I = 0; I <= Tier.Lobes * 10; ++I)
            Tier.SnowJitter.push_back(Random.Uniform(0.85, 1.1));
        Shape.Tiers.push_back(std::move(Tier));
    }
    return Shape;
}

// Lies to the left of the foot, away from the moon, and weakens as the haze grows.
void PaintPineShadow(TRgbImage& Image, const TPine& P) {
    SoftBlob(Image, P.X - P.Height * 0.28, P.Base + P.Height * 0.02, P.Height * 0.34,
             P.Height * 0.05, Hex(0x24305E), 0.38 * (1 - P.Haze));
}

// The right half of a tier's outline, apex first, as (x offset, y) pairs; the underside
// runs between Lobes branch tips that hang lower than the arches between them.
TPolygon TierOutline(double X, double Top, double Bottom, double Half, int Lobes, double Arch,
                     double Sag) {
    TPolygon Outline;
    const int Steps = 12;
    // From the apex down the right edge. F drops quickly and then flattens: halfway out the edge
    // is already 64% of the way down. HoldPine repeats this curve and must change with it.
    for (int I = 0; I <= Steps; ++I) {
        const double S = static_cast<double>(I) / Steps;
        const double F = 0.45 * S + 0.55 * (2 * S - S * S); // flares out like a skirt
        Outline.push_back({X + Half * S, Top + (Bottom - Top) * F});
    }
    const int PerLobe = 6;
    // Leaves out both ends, since the two corners come from the side edges.
    for (int I = 1; I < Lobes * PerLobe * 2; ++I) {
        const double U = 1 - static_cast<double>(I) / (Lobes * PerLobe); // 1 .. -1
        const double Phase = static_cast<double>(I % PerLobe) / PerLobe;
        // The middle of the tier hangs lowest, by Sag. Phase runs from 0 at one tip towards 1 at
        // the next, so the underside is raised by the full Arch halfway between them.
        const double Y = Bottom + Sag * (1 - U * U) - Arch * Sin(Phase * Pi);
        Outline.push_back({X + Half * U, Y});
    }
    // Climbs the left edge back to the apex, which closes the outline.
    for (int I = Steps; I >= 0; --I) {
        const double S = static_cast<double>(I) / Steps;
        const double F = 0.45 * S + 0.55 * (2 * S - S * S);
        Outline.push_back({X - Half * S, Top + (Bottom - Top) * F});
    }
    return Outline;
}

// Trunk first, then the tiers from the lowest up, each with its needles and then its snow, so that
// every tier overlaps the snow of the one below.
void PaintPine(TRgbImage& Image, const TPine& P) {
    const TPineShape Shape = PineShape(P);
    const double Trunk = Shape.Trunk;
    const double HalfWidth = Shape.HalfWidth;
    const double Top = Shape.Top;
    const double TierHeight = Shape.TierHeight;
    const TRgb NeedleDark = Mix(Hex(0x0A1C1E), Haze, P.Haze);
    const TRgb NeedleLit = Mix(Hex(0x1F433D), Haze, P.Haze);
    // Snow takes only three quarters of the haze, so it still stands out on distant trees.
    const TRgb SnowLit = Mix(Hex(0xF4F7FF), Haze, P.Haze * 0.75);
    const TRgb SnowShade = Mix(Hex(0x93A5D6), Haze, P.Haze * 0.75);

    // Reaches up to twice the trunk's height, behind the lowest tier, so no gap shows under the
    // arches.
    FillPolygons(Image,
                 {{{P.X - P.Height * 0.028, P.Base + 1},
                   {P.X + P.Height * 0.028, P.Base + 1},
                   {P.X + P.Height * 0.02, P.Base - Trunk * 2},
                   {P.X - P.Height * 0.02, P.Base - Trunk * 2}}},
                 [&](int32_t X, int32_t) {
                     return Mix(X < P.X ? Hex(0x22160F) : Hex(0x4A3024), Haze, P.Haze);
                 });

    // The tier being painted, as coverage, so that its snow stays inside it.
    // Tiers may come out a little wider than HalfWidth.
    const auto X0 = static_cast<int32_t>(std::floor(P.X - HalfWidth * 1.1 - 2));
    const auto Y0 = static_cast<int32_t>(std::floor(Top - 2));
    // Wide enough for 1.1 times HalfWidth on both sides plus a margin, while PineShape goes no
    // further than 1.05; its upper limit cannot be raised past that without widening this.
    const auto MaskW = static_cast<int32_t>(HalfWidth * 2.2 + 6);
    const auto MaskH = static_cast<int32_t>(P.Height + 6);
    std::vector<double> Mask(static_cast<std::size_t>(MaskW) * MaskH);
    // Has to be asked before MaskIndex: the snow's shape is wider than the mask, and a pixel to
    // the left or above would turn into a huge index.
    const auto InMask = [&](int32_t X, int32_t Y) {
        return X >= X0 && Y >= Y0 && X < X0 + MaskW && Y < Y0 + MaskH;
    };
    const auto MaskIndex = [&](int32_t X, int32_t Y) {
        return static_cast<std::size_t>(Y - Y0) * MaskW + static_cast<std::size_t>(X - X0);
    };

    for (const TPineTier& Tier : Shape.Tiers) {
        const double TierBottom = Tier.Bottom;
        const double TierTop = Tier.Top;
        const double Half = Tier.Half;
        const int Lobes = Tier.Lobes;
        const double Arch = TierHeight * 0.14;
        const double Sag = TierHeight * 0.10;
        const TPolygon Outline = TierOutline(P.X, TierTop, TierBottom, Half, Lobes, Arch, Sag);

        // The mask must be emptied for each tier, or its snow would also cling to the tiers below.
        std::fill(Mask.begin(), Mask.end(), 0.0);
        // The same outline is filled twice: here its coverage goes into the mask, next its needles
        // go into the picture.
        FillPolygons({Outline}, Image.Width(), Image.Height(), [&](int32_t X, int32_t Y, double C) {
            if (InMask(X, Y))
                Mask[MaskIndex(X, Y)] = C;
        });
        FillPolygons(Image, {Outline}, [&](int32_t X, int32_t Y) {
            // Darker grooves between the branches, fanning out from the apex.
            const double Along = Clamp01((Y + 0.5 - TierTop) / TierHeight);
            // Position across the tier as a share of its width at this row, which is what makes
            // the grooves spread from the apex. The floor of 0.08 avoids dividing by zero at the
            // tip.
            const double U = (X + 0.5 - P.X) / (Half * std::max(Along, 0.08));
            const double Groove = 0.5 - 0.5 * Cos(U * Lobes * Pi);
            const TRgb C = Mix(NeedleDark, NeedleLit, SmoothStep(-0.3, 1.0, U));
            return C * (1 - 0.35 * Groove * Along);
        });

        // Snow on the upper side of the branches, hanging in rounded drifts.
        const double SnowLine = TierTop + TierHeight * 0.46;
        // Drawn larger than the tier on purpose, above the apex and past both sides; the mask
        // trims it to the branches.
        TPolygon Snow;
        Snow.push_back({P.X, TierTop - 2});
        Snow.push_back({P.X + Half * 1.3, TierTop + TierHeight * 0.45});
        const int Steps = Lobes * 10;
        for (int I = 0; I <= Steps; ++I) {
            const double U = 1.2 - 2.4 * I / Steps;
            // Grows by 1 from one lobe to the next, with the half putting a full drip at each
            // outer edge.
            const double Phase = (U + 1) / 2 * Lobes + 0.5;
            // The absolute value gives round drips with sharp notches between them.
            const double Drip = std::abs(Sin(Phase * Pi));
            // The drips move the edge from 0.06 of a tier above the line to 0.10 below it, scaled
            // by this point's jitter. Limiting U * U to 1 stops the sag from turning negative
            // beyond the tier's sides.
            const double Y = SnowLine + Sag * 0.8 * (1 - std::min(U * U, 1.0)) +
                             TierHeight * (0.16 * Drip - 0.06) * Tier.SnowJitter[I];
            Snow.push_back({P.X + Half * U, Y});
        }
        Snow.push_back({P.X - Half * 1.3, TierTop + TierHeight * 0.45});
        FillPolygons({Snow}, Image.Width(), Image.Height(), [&](int32_t X, int32_t Y, double C) {
            const double Side = SmoothStep(P.X - Half * 0.8, P.X + Half * 0.7, X + 0.5);
            const double Under = SmoothStep(TierTop + TierHeight * 0.3, SnowLine + Sag, Y + 0.5);
            const TRgb Colour = Mix(Mix(SnowShade, SnowLit, Side), SnowShade, Under * 0.4);
            // Multiplying both coverages keeps the edge soft where snow and branch end together.
            // Outside the mask the opacity is 0, which Blend ignores.
            Image.Blend(X, Y, Colour, InMask(X, Y) ? C * Mask[MaskIndex(X, Y)] : 0);
        });
    }
}

double FarMountains(double X) {
    const double N = Fractal1(X / 260 + 3.1, 6, 4242);
    // Folds the noise at its middle value, which turns smooth waves into sharp crests.
    const double Ridged = 1 - std::abs(Fractal1(X / 70 + 11.7, 4, 777) * 2 - 1);
    const double Massif = Exp(-((X - 180) / 170) * ((X - 180) / 170));
    // Squaring N flattens the low ground and leaves the peaks. The last term lifts a broad massif
    // by up to 60 rows around column 180.
    return 440 - 150 * N * N - 22 * Ridged * N - 60 * Massif;
}

double FarHills(double X) {
    return 468 - 40 * Fractal1(X / 170 + 1.3, 4, 1001) + 6 * Sin(X / 90);
}

// The cabin stands on a level shelf of the middle hills.
constexpr double CabinX = 318;
constexpr double CabinGround = 538;

double MiddleHills(double X) {
    const double Rolling = 530 - 42 * Fractal1(X / 230 + 5.2, 4, 2002) + 14 * Sin(X / 150 + 1);
    // Full within 120 columns of column 358 and gone at 200. Columns 238 to 478 are thus level at
    // row 540, and the rolling ground returns on either side.
    const double Shelf = SmoothStep(200, 120, std::abs(X - (CabinX + 40)));
    return Lerp(Rolling, CabinGround + 2, Shelf);
}

// The ground sinks by up to 70 rows around column 560 and rises towards both sides of the picture.
// PaintScene and SceneProfile share this function, so the painted ridge and the profile agree.
double NearHills(double X) {
    const double Dip = 70 * Exp(-((X - 560) / 260) * ((X - 560) / 260));
    return 620 + Dip - 60 * Fractal1(X / 300 + 9.4, 4, 3003) - 30 * SmoothStep(600, 1024, X) -
           40 * SmoothStep(300, 0, X);
}

void PaintCabin(TRgbImage& Image) {
    // HoldRoof repeats these measures, and PaintSmoke and PaintWindowLightOnSnow repeat some as
    // bare numbers; moving or resizing the cabin means changing them all.
    const double G = CabinGround;
    const double FX0 = CabinX; // front (gable) wall, facing us
    const double FX1 = CabinX + 92;
    const double Eave = G - 48;
    const double ApexX = (FX0 + FX1) / 2;
    const double ApexY = G - 96;
    const double DX = 118; // how far the side wall runs back to the right
    const double DY = -5;

    const TRgb LogFront = Hex(0x3A2822);
    const TRgb LogSide = Hex(0x5A3C30);
    // Makes a fill that shades rows as stacked round logs, each Step pixels high: brightness is
    // 0.55 at a log's edges and 1.05 along its middle. The inner function copies its values, since
    // it is used after this call has returned.
    const auto Logs = [](TRgb Base, double Top, double Step) {
        return [=](int32_t, int32_t Y) {
            const double Phase = (Y + 0.5 - Top) / Step;
            const double F = Phase - std::floor(Phase);
            const double Round = 1 - 4 * (F - 0.5) * (F - 0.5);
            return Base * (0.55 + 0.5 * Round);
        };
    };

    // Side wall, lit by the moon.
    FillPolygons(Image, {{{FX1, G}, {FX1 + DX, G + DY}, {FX1 + DX, Eave + DY + 2}, {FX1, Eave}}},
                 Logs(LogSide, Eave, 8));
    // Front gable wall in shade.
    FillPolygons(Image, {{{FX0, G}, {FX1, G}, {FX1, Eave}, {ApexX, ApexY + 6}, {FX0, Eave}}},
                 Logs(LogFront, Eave, 8));

    // Chimney behind the ridge.
    const double CX = FX1 + DX * 0.62;
    // The foot reaches below the roof's edge and is painted before the roof, which then hides it.
    FillPolygons(Image,
                 {{{CX, ApexY + DY * 0.6 + 20},
                   {CX + 14, ApexY + DY * 0.6 + 20},
                   {CX + 14, ApexY - 22},
                   {CX, ApexY - 22}}},
                 [&](int32_t X, int32_t) { return X < CX + 5 ? Hex(0x3B3036) : Hex(0x5D4A4C); });
    FillPolygons(Image,
                 {{{CX - 2, ApexY - 21},
                   {CX + 16, ApexY - 21},
                   {CX + 16, ApexY - 25},
                   {CX - 2, ApexY - 25}}},
                 Hex(0x2E2428));
    FillEllipse(Image, CX + 7, ApexY - 26, 10, 3.5, Hex(0xE6EEFF));

    // Roof: the slope facing the moon, then its snow.
    const double OX = 10; // overhang
    const TPoint A{ApexX, ApexY};
    const TPoint E{FX1 + OX, Eave + 8};
    const TPoint A2{ApexX + DX, ApexY + DY};
    const TPoint E2{FX1 + OX + DX, Eave + 8 + DY};
    FillPolygons(Image, {{A, A2, E2, E}}, [&](int32_t, int32_t Y) {
        // 0 at the ridge and 1 at the level of the front eave: the snow turns bluer on the way
        // down.
        const double T = Clamp01((Y - A.Y) / (E.Y - A.Y));
        return Mix(Hex(0xF4F7FF), Hex(0xB9C8EC), T * 0.6);
    });
    // The front edge of the roof's snow, thick and rounded, and the left slope.
    const TPoint L{FX0 - OX, Eave + 8};
    // HoldRoof takes half of this width, 3.5 pixels, as the height of the snow above the line.
    Stroke(Image, {{L, {A.X, A.Y - 1}, E}}, 7,
           [&](int32_t X, int32_t) { return X < A.X ? Hex(0xA7B6E0) : Hex(0xE9EFFF); });
    // Snow along the eave, with icicles.
    Stroke(Image, {{E, E2}}, 6, Hex(0xDCE5FA));
    TSeededRandom Random(0xC0FFEE);
    for (int I = 0; I < 14; ++I) {
        // Fourteen even places at the middle of their shares, each then nudged sideways by up to 2
        // pixels.
        const double T = (I + 0.5) / 14;
        const double X = Lerp(E.X, E2.X, T) + Random.Uniform(-2, 2);
        const double Y = Lerp(E.Y, E2.Y, T) + 2;
        const double Length = Random.Uniform(3, 10);
        FillPolygons(Image, {{{X - 1.3, Y}, {X + 1.3, Y}, {X, Y + Length}}}, Hex(0xC8D6F5), 0.9);
    }

    // Windows: warm light with a glow and a reflection on the snow.
    const TRgb Warm = Hex(0xFFC46B);
    const TRgb WarmDeep = Hex(0xF08A2C);
    // The corners must come as top left, top right, bottom right, bottom left, because the bars
    // and the sill pick them by index. GX and GY only place the glow, which goes first so that the
    // frame covers its middle.
    const auto Window = [&](TPolygon Pane, double GX, double GY, double Size) {
        Glow(Image, GX, GY, Size * 1.8, Hex(0xFF9A3C), 0.30);
        FillPolygons(Image, {Pane}, Hex(0x22160F));
        TPolygon Inner;
        double MX = 0;
        double MY = 0;
        for (const TPoint& Q : Pane) {
            MX += Q.X / Pane.size();
            MY += Q.Y / Pane.size();
        }
        for (const TPoint& Q : Pane)
            Inner.push_back({MX + (Q.X - MX) * 0.8, MY + (Q.Y - MY) * 0.8});
        FillPolygons(Image, {Inner}, [&](int32_t X, int32_t Y) {
            const double D = std::sqrt((X - MX) * (X - MX) + (Y - MY) * (Y - MY)) / Size;
            return Mix(Hex(0xFFE7A8), Mix(Warm, WarmDeep, 0.5), Clamp01(D * 1.3));
        });
        // Cross bars.
        Stroke(Image,
               {{{MX, Inner[0].Y}, {MX, Inner[2].Y}},
                {{(Inner[0].X + Inner[3].X) / 2, MY}, {(Inner[1].X + Inner[2].X) / 2, MY}}},
               1.6, Hex(0x3A2418));
        // Snow on the sill.
        Stroke(Image, {{{Pane[3].X - 1, Pane[3].Y + 1}, {Pane[2].X + 1, Pane[2].Y + 1}}}, 3,
               Hex(0xE4ECFF));
    };
    // Front window in the gable, a door beside it.
    Window({{ApexX - 26, G - 38}, {ApexX - 4, G - 38}, {ApexX - 4, G - 20}, {ApexX - 26, G - 20}},
           ApexX - 15, G - 29, 16);
    // The dark surround goes first, and the smaller planked door on top leaves 2 pixels of it at
    // the sides and above.
    FillPolygons(Image,
                 {{{ApexX + 8, G}, {ApexX + 30, G}, {ApexX + 30, G - 34}, {ApexX + 8, G - 34}}},
                 Hex(0x23160F));
    FillPolygons(Image,
                 {{{ApexX + 10, G}, {ApexX + 28, G}, {ApexX + 28, G - 32}, {ApexX + 10, G - 32}}},
                 Logs(Hex(0x4C3022), G - 32, 6));
    Glow(Image, ApexX + 14, G - 16, 1.6, Warm, 0.8);
    // Snow drifted against the walls.
    std::vector<TRgb> Ground(static_cast<std::size_t>(W));
    // Reads the ground just below the drift's foot, row 548, before the drift is painted. The
    // drift fades into this colour column by column, so its lower edge does not show.
    for (int32_t X = 0; X < W; ++X)
        Ground[static_cast<std::size_t>(X)] = Image.At(X, static_cast<int32_t>(G) + 10);
    TPolygon Drift;
    for (int I = 0; I <= 40; ++I) {
        const double X = FX0 - 6 + (FX1 + DX + 12 - FX0) * I / 40;
        // Follows the foot of the walls: level along the front, then rising 5 rows over the length
        // of the side.
        const double Base = X < FX1 ? G : G + DY * (X - FX1) / DX;
        // Only one pixel of snow in front of the door, so that it is not buried.
        const bool Door = X > ApexX + 4 && X < ApexX + 34;
        // Thins the drift to nothing over the first and last eight points.
        const double Taper = std::min(SmoothStep(0, 8, I), SmoothStep(40, 32, I));
        Drift.push_back(
            {X, Base - Taper * (Door ? 1 : 3.5 + 2 * Sin(X / 7) + 1.5 * Sin(X / 17 + 1))});
    }
    Drift.push_back({FX1 + DX + 12, G + 8});
    Drift.push_back({FX0 - 6, G + 8});
    FillPolygons(Image, {Drift}, [&](int32_t X, int32_t Y) {
        const TRgb Top = X < FX1 ? Hex(0xA9B9E4) : Hex(0xD4DEF8);
        return Mix(Top, Ground[static_cast<std::size_t>(X)], SmoothStep(G - 6, G + 7, Y));
    });
    // Two windows on the side wall.
    for (int I = 0; I < 2; ++I) {
        const double X0 = FX1 + 20 + I * 52;
        // The wall climbs 5 rows in 118 columns, and the windows' upper and lower edges climb with
        // it: the first starts about 0.85 of a row higher than it would on a level wall.
        const double Y0 = G - 36 + DY * (20 + I * 52) / DX;
        const double Y1 = Y0 + DY * 24 / DX;
        Window({{X0, Y0}, {X0 + 24, Y1}, {X0 + 24, Y1 + 18}, {X0, Y0 + 18}}, X0 + 12, Y0 + 9, 16);
    }
}

// Comes after the middle hills, whose snow it lights, and before the cabin, whose walls cover what
// spills onto them.
void PaintWindowLightOnSnow(TRgbImage& Image) {
    const double G = CabinGround;
    const TRgb Warm = Hex(0xFFB060);
    // Pools of light thrown forward by the windows.
    SoftBlob(Image, CabinX + 31, G + 12, 26, 8, Warm, 0.22);
    for (int I = 0; I < 2; ++I)
        SoftBlob(Image, CabinX + 92 + 40 + I * 52, G + 9, 22, 6, Warm, 0.18);
}

// Footprints in a trodden path from the front of the picture to the door.
void PaintPath(TRgbImage& Image) {
    // Control points of a cubic curve: it starts 20 rows below the picture, so that the path
    // enters from outside, ends at the door, and is only drawn towards the two points between.
    const TPoint Ends[4] = {{600, H + 20}, {470, 640}, {330, 590}, {CabinX + 66, CabinGround + 2}};
    const auto At = [&](double T) {
        const double U = 1 - T;
        const double A = U * U * U;
        const double B = 3 * U * U * T;
        const double C = 3 * U * T * T;
        const double D = T * T * T;
        return TPoint{A * Ends[0].X + B * Ends[1].X + C * Ends[2].X + D * Ends[3].X,
                      A * Ends[0].Y + B * Ends[1].Y + C * Ends[2].Y + D * Ends[3].Y};
    };
    const TRgb Trodden = Hex(0x7C8EC4);
    // Many faint blobs close together build up one continuous trodden band.
    for (int I = 0; I <= 400; ++I) {
        const TPoint P = At(I / 400.0);
        // Size by distance, read from the row: 1 at row 710 and 0.26 at the door's row 540, held
        // between 0.15 and 1.2. The footprints use the same rule.
        const double Scale = Clamp((P.Y - 480) / 230, 0.15, 1.2);
        SoftBlob(Image, P.X, P.Y, 14 * Scale, 4 * Scale, Trodden, 0.06);
    }
    for (int I = 0; I < 46; ++I) {
        const double T = Clamp01((I + 0.5) / 46);
        const TPoint P = At(T);
        // A point slightly further on gives the direction of walking. T ends at 45.5 / 46, about
        // 0.989, so this point stays ahead of P and the length divided by below is not zero.
        const TPoint Q = At(std::min(T + 0.01, 1.0));
        const double Scale = Clamp((P.Y - 480) / 230, 0.15, 1.2);
        double NX = -(Q.Y - P.Y);
        double NY = Q.X - P.X;
        const double Length = std::sqrt(NX * NX + NY * NY);
        NX /= Length;
        NY /= Length;
        // Left and right feet take turns. The offset is three times stronger across than down, as
        // on ground seen at a low angle.
        const double Side = I % 2 == 0 ? 1 : -1;
        const double X = P.X + NX * Side * 6 * Scale;
        const double Y = P.Y + NY * Side * 2 * Scale;
        FillEllipse(Image, X, Y, 5.5 * Scale, 2.4 * Scale, Hex(0x6677B0), 0.5);
        // A pale sliver just below the print's middle reads as its lit lower rim.
        FillEllipse(Image, X + 0.6 * Scale, Y + 1.4 * Scale, 5 * Scale, 1.1 * Scale, Hex(0xE8EEFF),
                    0.3);
    }
}

// The fence's posts, down the slope on the right: each one's foot and height.
struct TFencePost {
    TPoint Foot;
    double Height;
};
std::vector<TFencePost> FencePosts() {
    const TPoint From{560, 566};
    const TPoint To{800, 662};
    const int Posts = 9;
    std::vector<TFencePost> Made;
    for (int I = 0; I < Posts; ++I) {
        // The divisor needs at least two posts. Position grows faster than T, so the posts crowd
        // together at the far end and spread out as they come nearer and taller: T = 0.5 puts a
        // post of 28 at (665, 604).
        const double T = static_cast<double>(I) / (Posts - 1);
        const double Bend = 14 * Sin(T * Pi);
        Made.push_back(
            {{Lerp(From.X, To.X, T * (0.75 + 0.25 * T)), Lerp(From.Y, To.Y, T * T) + Bend},
             Lerp(20, 36, T)});
    }
    return Made;
}

// A rail from post G to post F, Level of the way up each, and its thickness.
struct TRail {
    TPoint A, B;
    double Thick;
};
constexpr double RailLevels[] = {0.45, 0.8};
TRail RailBetween(const TFencePost& G, const TFencePost& F, double Level) {
    // Thickness is 9% of the two posts' average height, so the rails grow along with the fence.
    return TRail{{G.Foot.X, G.Foot.Y - G.Height * Level},
                 {F.Foot.X, F.Foot.Y - F.Height * Level},
                 (G.Height + F.Height) * 0.045};
}

// A split-rail fence running down the slope on the right, snow on its rails.
void PaintFence(TRgbImage& Image) {
    const std::vector<TFencePost> Posts = FencePosts();
    const TRgb Wood = Hex(0x3C2A26);
    const TRgb WoodLit = Hex(0x6A4C40);
    const TRgb Snow = Hex(0xEDF2FF);
    for (std::size_t I = 0; I < Posts.size(); ++I) {
        const TPoint F = Posts[I].Foot;
        const double Hh = Posts[I].Height;
        const double Half = Hh * 0.09;
        SoftBlob(Image, F.X - Hh * 0.5, F.Y + 1, Hh * 0.5, Hh * 0.06, Hex(0x5A6BA6), 0.3);
        FillPolygons(Image,
                     {{{F.X - Half, F.Y + 2},
                       {F.X + Half, F.Y + 2},
                       {F.X + Half, F.Y - Hh},
                       {F.X - Half, F.Y - Hh}}},
                     [&](int32_t X, int32_t) { return X < F.X ? Wood : WoodLit; });
        FillEllipse(Image, F.X, F.Y - Hh - 0.5, Half * 1.6, Half * 0.9, Snow);
        FillEllipse(Image, F.X, F.Y + 1, Half * 2.2, Half * 0.7, Hex(0xD0DBF6), 0.7);
        // A rail needs the post before it, and the first has none.
        if (I == 0)
            continue;
        for (const double Level : RailLevels) {
            const auto [A, B, Thick] = RailBetween(Posts[I - 1], Posts[I], Level);
            Stroke(Image, {{A, B}}, Thick, Wood);
            // Centred 0.6 of a thickness above the rail and 0.8 wide, so its top lies exactly one
            // Thick above the rail's line; HoldFence counts on that.
            Stroke(Image, {{{A.X, A.Y - Thick * 0.6}, {B.X, B.Y - Thick * 0.6}}}, Thick * 0.8,
                   Snow);
        }
    }
}

void PaintSmoke(TRgbImage& Image) {
    // The middle of the chimney's mouth, worked out again from the cabin's numbers: the front
    // wall's 92, 0.62 of the side wall's 118, and half the chimney's width.
    const double CX = CabinX + 92 + 118 * 0.62 + 7;
    const double CY = CabinGround - 96 - 5 * 0.6 - 26;
    TSeededRandom Random(0x5140CE);
    for (int I = 0; I < 70; ++I) {
        const double T = I / 70.0;
        const double Rise = T * 190;
        // The drift grows with the square of the height, so the plume leaves almost upright and
        // then bends to the right with a slight sway.
        const double Drift = T * T * 150 + 8 * Sin(T * 9);
        const double Radius = 5 + T * 24;
        const double X = CX + Drift + Random.Uniform(-3, 3) * (0.5 + T);
        const double Y = CY - Rise + Random.Uniform(-2, 2);
        const TRgb Colour = Mix(Hex(0x9AA6C4), Hex(0x5E6C96), T);
        // Puffs widen and thin out as they rise, from an opacity of 0.175 to little more than
        // 0.015.
        SoftBlob(Image, X, Y, Radius, Radius, Colour, 0.16 * (1 - T) * (1 - T) + 0.015);
    }
}

void PaintSparkles(TRgbImage& Image, double (*Top)(double), double From) {
    TSeededRandom Random(0x5A4C1E);
    for (int I = 0; I < 260; ++I) {
        const double X = Random.Uniform(0, W);
        // No sparkle falls within 6 rows of the ridge or above From.
        const double Y = Random.Uniform(std::max(Top(X) + 6, From), H);
        const double K = Random.Uniform(0.2, 0.7);
        // Sparkles gain strength over the first 60 rows below the ridge.
        Glow(Image, X, Y, 0.6, Hex(0xFFFFFF), K * SmoothStep(Top(X), Top(X) + 60, Y));
    }
}

// Darkens the corners a little, to hold the eye in the middle.
void PaintVignette(TRgbImage& Image) {
    for (int32_t Y = 0; Y < H; ++Y)
        for (int32_t X = 0; X < W; ++X) {
            const double DX = (X + 0.5 - W / 2.0) / (W / 2.0);
            const double DY = (Y + 0.5 - H / 2.0) / (H / 2.0);
            // 0 in the middle and about 1 in the corners. Squared again below, it takes 22% off
            // the corners but only about 5.5% off the middle of an edge.
            const double D2 = (DX * DX + DY * DY) / 2;
            Image.At(X, Y) = Image.At(X, Y) * (1 - 0.22 * D2 * D2);
        }
}

// Shared by PaintScene and SceneProfile, so a tree added here is both painted and counted in the
// profile. Later entries overlap earlier ones, and a trunk may stand outside the picture, as the
// one at -10 does.
const TPine NearPines[] = {
    {70, 700, 250, 0, 301},  {165, 650, 170, 0, 302},  {-10, 690, 200, 0, 303},
    {930, 680, 230, 0, 304}, {1010, 700, 270, 0, 305}, {850, 640, 130, 0, 306},
};

// Lowers Rows[X] to Row where X is a column of the picture.
void Hold(std::vector<int16_t>& Rows, double X, double Row) {
    const auto Column = static_cast<int32_t>(std::floor(X));
    if (Column < 0 || Column >= W)
        return;
    // Clamped before narrowing, so a row above the picture becomes 0 and the value fits int16_t.
    // Keeping the smaller row means the highest surface wins: after 300, a call with 350 changes
    // nothing.
    const auto Top = static_cast<int16_t>(std::clamp(std::floor(Row), 0.0, double{H}));
    Rows[static_cast<std::size_t>(Column)] = std::min(Rows[static_cast<std::size_t>(Column)], Top);
}

// The roof's snow as PaintCabin lays it: up the gable's left slope to the apex, along the
// ridge, and down the far end of the side roof.
void HoldRoof(std::vector<int16_t>& Rows) {
    // These measures must match those in PaintCabin, or the profile leaves the painted roof.
    const double G = CabinGround;
    const double FX0 = CabinX, FX1 = CabinX + 92, Eave = G - 48;
    const double ApexX = (FX0 + FX1) / 2, ApexY = G - 96, DX = 118, DY = -5, OX = 10;
    const TPoint L{FX0 - OX, Eave + 8}, A{ApexX, ApexY}, A2{ApexX + DX, ApexY + DY};
    const TPoint E2{FX1 + OX + DX, Eave + 8 + DY};
    // The gable's edge carries a stroke of snow 7 pixels wide: snow lands on its top. The
    // side roof's ridge and far end are its polygon's own edges.
    const double Stroke = 3.5;
    // Takes the height at the middle of each column from one of three straight pieces. Column 336
    // lies on the left slope, 28.5 / 56 of the way from row 498 up to 442, which is 469.5, or 466
    // with the snow.
    for (int32_t X = static_cast<int32_t>(L.X); X <= static_cast<int32_t>(E2.X); ++X) {
        const double C = X + 0.5;
        if (C < A.X)
            Hold(Rows, C, Lerp(L.Y, A.Y, (C - L.X) / (A.X - L.X)) - Stroke);
        else if (C < A2.X)
            Hold(Rows, C, Lerp(A.Y, A2.Y, (C - A.X) / (A2.X - A.X)));
        else
            Hold(Rows, C, Lerp(A2.Y, E2.Y, (C - A2.X) / (E2.X - A2.X)));
    }
}

// Each tier's upper edge.
void HoldPine(std::vector<int16_t>& Rows, const TPine& P) {
    // The loop keeps the whole shape alive, although only its Tiers are named. Rebuilding it from
    // the same seed yields the very tiers that PaintPine drew.
    for (const TPineTier& Tier : PineShape(P).Tiers)
        for (int32_t X = static_cast<int32_t>(std::floor(P.X - Tier.Half));
             X <= static_cast<int32_t>(P.X + Tier.Half); ++X) {
            // 0 at the trunk's line and 1 at the tier's tip; the cap is for end columns whose
            // middle lies past the tip.
            const double S = std::min(std::abs(X + 0.5 - P.X) / Tier.Half, 1.0);
            const double F = 0.45 * S + 0.55 * (2 * S - S * S);
            Hold(Rows, X + 0.5, Tier.Top + (Tier.Bottom - Tier.Top) * F);
        }
}

// The fence's posts and both rails, each with the snow PaintFence lays on it.
void HoldFence(std::vector<int16_t>& Rows) {
    const std::vector<TFencePost> Posts = FencePosts();
    for (std::size_t I = 1; I < Posts.size(); ++I)
        for (const double Level : RailLevels) {
            const auto [A, B, Thick] = RailBetween(Posts[I - 1], Posts[I], Level);
            for (int32_t X = static_cast<int32_t>(A.X); X <= static_cast<int32_t>(B.X); ++X) {
                // Clamped because the middle of the first or last column can fall just beyond the
                // rail's end.
                const double T = Clamp01((X + 0.5 - A.X) / (B.X - A.X));
                // One Thick up is the top of the snow stroke, not of the wood.
                Hold(Rows, X + 0.5, Lerp(A.Y, B.Y, T) - Thick);
            }
        }
}

} // namespace

// Starts every column at H, meaning nothing there, and lets each Hold raise it. Since only the
// highest row is kept, the order of these calls does not matter. Just the foreground and the roof
// count; the farther hills and the smaller pines are left out.
std::vector<int16_t> SceneProfile() {
    std::vector<int16_t> Rows(static_cast<std::size_t>(W), static_cast<int16_t>(H));
    for (int32_t X = 0; X < W; ++X)
        Hold(Rows, X + 0.5, NearHills(X + 0.5));
    HoldRoof(Rows);
    HoldFence(Rows);
    for (const TPine& P : NearPines)
        HoldPine(Rows, P);
    return Rows;
}

// Runs the painters from the sky to the foreground. Each layer relies on the ones behind it being
// finished, because edges, glows and shadows are mixed with the pixels already there.
TRgbImage PaintScene() {
    TRgbImage Image(W, H);
    PaintSky(Image);
    PaintAurora(Image);
    PaintStars(Image);
    PaintMoon(Image);

    PaintHills(Image, {FarMountains, Hex(0x9AAEDD), Hex(0x34457C), 0.45, 80, 0.8, 11});
    // Tiny pines along the far hills.
    PaintHills(Image, {FarHills, Hex(0x9CB0DE), Hex(0x4A5E94), 0.30, 50, 0, 12});
    {
        TSeededRandom Random(0xFA4);
        // Seeds from 100 here, from 200 for the middle pines and from 301 for the near ones keep
        // any two trees from sharing a shape. Each base lies 2 to 10 rows below the ridge, so the
        // trunk stands in snow.
        for (int I = 0; I < 70; ++I) {
            const double X = Random.Uniform(0, W);
            const double Height = Random.Uniform(8, 16);
            PaintPine(Image, {X, FarHills(X) + Random.Uniform(2, 10), Height, 0.55,
                              static_cast<uint32_t>(I + 100)});
        }
    }

    PaintHills(Image, {MiddleHills, Hex(0xC4D2F2), Hex(0x7384BA), 0.10, 90, 0, 13});
    {
        TSeededRandom Random(0x3ADD);
        for (int I = 0; I < 26; ++I) {
            double X = Random.Uniform(0, W);
            // Moves a pine standing less than 150 columns from column 418 outwards by 150, which
            // always clears the cabin's stretch: 400 becomes 250. Moving it instead of drawing
            // again keeps the later random numbers unchanged.
            if (std::abs(X - (CabinX + 100)) < 150)
                X += X < CabinX + 100 ? -150 : 150;
            const double Height = Random.Uniform(34, 62);
            const TPine P{X, MiddleHills(X) + Random.Uniform(6, 22), Height, 0.22,
                          static_cast<uint32_t>(I + 200)};
            // The shadow goes first, so that the tree stands on it.
            PaintPineShadow(Image, P);
            PaintPine(Image, P);
        }
    }
    PaintWindowLightOnSnow(Image);
    // Before the cabin, so that the chimney covers the start of the plume.
    PaintSmoke(Image);
    PaintCabin(Image);

    // Painted after the cabin, so the foreground hides whatever reaches below its ridge; the path,
    // fence and sparkles then lie on this snow.
    PaintHills(Image, {NearHills, Hex(0xE8EFFF), Hex(0x92A4D6), 0.0, 120, 0, 14});
    PaintPath(Image);
    PaintFence(Image);
    PaintSparkles(Image, NearHills, 560);
    // All shadows come before all trees here, so no near pine has its neighbour's shadow painted
    // across it.
    for (const TPine& P : NearPines)
        PaintPineShadow(Image, P);
    for (const TPine& P : NearPines)
        PaintPine(Image, P);
    // Has to be last, as it darkens the finished pixels; anything painted later would keep its
    // full brightness in the corners.
    PaintVignette(Image);
    return Image;
}

} // namespace nivora::pictures
