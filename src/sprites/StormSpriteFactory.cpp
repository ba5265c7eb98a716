#include "sprites/StormSpriteFactory.h"

#include "sprites/SettlingStorm.h"

namespace nivora {

TBitDepths TStormSpriteFactory::SupportedBitDepths() const {
    return {bd8, bd15, bd16};
}

std::unique_ptr<TSprite> TStormSpriteFactory::CreateSprite() {
    return CreateStorm(Setup());
}

TStormSetup TStormSpriteFactory::Setup() const {
    return TStormSetup{FStormWidth, FStormHeight, FScale, FParticles, FStormType};
}

std::unique_ptr<TSprite> TStormSpriteFactory::CreateStorm(const TStormSetup& Setup) const {
    const uint16_t Color = Setup.Kind == stRain ? FColorIndexRain : FColorIndexSnow;
    if (Setup.Kind == stSettling) {
        auto Storm =
            std::make_unique<TSettlingStorm>(Setup.Width, Setup.Height, Color, Setup.Count);
        Storm->SetScale(Setup.Scale);
        return Storm;
    }
    auto Storm =
        std::make_unique<TStormSprite>(Setup.Width, Setup.Height, Color, Setup.Count, Setup.Kind);
    Storm->SetScale(Setup.Scale);
    return Storm;
}

} // namespace nivora
