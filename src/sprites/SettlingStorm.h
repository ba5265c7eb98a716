#pragma once

#include "sprites/SceneBackdrop.h"
#include "sprites/Sprite.h"

#include <cstdint>
#include <vector>

namespace nivora {

// How the wind blows over a settling storm. It changes state at random times.
enum TWindState : uint8_t {
    wsCalm,   // a gentle random walk about no wind at all
    wsBreeze, // steady from one side
    wsGusts   // a breeze with gusts on top, strong enough to lift snow off the pack
};

// Snow that lands: flakes of different weight fall, the lighter slower and quicker to follow
// the wind, land on a surface (one row a column: the ground, a roof, a fence rail) and pile up
// into a pack. The pack keeps to a repose slope (excess slides to the lower neighbour),
// drifts to the lee in steady wind, loses snow to strong gusts, and slowly settles, never
// deeper than a twelfth of the storm's height. It is drawn into the scene's backdrop, so a
// step puts back and draws only the flakes and the columns that changed.
//
// Like the classic storm it runs on its own area of logical pixels and draws each as a
// Scale x Scale block. Positions are in 1/256 of a logical pixel, depths in 1/256 of a row.
class TSettlingStorm : public TSprite, public TBackdropLayer {
public:
    static constexpr int32_t Unit = 256;
    // The steepest the pack may be: a row of depth a column.
    static constexpr int32_t ReposeLimit = Unit;

    // Raises EVantor for a negative flake count. The flakes start spread over the area, as
    // the classic storm's do.
    TSettlingStorm(int32_t AWidth, int32_t AHeight, uint16_t AColorIndex, int32_t AFlakes);
    ~TSettlingStorm() override;

    int32_t StormWidth() const { return FWidth; }
    int32_t StormHeight() const { return FHeight; }
    int32_t FlakeCount() const { return FCount; }
    int32_t Scale() const { return FScale; }
    void SetScale(int32_t Value);
    uint16_t ColorIndex() const { return FColor; }

    // Where a flake stops in each column: the row under the last it may take, from the
    // storm's top (Height, the bottom, for every column not given). The pack lies on it.
    void SetProfile(std::vector<int32_t> Rows);
    const std::vector<int32_t>& Profile() const { return FProfile; }
    // The backdrop the pack is drawn into; null draws it into the frame only.
    void SetBackdrop(TSceneBackdrop* Backdrop);

    // The wind: its state and its speed, in 1/256 logical pixel a step (positive to the
    // right). HoldWind keeps it at one speed from now on.
    TWindState WindState() const { return FWindState; }
    int32_t Wind() const { return FWind; }
    void HoldWind(TWindState State, int32_t Speed);

    // The pack's depth in each column, in 1/256 of a row, and its bound.
    const std::vector<int32_t>& Pack() const { return FPack; }
    int32_t DepthBound() const { return FBound; }
    // Whether two neighbouring columns lie on one surface (their slope may be shaded).
    bool OneSurface(int32_t Column) const;
    // Column's top of snow in 1/256 of a row from the storm's top: smaller is higher. No two
    // neighbours' tops are further apart than the repose limit where the higher holds snow.
    int64_t SnowTop(int32_t Column) const {
        return int64_t{FProfile[static_cast<std::size_t>(Column)]} * Unit -
               FPack[static_cast<std::size_t>(Column)];
    }
    // Snow in 1/256 of a row: landed on the pack, lifted off it by gusts, and settled away.
    // The pack holds Landed - Lifted - Settled.
    struct TMassBook {
        int64_t Landed = 0;
        int64_t Lifted = 0;
        int64_t Settled = 0;
    };
    const TMassBook& Mass() const { return FMass; }
    int64_t PackMass() const;
    // Flakes in the air: the count, and snow the gusts lifted that has not landed yet.
    int32_t FlakesInTheAir() const { return static_cast<int32_t>(FFlakes.size()); }
    // Every flake's place and weight, for tests: X and Y in 1/256 pixel, its fall a step.
    struct TFlake {
        int32_t X, Y;
        int32_t VX, VY;
        int16_t Fall;
        uint8_t Mass;
        uint8_t Shape;
        uint8_t Size;
        bool Lifted;
    };
    const std::vector<TFlake>& Flakes() const { return FFlakes; }

    void GetBounds(TRect& ARect) override;
    // One step: the wind, every flake moved, landed or drawn, the pack's changes drawn.
    void Render(TCanvas* ACanvas, TDIBCanvas& ADibCanvas) override;
    bool TracksDamage() const override { return true; }

    // The whole pack over a picture just stretched into Dib (TBackdropLayer).
    void PaintWhole(TDIBCanvas& Dib) override;
    void BackdropGone() override { FBackdrop = nullptr; }

private:
    uint32_t Next();
    TFlake NewFlake(bool Anywhere);
    void StepWind();
    void Land(const TFlake& F, int32_t Column);
    void Touch(int32_t Column);
    void Slide();
    void Drift();
    void Lift();
    void Settle();
    // The columns that changed, into the frame and the backdrop, with the frame's damage.
    void Repaint(TDIBCanvas& Dib, TPoint Origin, bool Record);
    // A flake at scale, or over an edge, block by block and cut to the canvas; its box goes
    // to *Box when Box is given.
    void DrawCut(TDIBCanvas& Dib, unsigned Shape, int64_t X, int64_t Y, TRect** Box);
    // Column's top row of snow (Profile when there is none), and whether its top is shaded.
    int32_t TopRow(int32_t Column) const;
    bool Shaded(int32_t Column) const;
    void ComputeShelter();

    int32_t FWidth, FHeight, FCount;
    uint16_t FColor;
    int32_t FScale = 1;
    uint32_t FState;
    std::vector<TFlake> FFlakes;
    std::vector<int32_t> FProfile;
    std::vector<int32_t> FPack;
    // What the backdrop shows of each column now: its top row and shade.
    std::vector<int32_t> FPaintedTop;
    std::vector<uint8_t> FPaintedShade;
    // In the wind's lee: sheltered from a wind to the right [0] and to the left [1].
    std::vector<uint8_t> FShelter[2];
    // How many sheltered columns follow downwind, this one included.
    std::vector<int32_t> FShelterRun[2];
    std::vector<int32_t> FDirty;
    std::vector<uint8_t> FIsDirty;
    // The row from which a flake in each column lands: the one above its top of snow.
    std::vector<int32_t> FLand;
    std::vector<int32_t> FWork;
    int32_t FBound = 0;
    TMassBook FMass;
    TWindState FWindState = wsCalm;
    int32_t FWind = 0;
    int32_t FWindTarget = 0;
    int32_t FGust = 0;
    int32_t FGustLeft = 0;
    int32_t FStateLeft = 0;
    bool FWindHeld = false;
    int32_t FSettleCursor = 0;
    TSceneBackdrop* FBackdrop = nullptr;
    std::vector<TRect> FBoxes;
};

} // namespace nivora
