#include "sprites/StormSpriteFactory.h"

namespace nivora {

TBitDepths TStormSpriteFactory::SupportedBitDepths() const {
    return {bd8, bd15, bd16};
}

std::unique_ptr<TSprite> TStormSpriteFactory::CreateSprite() {
    const uint16_t Color = FStormType == stSnow ? FColorIndexSnow : FColorIndexRain;
    auto Storm =
        std::make_unique<TStormSprite>(FStormWidth, FStormHeight, Color, FParticles, FStormType);
    Storm->SetScale(FScale);
    return Storm;
}

} // namespace nivora
