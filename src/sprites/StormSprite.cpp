#include "sprites/StormSprite.h"

#include "platform/core/Random.h"
#include "raster/DIBCanvas.h"
#include "sprites/FlakeShape.h"
#include "sprites/SpriteEngineError.h"
#include "sprites/SpriteSurface.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstring>
#include <limits>

namespace nivora {

namespace {

// A frame runs Random's generator on a copy of its seed and hands the seed back at the end.
// One step is a multiply-add, so k steps fold into one: all the draws a particle might take
// are formed at once, and their outcomes pick its moves and the next seed by mask, never by a
// branch the processor would have to guess.
struct TJump {
    uint32_t Mul = 1;
    uint32_t Add = 0;
};
// k steps of the generator's own step: their constant is where 0 goes, their factor how far
// from it 1 lands.
constexpr TJump Jump(int Steps) {
    uint32_t Zero = 0, One = 1;
    for (int I = 0; I < Steps; ++I) {
        Zero = NextRandSeed(Zero);
        One = NextRandSeed(One);
    }
    return TJump{One - Zero, Zero};
}
constexpr TJump Jump1 = Jump(1), Jump2 = Jump(2), Jump3 = Jump(3);
inline uint32_t Advance(uint32_t Seed, TJump J) {
    return Seed * J.Mul + J.Add;
}

// Random(N) drawn from the seed it leaves behind: the high half of seed * N.
inline uint32_t DrawFrom(uint32_t Seed, uint32_t N) {
    return static_cast<uint32_t>((uint64_t{Seed} * N) >> 32);
}
// Random(100) < Percent exactly when the seed it leaves is below this.
constexpr uint32_t SeedBelow(uint32_t Percent) {
    return static_cast<uint32_t>(((uint64_t{Percent} << 32) + 99) / 100);
}

// Coordinates wrap on overflow rather than trap: a storm of width or height 0 keeps
// running off for as long as the saver runs.
inline int32_t Plus(int32_t A, uint32_t B) {
    return static_cast<int32_t>(static_cast<uint32_t>(A) + B);
}
inline int32_t Minus(int32_t A, uint32_t B) {
    return static_cast<int32_t>(static_cast<uint32_t>(A) - B);
}

// All ones when B holds; Pick selects by such a mask.
inline uint32_t MaskOf(bool B) {
    return 0u - static_cast<uint32_t>(B);
}
inline uint32_t Pick(uint32_t Mask, uint32_t IfSet, uint32_t IfClear) {
    return IfClear ^ ((IfSet ^ IfClear) & Mask);
}
inline int32_t Signed(uint32_t V) {
    return static_cast<int32_t>(V);
}

// A negative size would reach Random as a huge range; it draws like 0 instead.
uint32_t DrawRange(int32_t Size) {
    return Size > 0 ? static_cast<uint32_t>(Size) : 0;
}

// Where the frame writes: the canvas's rows as seen from above, checked by the canvas's own
// clip rules (PutPixel's for a flake, LineTo's for a streak). A canvas without pixels clips
// everything away.
struct TTarget {
    TRowView Rows;
    TCanvasClip Clip;

    explicit TTarget(const TDIBCanvas& Canvas)
        : Rows(Canvas.Rows()), Clip(Canvas.Bits() != nullptr ? Canvas.Clip() : TCanvasClip{}) {}

    template <typename TPixel> uint8_t* At(int32_t X, int32_t Y) const {
        return Rows.At(X, Y, sizeof(TPixel));
    }
    template <typename TPixel> static void Store(uint8_t* P, TPixel Color) {
        std::memcpy(P, &Color, sizeof Color);
    }
    template <typename TPixel>
    void Put(const TCanvasClip& C, int32_t X, int32_t Y, TPixel Color) const {
        if (C.PointVisible(X, Y))
            Store(At<TPixel>(X, Y), Color);
    }
};

// A flake at an edge, pixel by pixel. Apart from the loop, so that the rare case does not
// crowd the common one out of the registers.
template <typename TPixel>
[[gnu::noinline]] void PutClippedFlake(const TTarget& T, int32_t SX, int32_t SY, unsigned Shape,
                                       TPixel Color) {
    T.Put(T.Clip, SX, SY, Color);
    if (Shape & 0x01)
        T.Put(T.Clip, Plus(SX, 1), SY, Color);
    if (Shape & 0x02)
        T.Put(T.Clip, SX, SY - 1, Color);
    if (Shape & 0x04)
        T.Put(T.Clip, SX, Plus(SY, 1), Color);
    if (Shape & 0x08)
        T.Put(T.Clip, Minus(SX, 1), SY, Color);
    if (Shape & 0x10)
        T.Put(T.Clip, Plus(SX, 2), SY, Color);
}

// One flake's step. Draws in order: fall?, [fall amount], drift?, [left?, drift amount].
[[gnu::always_inline]] inline void StepFlake(TStormParticle& P, int32_t Width, int32_t Height,
                                             uint32_t& S) {
    const int32_t X = P.X;
    const int32_t Y = P.Y;
    const auto Size = static_cast<uint32_t>(P.Size);
    const uint32_t S1 = Advance(S, Jump1), S2 = Advance(S, Jump2), S3 = Advance(S, Jump3);
    const uint32_t Falls = MaskOf(S1 < SeedBelow(30));
    const uint32_t DriftSeed = Pick(Falls, S3, S2);
    const uint32_t SideSeed = Advance(DriftSeed, Jump1);
    const uint32_t StepSeed = Advance(DriftSeed, Jump2);
    const uint32_t Drifts = MaskOf(DriftSeed < SeedBelow(20));
    const uint32_t Left = MaskOf(SideSeed < SeedBelow(50));
    S = Pick(Drifts, StepSeed, DriftSeed);

    // Only a move wraps, and only on the side it moved to.
    uint32_t NewY = static_cast<uint32_t>(Y) + ((DrawFrom(S2, Size) + 1) & Falls);
    NewY -= static_cast<uint32_t>(Height) & Falls & MaskOf(Signed(NewY) >= Height);
    const uint32_t Step = (DrawFrom(StepSeed, Size + 1) + 1) & Drifts;
    // Negated to the left: (Step ^ -1) + 1 is -Step.
    uint32_t NewX = static_cast<uint32_t>(X) + ((Step ^ Left) - Left);
    const uint32_t Wrap = static_cast<uint32_t>(Width) & Drifts;
    NewX += Wrap & Left & MaskOf(Signed(NewX) < 0);
    NewX -= Wrap & ~Left & MaskOf(Signed(NewX) >= Width);
    P.X = Signed(NewX);
    P.Y = Signed(NewY);
}

// One drop's step. Draws in order: right?, [left?].
[[gnu::always_inline]] inline void StepDrop(TStormParticle& P, int32_t Width, int32_t Height,
                                            uint32_t& S) {
    const int32_t X = P.X;
    const auto Size = static_cast<uint32_t>(P.Size);
    const uint32_t S1 = Advance(S, Jump1), S2 = Advance(S, Jump2);
    const uint32_t Right = MaskOf(S1 < SeedBelow(30));
    const uint32_t Left = ~Right & MaskOf(S2 < SeedBelow(30));
    S = Pick(Right, S1, S2);

    uint32_t NewY = static_cast<uint32_t>(P.Y) + Size + 4;
    NewY -= static_cast<uint32_t>(Height) & MaskOf(Signed(NewY) > Height);
    // One column right (+1) or left (all ones, -1), or none.
    uint32_t NewX = static_cast<uint32_t>(X) + ((Right & 1u) | Left);
    NewX &= ~(Right & MaskOf(Signed(NewX) >= Width));
    NewX = Pick(Left & MaskOf(Signed(NewX) < 0), static_cast<uint32_t>(Width) - 1, NewX);
    P.X = Signed(NewX);
    P.Y = Signed(NewY);
}

// A box of the frame, saturated into the coordinates a rectangle holds.
inline int32_t Saturated(int64_t V) {
    return static_cast<int32_t>(std::clamp<int64_t>(V, std::numeric_limits<int32_t>::min(),
                                                    std::numeric_limits<int32_t>::max()));
}
inline TRect BoxOf(int64_t Left, int64_t Top, int64_t Right, int64_t Bottom) {
    return TRect{Saturated(Left), Saturated(Top), Saturated(Right), Saturated(Bottom)};
}

// What a frame's loop works with: the particles, their area, where it lies on the canvas and
// the seed it runs on. Boxes, when not null, takes one rectangle of the canvas for each
// particle drawn, around all it may draw.
struct TFrame {
    TStormParticle* First;
    TStormParticle* End;
    int32_t Width, Height;
    int32_t DX, DY;
    TTarget Target;
    uint32_t& Seed;
    TRect* Boxes;
};

// A Scale x Scale block at (X, Y), cut to the columns and rows below Limit's: the
// canvas's width and height for a streak (LineTo's rule), one less for a flake (PutPixel's).
template <typename TPixel>
void PutBlock(const TTarget& T, int64_t X, int64_t Y, int32_t Scale, TCanvasClip Limit,
              TPixel Color) {
    const int64_t Right = std::min<int64_t>(X + Scale, Limit.Width);
    const int64_t Bottom = std::min<int64_t>(Y + Scale, Limit.Height);
    for (int64_t Row = std::max<int64_t>(Y, 0); Row < Bottom; ++Row)
        for (int64_t Column = std::max<int64_t>(X, 0); Column < Right; ++Column)
            T.Store(T.At<TPixel>(static_cast<int32_t>(Column), static_cast<int32_t>(Row)), Color);
}

// A kind of storm is one of these: how its particle steps, whether it shows, the box of what
// it draws, and how it is drawn, whole or at an edge, at scale 1 or as blocks. The frame
// loops and the dispatch below are the same for every kind.

// Slow, wandering flakes of one to six pixels.
struct TSnowKind {
    static constexpr TStormType Type = stSnow;
    static void Step(TStormParticle& P, int32_t W, int32_t H, uint32_t& S) {
        StepFlake(P, W, H, S);
    }
    // A flake on the canvas's first row or above it is not drawn.
    static bool Shows(int64_t SY) { return SY > 0; }
    static unsigned ShapeOf(const TStormParticle& P) {
        return P.Shape & ShapeBitsOfSize[P.Size & 3];
    }

    // What a frame at scale 1 computes once: where each shape's five extra pixels lie. A
    // pixel a shape does not show is its centre again, which holds the same colour, so no
    // branch depends on the random shape.
    template <typename TPixel> struct TPen {
        std::ptrdiff_t ShapeOffsets[32][5];

        explicit TPen(const TTarget& T) {
            constexpr std::ptrdiff_t Pixel = sizeof(TPixel);
            const std::ptrdiff_t Down = T.Rows.Stride;
            const std::ptrdiff_t Extra[5] = {Pixel, -Down, Down, -Pixel, 2 * Pixel};
            for (unsigned Shape = 0; Shape < 32; ++Shape)
                for (unsigned I = 0; I < 5; ++I)
                    ShapeOffsets[Shape][I] = Shape & (1u << I) ? Extra[I] : 0;
        }
        // A box that wraps lies off any canvas, as the flake does.
        static TRect Box(const TStormParticle& P, int32_t SX, int32_t SY) {
            const TShapeBox& B = ShapeBoxes[ShapeOf(P)];
            return TRect{Plus(SX, static_cast<uint32_t>(B.Left)),
                         Plus(SY, static_cast<uint32_t>(B.Top)),
                         Plus(SX, static_cast<uint32_t>(B.Right)),
                         Plus(SY, static_cast<uint32_t>(B.Bottom))};
        }
        void Draw(const TTarget& T, const TCanvasClip& Clip, const TStormParticle& P, int32_t SX,
                  int32_t SY, TPixel Color) const {
            const unsigned Shape = ShapeOf(P);
            // A flake whose box (one column left, two right, a row up and down) shows whole
            // needs no per-pixel clipping.
            if (Clip.PointsVisible(int64_t{SX} - 1, SY - 1, int64_t{SX} + 2, int64_t{SY} + 1))
                [[likely]] {
                uint8_t* C = T.At<TPixel>(SX, SY);
                const std::ptrdiff_t* Offsets = ShapeOffsets[Shape];
                T.Store(C, Color);
                for (int I = 0; I < 5; ++I)
                    T.Store(C + Offsets[I], Color);
            } else {
                PutClippedFlake(T, SX, SY, Shape, Color);
            }
        }
    };

    template <typename TPixel>
    static TRect* DrawScaled(const TTarget& T, const TStormParticle& P, int64_t X, int64_t Y,
                             int32_t Scale, TPixel Color, TRect* Boxes) {
        const TCanvasClip Points{T.Clip.Width - 1, T.Clip.Height - 1};
        const unsigned Shape = ShapeOf(P);
        if (Boxes != nullptr) {
            const TShapeBox& B = ShapeBoxes[Shape];
            *Boxes++ = BoxOf(X + int64_t{Scale} * B.Left, Y + int64_t{Scale} * B.Top,
                             X + int64_t{Scale} * B.Right, Y + int64_t{Scale} * B.Bottom);
        }
        // The centre, then the extra pixels in the order of their shape bits.
        constexpr int32_t Place[6][2] = {{0, 0}, {1, 0}, {0, -1}, {0, 1}, {-1, 0}, {2, 0}};
        for (unsigned I = 0; I < 6; ++I)
            if (I == 0 || (Shape & (1u << (I - 1))))
                PutBlock(T, X + int64_t{Scale} * Place[I][0], Y + int64_t{Scale} * Place[I][1],
                         Scale, Points, Color);
        return Boxes;
    }

    static void BeforeFrame(TDIBCanvas&, uint16_t) {}
    static void AfterFrame(TDIBCanvas&, const TStormParticle&, int32_t, int32_t, int32_t) {}
};

// Fast vertical streaks that drift to the right more often than to the left.
struct TRainKind {
    static constexpr TStormType Type = stRain;
    static constexpr int32_t LongestStreak = 9;
    static void Step(TStormParticle& P, int32_t W, int32_t H, uint32_t& S) { StepDrop(P, W, H, S); }
    static bool Shows(int64_t) { return true; }

    // Rows past a streak's end repeat its first row, which holds the same colour.
    template <typename TPixel> struct TPen {
        std::ptrdiff_t RowOffsets[4][LongestStreak];
        TRect Bounds;

        explicit TPen(const TTarget& T) : Bounds(T.Clip.Bounds()) {
            const std::ptrdiff_t Down = T.Rows.Stride;
            for (int32_t Size = 0; Size < 4; ++Size)
                for (int32_t Row = 0; Row < LongestStreak; ++Row)
                    RowOffsets[Size][Row] = Row < 2 * Size + 3 ? Row * Down : 0;
        }
        static TRect Box(const TStormParticle& P, int32_t SX, int32_t SY) {
            return TRect{SX, SY, Plus(SX, 1), Plus(SY, 2 * static_cast<uint32_t>(P.Size) + 3)};
        }
        void Draw(const TTarget& T, const TCanvasClip& Clip, const TStormParticle& P, int32_t SX,
                  int32_t SY, TPixel Color) const {
            const auto Size = static_cast<uint32_t>(P.Size);
            const std::ptrdiff_t Down = T.Rows.Stride;
            // Every streak makes nine stores when nine rows from its top are inside, so no
            // branch depends on its random size; the three rows every streak has need no
            // table.
            if (Clip.LinesInside(SX, SY, SX, int64_t{SY} + (LongestStreak - 1))) [[likely]] {
                uint8_t* C = T.At<TPixel>(SX, SY);
                const std::ptrdiff_t* Offsets = RowOffsets[Size & 3];
                T.Store(C, Color);
                T.Store(C + Down, Color);
                T.Store(C + 2 * Down, Color);
                for (int32_t Row = 3; Row < LongestStreak; ++Row)
                    T.Store(C + Offsets[Row], Color);
            } else {
                // The streak as LineTo would draw it.
                int32_t X1 = SX, Y1 = SY, X2 = SX, Y2 = Plus(SY, 2 * Size + 2);
                if (!TDIBCanvas::ClipLine(X1, Y1, X2, Y2, Bounds))
                    return;
                for (int32_t Row = std::min(Y1, Y2); Row <= std::max(Y1, Y2); ++Row)
                    T.Store(T.At<TPixel>(X1, Row), Color);
            }
        }
    };

    template <typename TPixel>
    static TRect* DrawScaled(const TTarget& T, const TStormParticle& P, int64_t X, int64_t Y,
                             int32_t Scale, TPixel Color, TRect* Boxes) {
        const int32_t Rows = 2 * P.Size + 3;
        if (Boxes != nullptr)
            *Boxes++ = BoxOf(X, Y, X + Scale, Y + int64_t{Scale} * Rows);
        for (int32_t Row = 0; Row < Rows; ++Row)
            PutBlock(T, X, Y + int64_t{Scale} * Row, Scale, T.Clip, Color);
        return Boxes;
    }

    // The pen is the streaks' colour even when there are none.
    static void BeforeFrame(TDIBCanvas& Canvas, uint16_t Color) { Canvas.SetPenColor(Color); }
    // Where the last streak's LineTo leaves the pen: its last block's corner.
    static void AfterFrame(TDIBCanvas& Canvas, const TStormParticle& Last, int32_t DX, int32_t DY,
                           int32_t Scale) {
        const auto S = static_cast<uint32_t>(Scale);
        const uint32_t LastRow = static_cast<uint32_t>(Last.Y) + 2 * Last.Size + 2;
        Canvas.SetPenPos(
            TPoint{Plus(DX, S * static_cast<uint32_t>(Last.X)), Plus(DY, S * LastRow)});
    }
};

// One frame of a kind at scale 1: each particle stepped, then drawn where it shows.
template <typename TKind, typename TPixel, bool Record>
TRect* KindFrame(const TFrame& F, TPixel Color) {
    // A copy of its own: the stores below cannot alias it, so it stays in registers.
    const TTarget T = F.Target;
    const TCanvasClip Clip = T.Clip;
    const int32_t Width = F.Width, Height = F.Height, DX = F.DX, DY = F.DY;
    const typename TKind::template TPen<TPixel> Pen(T);
    TRect* Boxes = F.Boxes;
    uint32_t S = F.Seed;
    for (TStormParticle* P = F.First; P != F.End; ++P) {
        TKind::Step(*P, Width, Height, S);
        const int32_t SX = Plus(P->X, static_cast<uint32_t>(DX));
        const int32_t SY = Plus(P->Y, static_cast<uint32_t>(DY));
        if (!TKind::Shows(SY))
            continue;
        if constexpr (Record)
            *Boxes++ = Pen.Box(*P, SX, SY);
        Pen.Draw(T, Clip, *P, SX, SY, Color);
    }
    F.Seed = S;
    return Boxes;
}

// The storm at a scale: each logical pixel as a block at Scale times its place, from the
// storm's origin on the canvas. Rare and small next to the pixels the blocks fill.
template <typename TKind, typename TPixel>
TRect* ScaledFrame(const TFrame& F, int32_t Scale, TPixel Color) {
    const TTarget& T = F.Target;
    TRect* Boxes = F.Boxes;
    // Logical (X, Y) begins at this pixel.
    auto At = [&](int64_t Origin, int32_t V) { return Origin + int64_t{Scale} * V; };
    uint32_t S = F.Seed;
    for (TStormParticle* P = F.First; P != F.End; ++P) {
        TKind::Step(*P, F.Width, F.Height, S);
        const int64_t X = At(F.DX, P->X), Y = At(F.DY, P->Y);
        if (!TKind::Shows(Y))
            continue;
        Boxes = TKind::DrawScaled(T, *P, X, Y, Scale, Color, Boxes);
    }
    F.Seed = S;
    return Boxes;
}

template <typename TKind, typename TPixel>
TRect* RunFrame(const TFrame& F, int32_t Scale, TPixel Color) {
    if (Scale != 1)
        return ScaledFrame<TKind>(F, Scale, Color);
    return F.Boxes ? KindFrame<TKind, TPixel, true>(F, Color)
                   : KindFrame<TKind, TPixel, false>(F, Color);
}

// A kind's frame for each pixel size, and what it does to the canvas around the frame.
struct TKindOps {
    TRect* (*Frame8)(const TFrame&, int32_t, uint8_t);
    TRect* (*Frame16)(const TFrame&, int32_t, uint16_t);
    void (*BeforeFrame)(TDIBCanvas&, uint16_t);
    void (*AfterFrame)(TDIBCanvas&, const TStormParticle&, int32_t, int32_t, int32_t);
};
template <typename TKind>
constexpr TKindOps OpsOf{&RunFrame<TKind, uint8_t>, &RunFrame<TKind, uint16_t>, &TKind::BeforeFrame,
                         &TKind::AfterFrame};
// In TStormType's order.
constexpr TKindOps KindOps[] = {OpsOf<TSnowKind>, OpsOf<TRainKind>};
static_assert(TSnowKind::Type == 0 && TRainKind::Type == 1);

} // namespace

TStormSprite::TStormSprite(int32_t AWidth, int32_t AHeight, uint16_t AColorIndex,
                           int32_t AParticles, TStormType AStormType)
    : FStormType(AStormType), FParticleCount(0), FStormWidth(AWidth), FStormHeight(AHeight) {
    if (AParticles < 0)
        throw EVantor("Particle count must not be negative");
    if (AStormType >= std::size(KindOps))
        throw EVantor("A storm sprite draws snow or rain");
    SetColorIndex(AColorIndex);
    FParticleArray.resize(static_cast<std::size_t>(AParticles));
    FParticleCount = AParticles;
    for (TStormParticle& P : FParticleArray) {
        P.X = static_cast<int32_t>(Random(DrawRange(FStormWidth)));
        P.Y = static_cast<int32_t>(Random(DrawRange(FStormHeight)));
        P.Size = static_cast<uint8_t>(Random(4));
        P.Shape = static_cast<uint8_t>(Random(256));
    }
}

void TStormSprite::SetScale(int32_t Value) {
    FScale = std::max(Value, 1);
}

void TStormSprite::GetBounds(TRect& ARect) {
    const TPoint P = Position();
    const auto Scale = static_cast<uint32_t>(FScale);
    ARect = TRect{P.X, P.Y, Plus(P.X, Scale * static_cast<uint32_t>(FStormWidth)),
                  Plus(P.Y, Scale * static_cast<uint32_t>(FStormHeight))};
}

void TStormSprite::Render(TCanvas*, TDIBCanvas& ADibCanvas) {
    const TKindOps& Kind = KindOps[FStormType];
    Kind.BeforeFrame(ADibCanvas, FColorIndex);
    if (FParticleArray.empty())
        return;

    // A storm not yet on a surface is drawn unscrolled.
    const TPoint Pos = Position();
    TSpriteSurface* Surface = SpriteSurface();
    const int32_t DX = Minus(Pos.X, static_cast<uint32_t>(Surface ? Surface->OffsetX() : 0));
    const int32_t DY = Minus(Pos.Y, static_cast<uint32_t>(Surface ? Surface->OffsetY() : 0));
    const bool Record = Surface != nullptr && Surface->TracksDamageOf(ADibCanvas);
    if (Record)
        FBoxes.resize(FParticleArray.size());

    uint32_t Seed = RandSeed();
    const TFrame Frame{FParticleArray.data(),
                       FParticleArray.data() + FParticleArray.size(),
                       FStormWidth,
                       FStormHeight,
                       DX,
                       DY,
                       TTarget(ADibCanvas),
                       Seed,
                       Record ? FBoxes.data() : nullptr};
    TRect* const BoxesEnd = ADibCanvas.BitDepth() == bd8
                                ? Kind.Frame8(Frame, FScale, static_cast<uint8_t>(FColorIndex))
                                : Kind.Frame16(Frame, FScale, FColorIndex);
    Kind.AfterFrame(ADibCanvas, FParticleArray.back(), DX, DY, FScale);
    SetRandSeed(Seed);
    if (Record)
        Surface->Damage().Add(FBoxes.data(), static_cast<std::size_t>(BoxesEnd - FBoxes.data()));
}

} // namespace nivora
