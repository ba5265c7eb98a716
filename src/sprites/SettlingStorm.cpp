#include "sprites/SettlingStorm.h"

#include "platform/core/Random.h"
#include "raster/DIBCanvas.h"
#include "sprites/FlakeShape.h"
#include "sprites/SpriteEngineError.h"
#include "sprites/SpriteSurface.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

namespace nivora {

namespace {

constexpr int32_t Unit = TSettlingStorm::Unit;
static_assert(Unit == 256, "positions are taken apart with shifts of 8");
// Snow a flake of each size adds to the pack: its pixels, in 1/256 of a row, and a little
// more, loose snow taking more room than a flake.
constexpr int32_t FlakeSnow[4] = {192, 320, 576, 960};
// How far (columns) a step up of the surface shelters its lee, per row of its height.
constexpr int32_t ShelterPerRow = 4;
constexpr int32_t LongestShelter = 64;
// Wind drift moves snow in handfuls of this many pinches.
constexpr int32_t DriftBatch = 4;
// The shade of the pack's slopes: a light blue-grey beside the flakes' near-white.
constexpr uint16_t SlopeShade = (26 << 11) | (55 << 5) | 30;

// Steps a wind state lasts: 3 to 12 s at the saver's 5 ms a step.
constexpr uint32_t ShortestState = 600;
constexpr uint32_t StateSpread = 1800;

int32_t RowsOf(int32_t Depth) {
    return (Depth + Unit - 1) / Unit;
}

// A number below N from a draw: the high half of R * N, no division.
inline uint32_t Below(uint32_t R, uint32_t N) {
    return static_cast<uint32_t>((uint64_t{R} * N) >> 32);
}

// The shape's extra pixels, in the order of its bits.
constexpr int32_t Place[5][2] = {{1, 0}, {0, -1}, {0, 1}, {-1, 0}, {2, 0}};

// A pixel of Color at (X, Y) in rows of PixelBytes bytes a pixel.
inline void Store(const TRowView& Rows, int32_t X, int32_t Y, std::ptrdiff_t PixelBytes,
                  uint16_t Color) {
    uint8_t* P = Rows.At(X, Y, PixelBytes);
    if (PixelBytes == 1)
        *P = static_cast<uint8_t>(Color);
    else
        std::memcpy(P, &Color, 2);
}

} // namespace

TSettlingStorm::TSettlingStorm(int32_t AWidth, int32_t AHeight, uint16_t AColorIndex,
                               int32_t AFlakes)
    : FWidth(std::max(AWidth, 0)), FHeight(std::max(AHeight, 0)), FCount(AFlakes),
      FColor(AColorIndex) {
    if (AFlakes < 0)
        throw EVantor("Particle count must not be negative");
    // A generator of its own, started from the process's: reproducible, and a flake's many
    // draws a step do not wear the shared one.
    FState = static_cast<uint32_t>(Random(0x7FFFFFFF)) | 1u;
    FBound = FHeight * Unit / 12;
    FPack.assign(static_cast<std::size_t>(FWidth), 0);
    FIsDirty.assign(static_cast<std::size_t>(FWidth), 0);
    SetProfile({});
    FFlakes.reserve(static_cast<std::size_t>(AFlakes) + static_cast<std::size_t>(AFlakes) / 8 + 8);
    for (int32_t I = 0; I < AFlakes; ++I)
        FFlakes.push_back(NewFlake(true));
    FStateLeft = static_cast<int32_t>(ShortestState + Next() % StateSpread);
}

TSettlingStorm::~TSettlingStorm() {
    SetBackdrop(nullptr);
}

void TSettlingStorm::SetScale(int32_t Value) {
    FScale = std::max(Value, 1);
}

void TSettlingStorm::SetProfile(std::vector<int32_t> Rows) {
    Rows.resize(static_cast<std::size_t>(FWidth), FHeight);
    for (int32_t& Row : Rows)
        Row = std::clamp(Row, 0, FHeight);
    FProfile = std::move(Rows);
    FPaintedTop = FProfile;
    FPaintedShade.assign(FProfile.size(), 0);
    FLand.resize(FProfile.size());
    ComputeShelter();
    // Whatever lay on the old surface is drawn anew, and keeps to the slope on the new.
    for (int32_t C = 0; C < FWidth; ++C) {
        Touch(C);
        FWork.push_back(C);
    }
    if (FBackdrop != nullptr)
        FBackdrop->Invalidate();
}

void TSettlingStorm::SetBackdrop(TSceneBackdrop* Backdrop) {
    if (Backdrop == FBackdrop)
        return;
    if (FBackdrop != nullptr)
        FBackdrop->RemoveLayer(this);
    FBackdrop = Backdrop;
    if (FBackdrop != nullptr)
        FBackdrop->AddLayer(this);
}

void TSettlingStorm::HoldWind(TWindState State, int32_t Speed) {
    FWindHeld = true;
    FWindState = State;
    FWind = FWindTarget = Speed;
    FGust = 0;
}

bool TSettlingStorm::OneSurface(int32_t Column) const {
    return Column >= 0 && Column + 1 < FWidth &&
           std::abs(FProfile[Column] - FProfile[Column + 1]) <= 1;
}

int64_t TSettlingStorm::PackMass() const {
    int64_t Sum = 0;
    for (int32_t Depth : FPack)
        Sum += Depth;
    return Sum;
}

uint32_t TSettlingStorm::Next() {
    // xorshift32: three shifts a draw.
    uint32_t X = FState;
    X ^= X << 13;
    X ^= X >> 17;
    X ^= X << 5;
    FState = X;
    return X;
}

TSettlingStorm::TFlake TSettlingStorm::NewFlake(bool Anywhere) {
    TFlake F{};
    const uint32_t R = Next();
    // Most flakes light, a few heavy.
    const uint32_t A = R & 0xFF, B = (R >> 8) & 0xFF;
    F.Mass = static_cast<uint8_t>(std::min(A, B) + (std::max(A, B) >> 2));
    F.Size = static_cast<uint8_t>(std::min(3, F.Mass / 64));
    F.Shape = static_cast<uint8_t>(R >> 16);
    // From about 30 to 110 logical pixels a second, heavier faster, with a little jitter.
    F.Fall = static_cast<int16_t>(36 + F.Mass * 96 / 255 + static_cast<int32_t>((R >> 24) & 15));
    F.VY = F.Fall;
    F.VX = FWind;
    F.X = FWidth > 0 ? static_cast<int32_t>(Next() % static_cast<uint32_t>(FWidth)) * Unit +
                           static_cast<int32_t>(R >> 24)
                     : 0;
    F.Y = Anywhere && FHeight > 0
              ? static_cast<int32_t>(Next() % static_cast<uint32_t>(FHeight)) * Unit
              : -static_cast<int32_t>((R >> 21) & 7) * Unit;
    return F;
}

void TSettlingStorm::StepWind() {
    if (!FWindHeld && --FStateLeft <= 0) {
        const uint32_t R = Next();
        FWindState = static_cast<TWindState>(R % 3);
        FStateLeft = static_cast<int32_t>(ShortestState + (R >> 8) % StateSpread);
        const int32_t Side = (R >> 4) & 1 ? 1 : -1;
        FWindTarget = FWindState == wsCalm ? 0 : Side * (48 + static_cast<int32_t>((R >> 16) & 63));
    }
    if (FWindState == wsCalm && !FWindHeld) {
        // A gentle random walk about still air.
        FWindTarget = std::clamp(FWindTarget + static_cast<int32_t>(Next() % 5) - 2, -24, 24);
    }
    if (FWindState == wsGusts && !FWindHeld) {
        if (FGustLeft > 0) {
            --FGustLeft;
        } else if ((Next() & 255) == 0) {
            // A gust of a half to one and a half seconds, up to as strong again as the breeze.
            FGustLeft = 100 + static_cast<int32_t>(Next() % 200);
            FGust = (FWindTarget > 0 ? 1 : -1) * (96 + static_cast<int32_t>(Next() % 160));
        } else {
            FGust = 0;
        }
    } else if (!FWindHeld) {
        FGust = 0;
        FGustLeft = 0;
    }
    if (!FWindHeld)
        FWind += (FWindTarget + (FGustLeft > 0 ? FGust : 0) - FWind) / 32;
}

void TSettlingStorm::Touch(int32_t Column) {
    if (Column < 0 || Column >= FWidth)
        return;
    // Every change of a column's snow comes here: the flakes find where they land in one read.
    FLand[Column] = TopRow(Column) - 1;
    if (FIsDirty[Column])
        return;
    FIsDirty[Column] = 1;
    FDirty.push_back(Column);
}

void TSettlingStorm::Land(const TFlake& F, int32_t Column) {
    const int32_t Snow = FlakeSnow[F.Size & 3];
    // What the pack has no room for settles away at once: the depth keeps its bound.
    const int32_t Taken = std::clamp(FBound - FPack[Column], 0, Snow);
    FPack[Column] += Taken;
    FMass.Landed += Snow;
    FMass.Settled += Snow - Taken;
    Touch(Column);
    FWork.push_back(Column);
}

void TSettlingStorm::Slide() {
    // The talus rule on the snow's top, from each column that changed until no slope is too
    // steep: the excess goes half to the lower neighbour. Off a narrow top (a tier, a rail,
    // the roof's edge) snow slides down onto what lies beside it.
    while (!FWork.empty()) {
        const int32_t C = FWork.back();
        FWork.pop_back();
        for (const int32_t N : {C - 1, C + 1}) {
            if (N < 0 || N >= FWidth)
                continue;
            const int64_t TopC = int64_t{FProfile[C]} * Unit - FPack[C];
            const int64_t TopN = int64_t{FProfile[N]} * Unit - FPack[N];
            const int32_t High = TopC < TopN ? C : N;
            const int32_t Low = High == C ? N : C;
            const int64_t Excess = std::abs(TopC - TopN) - ReposeLimit;
            if (Excess <= 0)
                continue;
            const auto Slid =
                static_cast<int32_t>(std::min<int64_t>((Excess + 1) / 2, FPack[High]));
            if (Slid <= 0)
                continue;
            // What the lower column has no room for settles away: the depth keeps its bound.
            const int32_t Moved = std::min(Slid, FBound - FPack[Low]);
            FPack[High] -= Slid;
            FPack[Low] += Moved;
            FMass.Settled += Slid - Moved;
            Touch(High);
            Touch(Low);
            FWork.push_back(High);
            FWork.push_back(Low);
        }
    }
}

void TSettlingStorm::Drift() {
    // Steady wind carries loose snow downwind, out of exposed columns; in the lee of a step
    // up of the surface the wind is too weak to take it further, so it gathers there, and
    // the open ground is scoured.
    const int32_t Strength = std::abs(FWind);
    if (Strength < 40 || FWidth < 2)
        return;
    const int32_t Side = FWind > 0 ? 1 : -1;
    const std::vector<uint8_t>& Shelter = FShelter[Side > 0 ? 0 : 1];
    const std::vector<int32_t>& Run = FShelterRun[Side > 0 ? 0 : 1];
    // A few columns a step, each giving up a handful: what the wind carries a second is the
    // same, and each move costs a slide of its neighbours.
    const int32_t Picks = 1 + FWidth * Strength / (1024 * DriftBatch);
    for (int32_t I = 0; I < Picks; ++I) {
        const uint32_t R = Next();
        const auto C = static_cast<int32_t>(Below(R, static_cast<uint32_t>(FWidth)));
        if (FPack[C] <= 0 || Shelter[C])
            continue;
        // Snow blown off one side comes back at the other, as the flakes do. Into a lee it
        // is carried as far as the eddy behind the step reaches.
        int32_t N = (C + Side + FWidth) % FWidth;
        if (Shelter[N])
            N = (N + Side * static_cast<int32_t>(Below(R << 16, static_cast<uint32_t>(Run[N]))) +
                 FWidth) %
                FWidth;
        const int32_t Moved =
            std::min({FPack[C], DriftBatch * (16 + Strength / 2), FBound - FPack[N]});
        if (Moved <= 0)
            continue;
        FPack[C] -= Moved;
        FPack[N] += Moved;
        Touch(C);
        Touch(N);
        FWork.push_back(C);
        FWork.push_back(N);
    }
}

void TSettlingStorm::Lift() {
    // A strong gust takes snow off the top of the pack and turns it back into flakes, a few
    // more than the count for as long as they fly.
    if (FWindState != wsGusts || std::abs(FWind) < 128 || FWidth == 0 ||
        FFlakes.size() >= static_cast<std::size_t>(FCount) + static_cast<std::size_t>(FCount) / 8)
        return;
    if ((Next() & 7) != 0)
        return;
    const int32_t C = static_cast<int32_t>(Next() % static_cast<uint32_t>(FWidth));
    if (FPack[C] < 2 * Unit)
        return;
    TFlake F = NewFlake(false);
    F.Size = 0;
    F.Lifted = true;
    F.X = C * Unit + Unit / 2;
    F.Y = (TopRow(C) - 1) * Unit;
    // Up first, then falling as any flake does.
    F.VY = -3 * F.Fall;
    F.VX = FWind;
    FPack[C] -= FlakeSnow[0];
    FMass.Lifted += FlakeSnow[0];
    Touch(C);
    FWork.push_back(C);
    FFlakes.push_back(F);
}

void TSettlingStorm::Settle() {
    // The pack compacts and melts, deeper snow faster: a sweep over a few columns a step,
    // so that it costs the same whatever lies.
    if (FWidth == 0)
        return;
    const int32_t Columns = std::max(1, FWidth / 64);
    for (int32_t I = 0; I < Columns; ++I) {
        const int32_t C = FSettleCursor;
        FSettleCursor = FSettleCursor + 1 < FWidth ? FSettleCursor + 1 : 0;
        if (FPack[C] <= 0)
            continue;
        const int32_t Away = std::min(FPack[C], 1 + FPack[C] / 512);
        FPack[C] -= Away;
        FMass.Settled += Away;
        Touch(C);
        FWork.push_back(C);
    }
}

int32_t TSettlingStorm::TopRow(int32_t Column) const {
    return FProfile[Column] - RowsOf(FPack[Column]);
}

bool TSettlingStorm::Shaded(int32_t Column) const {
    if (FPack[Column] < Unit)
        return false;
    // The top of a slope that falls a row or more across the column's neighbours.
    const int32_t Left = Column > 0 && OneSurface(Column - 1) ? TopRow(Column - 1) : TopRow(Column);
    const int32_t Right = OneSurface(Column) ? TopRow(Column + 1) : TopRow(Column);
    return std::abs(Left - Right) >= 2;
}

void TSettlingStorm::ComputeShelter() {
    for (int Side = 0; Side < 2; ++Side) {
        std::vector<uint8_t>& Shelter = FShelter[Side];
        std::vector<int32_t>& Run = FShelterRun[Side];
        Shelter.assign(static_cast<std::size_t>(FWidth), 0);
        // Wind to the right: the lee of a higher surface to the left, and the reverse.
        const int32_t Up = Side == 0 ? -1 : 1;
        for (int32_t C = 0; C < FWidth; ++C)
            for (int32_t K = 1; K <= LongestShelter; ++K) {
                const int32_t U = C + Up * K;
                if (U < 0 || U >= FWidth)
                    break;
                if ((FProfile[C] - FProfile[U]) * ShelterPerRow >= K) {
                    Shelter[C] = 1;
                    break;
                }
            }
        // Sheltered columns from each on downwind, at least 1.
        Run.assign(static_cast<std::size_t>(FWidth), 1);
        for (int32_t I = 0; I < FWidth; ++I) {
            const int32_t C = Side == 0 ? FWidth - 1 - I : I;
            const int32_t Down = C - (Side == 0 ? -1 : 1);
            if (Shelter[C] && Down >= 0 && Down < FWidth && Shelter[Down])
                Run[C] = Run[Down] + 1;
        }
    }
}

void TSettlingStorm::GetBounds(TRect& ARect) {
    const TPoint P = Position();
    ARect = TRect{P.X, P.Y, P.X + FScale * FWidth, P.Y + FScale * FHeight};
}

void TSettlingStorm::PaintWhole(TDIBCanvas& Dib) {
    for (int32_t C = 0; C < FWidth; ++C)
        Touch(C);
    for (int32_t C = 0; C < FWidth; ++C)
        FPaintedTop[C] = FProfile[C];
    std::fill(FPaintedShade.begin(), FPaintedShade.end(), 0);
    const TPoint P = Position();
    TSpriteSurface* Surface = SpriteSurface();
    const TPoint Origin{P.X - (Surface ? Surface->OffsetX() : 0),
                        P.Y - (Surface ? Surface->OffsetY() : 0)};
    // Over the picture: nothing to put back, only snow to draw.
    TSceneBackdrop* Backdrop = FBackdrop;
    FBackdrop = nullptr;
    Repaint(Dib, Origin, false);
    FBackdrop = Backdrop;
}

void TSettlingStorm::Repaint(TDIBCanvas& Dib, TPoint Origin, bool Record) {
    const bool Into = FBackdrop != nullptr && FBackdrop->Holds(Dib);
    const TRowView Frame = Dib.Rows();
    const TRowView Composed = Into ? FBackdrop->Composed(Dib) : TRowView{};
    const TRowView Picture = Into ? FBackdrop->PictureOnly(Dib) : TRowView{};
    const std::ptrdiff_t Bytes = Dib.BitDepth() == bd8 ? 1 : 2;
    const bool Draws = Dib.Bits() != nullptr;
    const int32_t S = FScale;
    for (const int32_t C : FDirty) {
        FIsDirty[C] = 0;
        const int32_t Top = TopRow(C);
        const uint8_t Shade = Shaded(C) ? 1 : 0;
        if (Top == FPaintedTop[C] && Shade == FPaintedShade[C])
            continue;
        // The rows between the old top and the new, and the shaded top row of either.
        const int32_t From = std::min(Top, FPaintedTop[C]);
        const int32_t To = std::min(std::max(Top, FPaintedTop[C]) + 1, FProfile[C]);
        FPaintedTop[C] = Top;
        FPaintedShade[C] = Shade;
        if (!Draws || From >= To)
            continue;
        const int32_t Left = std::max(Origin.X + C * S, 0);
        const int32_t Right = std::min(Origin.X + (C + 1) * S, Dib.Width());
        const int32_t Up = std::max(Origin.Y + From * S, 0);
        const int32_t Down = std::min(Origin.Y + To * S, Dib.Height());
        if (Left >= Right || Up >= Down)
            continue;
        for (int32_t Y = Up; Y < Down; ++Y) {
            const int32_t Row = (Y - Origin.Y) / S;
            const bool Snow = Row >= Top;
            const uint16_t Color = Row == Top && Shade ? SlopeShade : FColor;
            for (int32_t X = Left; X < Right; ++X) {
                if (Snow) {
                    Store(Frame, X, Y, Bytes, Color);
                    if (Into)
                        Store(Composed, X, Y, Bytes, Color);
                } else if (Into) {
                    std::memcpy(Composed.At(X, Y, Bytes), Picture.At(X, Y, Bytes),
                                static_cast<std::size_t>(Bytes));
                    std::memcpy(Frame.At(X, Y, Bytes), Picture.At(X, Y, Bytes),
                                static_cast<std::size_t>(Bytes));
                }
            }
        }
        if (Record)
            FBoxes.push_back(TRect{Left, Up, Right, Down});
    }
    FDirty.clear();
}

void TSettlingStorm::DrawCut(TDIBCanvas& Dib, unsigned Shape, int64_t X, int64_t Y, TRect** Box) {
    const int32_t S = FScale;
    const int32_t CanvasW = Dib.Width(), CanvasH = Dib.Height();
    const TShapeBox& B = ShapeBoxes[Shape];
    const int64_t BoxLeft = X + S * B.Left, BoxTop = Y + S * B.Top;
    const int64_t BoxRight = X + S * B.Right, BoxBottom = Y + S * B.Bottom;
    if (BoxRight <= 0 || BoxBottom <= 0 || BoxLeft >= CanvasW || BoxTop >= CanvasH)
        return;
    if (Box != nullptr)
        *(*Box)++ = TRect{static_cast<int32_t>(std::max<int64_t>(BoxLeft, 0)),
                          static_cast<int32_t>(std::max<int64_t>(BoxTop, 0)),
                          static_cast<int32_t>(std::min<int64_t>(BoxRight, CanvasW)),
                          static_cast<int32_t>(std::min<int64_t>(BoxBottom, CanvasH))};
    const TRowView Rows = Dib.Rows();
    const std::ptrdiff_t Bytes = Dib.BitDepth() == bd8 ? 1 : 2;
    for (int P = -1; P < 5; ++P) {
        if (P >= 0 && !(Shape & (1u << P)))
            continue;
        const int64_t PX = X + (P < 0 ? 0 : S * Place[P][0]);
        const int64_t PY = Y + (P < 0 ? 0 : S * Place[P][1]);
        for (int64_t BY = std::max<int64_t>(PY, 0); BY < std::min<int64_t>(PY + S, CanvasH); ++BY)
            for (int64_t BX = std::max<int64_t>(PX, 0); BX < std::min<int64_t>(PX + S, CanvasW);
                 ++BX)
                Store(Rows, static_cast<int32_t>(BX), static_cast<int32_t>(BY), Bytes, FColor);
    }
}

void TSettlingStorm::Render(TCanvas*, TDIBCanvas& ADibCanvas) {
    const TPoint Pos = Position();
    TSpriteSurface* Surface = SpriteSurface();
    const TPoint Origin{Pos.X - (Surface ? Surface->OffsetX() : 0),
                        Pos.Y - (Surface ? Surface->OffsetY() : 0)};
    const bool Record = Surface != nullptr && Surface->TracksDamageOf(ADibCanvas);
    StepWind();
    // A box a flake at most, written through a pointer: the loop keeps it in a register.
    FBoxes.resize(Record ? FFlakes.size() : 0);
    TRect* Box = FBoxes.data();

    const TRowView Rows = ADibCanvas.Rows();
    const std::ptrdiff_t Bytes = ADibCanvas.BitDepth() == bd8 ? 1 : 2;
    const bool Draws = ADibCanvas.Bits() != nullptr;
    const int32_t CanvasW = ADibCanvas.Width(), CanvasH = ADibCanvas.Height();
    const int32_t S = FScale;
    const int32_t Span = FWidth * Unit;
    const int32_t Wind = FWind;
    // At scale 1, where each shape's extra pixels lie from its centre; a pixel a shape does
    // not show is its centre again, so no branch depends on the random shape.
    const bool Fast = S == 1 && Bytes == 2 && Draws;
    std::ptrdiff_t Offsets[32][5] = {};
    for (unsigned Shape = 0; Fast && Shape < 32; ++Shape)
        for (unsigned P = 0; P < 5; ++P)
            Offsets[Shape][P] =
                Shape & (1u << P) ? Place[P][0] * Bytes + Place[P][1] * Rows.Stride : 0;
    const int32_t* LandAt = FLand.data();
    const uint16_t Color = FColor;

    for (std::size_t I = 0; I < FFlakes.size();) {
        TFlake& F = FFlakes[I];
        const uint32_t R = Next();
        // Sideways toward the wind, light flakes sooner, with a flutter of their own.
        const int32_t Follow = 4 + ((255 - F.Mass) >> 4);
        F.VX += ((Wind - F.VX) * Follow) >> 8;
        int32_t X = F.X + F.VX + static_cast<int32_t>(R & 31) - 15;
        X += X < 0 ? Span : 0;
        X -= X >= Span ? Span : 0;
        F.X = X;
        // Down at its own speed; a lifted flake rises first.
        if (F.VY != F.Fall) [[unlikely]]
            F.VY += ((F.Fall - F.VY) >> 4) + (F.VY < F.Fall ? 1 : 0);
        F.Y += F.VY + static_cast<int32_t>((R >> 5) & 15) - 7;
        // Whole logical pixels, rounded down (above the top too).
        const int32_t Column = Span > 0 ? X >> 8 : 0;
        const int32_t Row = F.Y >> 8;
        if (Span > 0 && F.VY > 0 && Row >= LandAt[Column]) [[unlikely]] {
            Land(F, Column);
            if (F.Lifted) {
                F = FFlakes.back();
                FFlakes.pop_back();
                continue;
            }
            // The count is of flakes in the air: a new one at the top for each that landed.
            F = NewFlake(false);
            ++I;
            continue;
        }
        ++I;
        if (!Draws || Row < 0)
            continue;
        const unsigned Shape = F.Shape & ShapeBitsOfSize[F.Size & 3];
        const TShapeBox& B = ShapeBoxes[Shape];
        const int64_t X0 = int64_t{Origin.X} + int64_t{S} * Column;
        const int64_t Y0 = int64_t{Origin.Y} + int64_t{S} * Row;
        const int64_t BoxLeft = X0 + S * B.Left;
        const int64_t BoxTop = Y0 + S * B.Top;
        const int64_t BoxRight = X0 + S * B.Right;
        const int64_t BoxBottom = Y0 + S * B.Bottom;
        const bool Inside =
            BoxLeft >= 0 && BoxTop >= 0 && BoxRight <= CanvasW && BoxBottom <= CanvasH;
        if (Fast && Inside) [[likely]] {
            if (Record)
                *Box++ = TRect{static_cast<int32_t>(BoxLeft), static_cast<int32_t>(BoxTop),
                               static_cast<int32_t>(BoxRight), static_cast<int32_t>(BoxBottom)};
            uint8_t* C = Rows.At(static_cast<int32_t>(X0), static_cast<int32_t>(Y0), 2);
            const std::ptrdiff_t* O = Offsets[Shape];
            std::memcpy(C, &Color, 2);
            for (int P = 0; P < 5; ++P)
                std::memcpy(C + O[P], &Color, 2);
            continue;
        }
        DrawCut(ADibCanvas, Shape, X0, Y0, Record ? &Box : nullptr);
    }
    FBoxes.resize(static_cast<std::size_t>(Box - FBoxes.data()));

    Drift();
    Lift();
    Settle();
    Slide();
    Repaint(ADibCanvas, Origin, Record);
    if (Record && !FBoxes.empty())
        Surface->Damage().Add(FBoxes.data(), FBoxes.size());
}

} // namespace nivora
