#pragma once

#include "sprites/SpriteFactory.h"
#include "sprites/StormSprite.h"

#include <cstdint>

namespace nivora {

// What a storm is made from: its area in logical pixels, the device pixels a logical one
// takes, its particles and its kind.
struct TStormSetup {
    int32_t Width = 0;
    int32_t Height = 0;
    int32_t Scale = 1;
    int32_t Count = 0;
    TStormType Kind = stSnow;
};

// Makes storm sprites; each CreateSprite copies the current property values, so later
// changes affect only storms made afterwards.
class TStormSpriteFactory : public TSpriteFactory {
public:
    explicit TStormSpriteFactory(TComponent* AOwner) : TSpriteFactory(AOwner) {}

    int32_t Particles() const { return FParticles; }
    void SetParticles(int32_t Value) { FParticles = Value; }
    TStormType StormType() const { return FStormType; }
    void SetStormType(TStormType Value) { FStormType = Value; }
    int32_t StormWidth() const { return FStormWidth; }
    void SetStormWidth(int32_t Value) { FStormWidth = Value; }
    uint16_t ColorIndexSnow() const { return FColorIndexSnow; }
    void SetColorIndexSnow(uint16_t Value) { FColorIndexSnow = Value; }
    int32_t StormHeight() const { return FStormHeight; }
    void SetStormHeight(int32_t Value) { FStormHeight = Value; }
    uint16_t ColorIndexRain() const { return FColorIndexRain; }
    void SetColorIndexRain(uint16_t Value) { FColorIndexRain = Value; }
    // The storms' scale (TStormSprite::Scale); below 1 counts as 1.
    int32_t Scale() const { return FScale; }
    void SetScale(int32_t Value) { FScale = Value < 1 ? 1 : Value; }

    TBitDepths SupportedBitDepths() const override;
    // A storm as the properties describe it. Raises EVantor when Particles is negative.
    std::unique_ptr<TSprite> CreateSprite() override;
    // The properties as one value.
    TStormSetup Setup() const;
    // A storm of Setup's kind, in the kind's colour. Raises EVantor for a negative count.
    std::unique_ptr<TSprite> CreateStorm(const TStormSetup& Setup) const;

private:
    int32_t FParticles = 0;
    TStormType FStormType = stSnow;
    int32_t FStormWidth = 0;
    uint16_t FColorIndexSnow = 0;
    int32_t FStormHeight = 0;
    uint16_t FColorIndexRain = 0;
    int32_t FScale = 1;
};

} // namespace nivora
