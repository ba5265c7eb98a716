/*
 * Reduces floating-point images to few colours in two ways, both sharing one ordered-dither
 * matrix. Quantize565 dithers each channel straight to 5 or 6 bits. QuantizeToPalette counts the
 * undithered colours, keeps splitting boxes of them by median cut, averages each box into a
 * palette entry, and only then dithers the pixels and looks up their nearest entries. Sorted maps
 * and fixed rules for ties make the same image give the same result each time.
 */
#include "Quantize.h"

#include "PortableMath.h"

#include <algorithm>
#include <cmath>
#include <map>

namespace nivora::pictures {

namespace {

uint8_t Channel8(double V) {
    return static_cast<uint8_t>(std::floor(Clamp01(V) * 255 + 0.5));
}

// The 0xRRGGBB form serves as histogram key, as cache key and as the tie-breaker when sorting.
uint32_t Packed(TColor8 C) {
    return uint32_t{C.R} << 16 | uint32_t{C.G} << 8 | C.B;
}

uint8_t Component(TColor8 C, int Axis) {
    return Axis == 0 ? C.R : (Axis == 1 ? C.G : C.B);
}

struct TCount {
    TColor8 Colour;
    uint32_t Count;
};

// Pixels has to equal the sum of the counts in Colours, because Split and Mean both rely on it.
struct TBox {
    std::vector<TCount> Colours;
    uint64_t Pixels = 0;

    int LongestAxis(int& Range) const {
        int Best = 0;
        // Starting at -1 lets the first axis win even when its range is 0; on a tie the earlier
        // axis stays.
        Range = -1;
        for (int Axis = 0; Axis < 3; ++Axis) {
            int Lo = 255;
            int Hi = 0;
            for (const TCount& C : Colours) {
                Lo = std::min<int>(Lo, Component(C.Colour, Axis));
                Hi = std::max<int>(Hi, Component(C.Colour, Axis));
            }
            if (Hi - Lo > Range) {
                Range = Hi - Lo;
                Best = Axis;
            }
        }
        return Best;
    }

    TColor8 Mean() const {
        uint64_t Sum[3] = {0, 0, 0};
        for (const TCount& C : Colours)
            for (int Axis = 0; Axis < 3; ++Axis)
                Sum[Axis] += uint64_t{Component(C.Colour, Axis)} * C.Count;
        const auto Avg = [&](int Axis) {
            // Adding half the divisor rounds to nearest: a sum of 35 over 3 pixels gives 36 / 3 =
            // 12, not 11. Pixels must not be 0.
            return static_cast<uint8_t>((Sum[Axis] + Pixels / 2) / Pixels);
        };
        return {Avg(0), Avg(1), Avg(2)};
    }
};

// Splits at the pixel-weighted median of the longest axis.
std::pair<TBox, TBox> Split(TBox Box, int Axis) {
    // Colours equal on the axis are ordered by their packed value, since std::sort promises
    // nothing about the order of equal elements and the cut could otherwise differ between
    // libraries.
    std::sort(Box.Colours.begin(), Box.Colours.end(), [Axis](const TCount& L, const TCount& R) {
        const int A = Component(L.Colour, Axis);
        const int B = Component(R.Colour, Axis);
        return A < B || (A == B && Packed(L.Colour) < Packed(R.Colour));
    });
    uint64_t Running = 0;
    std::size_t Cut = 1;
    // Box must hold at least two colours. Cut starts at 1 and the loop stops short of the last
    // colour, so neither half is empty. Counts 5, 3, 2 cut after the first colour; counts 1, 1, 8
    // never reach half in the loop and cut after the second.
    for (std::size_t I = 0; I + 1 < Box.Colours.size(); ++I) {
        Running += Box.Colours[I].Count;
        Cut = I + 1;
        if (Running * 2 >= Box.Pixels)
            break;
    }
    TBox Low;
    TBox High;
    Low.Colours.assign(Box.Colours.begin(), Box.Colours.begin() + static_cast<std::ptrdiff_t>(Cut));
    High.Colours.assign(Box.Colours.begin() + static_cast<std::ptrdiff_t>(Cut), Box.Colours.end());
    for (const TCount& C : Low.Colours)
        Low.Pixels += C.Count;
    High.Pixels = Box.Pixels - Low.Pixels;
    return {std::move(Low), std::move(High)};
}

// Offset in [0, 1) for pixel (X, Y) from the 8 x 8 ordered-dither matrix.
double DitherThreshold(int32_t X, int32_t Y) {
    static constexpr uint8_t Bayer[8][8] = {
        {0, 32, 8, 40, 2, 34, 10, 42},  {48, 16, 56, 24, 50, 18, 58, 26},
        {12, 44, 4, 36, 14, 46, 6, 38}, {60, 28, 52, 20, 62, 30, 54, 22},
        {3, 35, 11, 43, 1, 33, 9, 41},  {51, 19, 59, 27, 49, 17, 57, 25},
        {15, 47, 7, 39, 13, 45, 5, 37}, {63, 31, 55, 23, 61, 29, 53, 21},
    };
    // The matrix repeats every 8 pixels. The added 0.5 centres the 64 steps, from 0.5/64 to
    // 63.5/64, so they average exactly 0.5 and dithering doesn't shift the overall brightness.
    return (Bayer[Y & 7][X & 7] + 0.5) / 64;
}

// The nearest entry: least sum of squared differences, the lowest index on a tie.
uint8_t NearestIndex(const TPalette& Palette, TColor8 Colour) {
    int Best = 0;
    // Larger than the greatest possible distance, 3 * 255 * 255 = 195075, so entry 0 is always
    // accepted first.
    int BestDistance = 1 << 30;
    for (int I = 0; I < 256; ++I) {
        const TColor8& E = Palette[static_cast<std::size_t>(I)];
        const int DR = E.R - Colour.R;
        const int DG = E.G - Colour.G;
        const int DB = E.B - Colour.B;
        const int Distance = DR * DR + DG * DG + DB * DB;
        if (Distance < BestDistance) {
            Best = I;
            BestDistance = Distance;
        }
    }
    return static_cast<uint8_t>(Best);
}

} // namespace

std::vector<uint16_t> Quantize565(const TRgbImage& Image) {
    std::vector<uint16_t> Words;
    Words.reserve(static_cast<std::size_t>(Image.Width()) * Image.Height());
    // T decides how often a value between two levels goes up: V = 0.5 with Max 31 is 15.5, so half
    // of the thresholds give 15 and half give 16. Exact levels stay put, as T is below 1.
    const auto Level = [](double V, int Max, double T) {
        return static_cast<uint32_t>(std::min<double>(Max, std::floor(Clamp01(V) * Max + T)));
    };
    for (int32_t Y = 0; Y < Image.Height(); ++Y)
        for (int32_t X = 0; X < Image.Width(); ++X) {
            const TRgb& P = Image.At(X, Y);
            const double T = DitherThreshold(X, Y);
            // Red goes in the top 5 bits, green in the middle 6 and blue in the low 5, as the
            // masks in WriteBmp565 declare.
            Words.push_back(static_cast<uint16_t>(Level(P.R, 31, T) << 11 | Level(P.G, 63, T) << 5 |
                                                  Level(P.B, 31, T)));
        }
    return Words;
}

TIndexedImage QuantizeToPalette(const TRgbImage& Image, double Spread) {
    std::vector<TColor8> Pixels;
    for (int32_t Y = 0; Y < Image.Height(); ++Y)
        for (int32_t X = 0; X < Image.Width(); ++X) {
            const TRgb& P = Image.At(X, Y);
            Pixels.push_back({Channel8(P.R), Channel8(P.G), Channel8(P.B)});
        }

    std::map<uint32_t, uint32_t> Histogram;
    // Counted before dithering, so the palette is fitted to the painted colours and not to the
    // dither pattern.
    for (const TColor8& C : Pixels)
        ++Histogram[Packed(C)];
    TBox All;
    for (const auto& [Key, Count] : Histogram) {
        All.Colours.push_back({{static_cast<uint8_t>(Key >> 16), static_cast<uint8_t>(Key >> 8),
                                static_cast<uint8_t>(Key)},
                               Count});
        All.Pixels += Count;
    }
    std::vector<TBox> Boxes;
    Boxes.push_back(std::move(All));
    while (Boxes.size() < 256) {
        // The box with the widest spread, weighted by how many pixels it holds.
        std::size_t Pick = Boxes.size();
        double Score = 0;
        for (std::size_t I = 0; I < Boxes.size(); ++I) {
            if (Boxes[I].Colours.size() < 2)
                continue;
            int Range = 0;
            Boxes[I].LongestAxis(Range);
            // The square root keeps large flat areas from taking all the splits: a range of 40
            // over 100 pixels scores 400 and beats a range of 10 over 900 pixels, which scores
            // 300.
            const double S = Range * std::sqrt(static_cast<double>(Boxes[I].Pixels));
            if (S > Score) {
                Score = S;
                Pick = I;
            }
        }
        // No box has two colours left, so the image has fewer than 256 and each already has a box
        // of its own.
        if (Pick == Boxes.size())
            break;
        int Range = 0;
        const int Axis = Boxes[Pick].LongestAxis(Range);
        // The chosen box is moved from here, so its slot has to be refilled at once with the lower
        // half; the upper half goes to the end.
        auto [Low, High] = Split(std::move(Boxes[Pick]), Axis);
        Boxes[Pick] = std::move(Low);
        Boxes.push_back(std::move(High));
    }

    TIndexedImage Result;
    Result.Width = Image.Width();
    Result.Height = Image.Height();
    for (std::size_t I = 0; I < Boxes.size(); ++I)
        Result.Palette[I] = Boxes[I].Mean();

    // The nearest entry depends only on the dithered colour, so each distinct one is searched for
    // once.
    std::map<uint32_t, uint8_t> Cache;
    Result.Indexes.reserve(Pixels.size());
    for (int32_t Y = 0; Y < Image.Height(); ++Y)
        for (int32_t X = 0; X < Image.Width(); ++X) {
            const TRgb& P = Image.At(X, Y);
            // With Spread 4 this moves a pixel by up to about 2 levels of 255 either way. All
            // three channels get the same offset, and Channel8 clamps what leaves the range.
            const double Offset = (DitherThreshold(X, Y) - 0.5) * Spread / 255;
            const TColor8 C{Channel8(P.R + Offset), Channel8(P.G + Offset), Channel8(P.B + Offset)};
            const auto [It, New] = Cache.try_emplace(Packed(C), 0);
            // The 0 from try_emplace is only a placeholder, replaced here before it is read.
            if (New)
                It->second = NearestIndex(Result.Palette, C);
            Result.Indexes.push_back(It->second);
        }
    return Result;
}

} // namespace nivora::pictures
