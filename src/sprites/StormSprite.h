#pragma once

#include "sprites/Sprite.h"

#include <cstdint>
#include <vector>

namespace nivora {

// The storm's kinds: the classic snow and rain (TStormSprite), and snow that lands and piles
// up (TSettlingStorm).
enum TStormType : uint8_t { stSnow, stRain, stSettling };

// One flake or drop, relative to the storm's top-left corner. Size (0..3) and Shape (bits
// 0-4 pick a flake's extra pixels) never change after construction. Size is a byte: every
// frame streams the whole array through the cache, and 12 bytes a record is a quarter less.
struct TStormParticle {
    int32_t X;
    int32_t Y;
    uint8_t Size;
    uint8_t Shape;
    friend bool operator==(const TStormParticle&, const TStormParticle&) = default;
};

// A whole cloud of particles as one sprite over StormWidth x StormHeight pixels. The
// particles move in Render, one random step a frame, and wrap inside the area.
class TStormSprite : public TSprite {
public:
    // Raises EVantor for a negative particle count.
    TStormSprite(int32_t AWidth, int32_t AHeight, uint16_t AColorIndex, int32_t AParticles,
                 TStormType AStormType);

    TStormType StormType() const { return FStormType; }
    int32_t ParticleCount() const { return FParticleCount; }
    int32_t StormWidth() const { return FStormWidth; }
    int32_t StormHeight() const { return FStormHeight; }
    uint16_t ColorIndex() const { return FColorIndex; }
    void SetColorIndex(uint16_t Value) { FColorIndex = Value; }
    const std::vector<TStormParticle>& Particles() const { return FParticleArray; }
    // The storm runs on its own area as at 1, and each of its pixels shows as a Scale x Scale
    // block at Scale times its place from the storm's position. Below 1 counts as 1.
    int32_t Scale() const { return FScale; }
    void SetScale(int32_t Value);

    // Scale times the storm's area.
    void GetBounds(TRect& ARect) override;
    // Moves every particle one step and draws it; ACanvas is not used.
    void Render(TCanvas* ACanvas, TDIBCanvas& ADibCanvas) override;
    bool TracksDamage() const override { return true; }

private:
    TStormType FStormType;
    std::vector<TStormParticle> FParticleArray;
    int32_t FParticleCount;
    int32_t FStormWidth;
    int32_t FStormHeight;
    uint16_t FColorIndex = 0;
    int32_t FScale = 1;
    // Where the last frame drew, one box a particle drawn.
    std::vector<TRect> FBoxes;
};

} // namespace nivora
