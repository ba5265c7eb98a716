#include "sprites/StormSpriteFactory.h"

#include "sprites/SettlingStorm.h"

namespace nivora {

TBitDepths TStormSpriteFactory::SupportedBitDepths() const {
    return {bd8, bd15, bd16};
}

std::unique_ptr<TSprite> TStormSpriteFactory::CreateSprite() {
    return CreateStorm(Spec());
}

TStormSpec TStormSpriteFactory::Spec() const {
    return TStormSpec{FStormWidth, FStormHeight, FScale, FParticles, FStormType};
}

std::unique_ptr<TSprite> TStormSpriteFactory::CreateStorm(const TStormSpec& Spec) const {
    const uint16_t Color = Spec.Kind == stRain ? FColorIndexRain : FColorIndexSnow;
    if (Spec.Kind == stSettling) {
        auto Storm = std::make_unique<TSettlingStorm>(Spec.Width, Spec.Height, Color, Spec.Count);
        Storm->SetScale(Spec.Scale);
        return Storm;
    }
    auto Storm =
        std::make_unique<TStormSprite>(Spec.Width, Spec.Height, Color, Spec.Count, Spec.Kind);
    Storm->SetScale(Spec.Scale);
    return Storm;
}

} // namespace nivora
