#include "sprites/BitmapSpriteFactory.h"

#include "platform/core/Exceptions.h"
#include "sprites/BitmapSprite.h"
#include "sprites/SpriteSurface.h"

namespace nivora {

TBitmapSpriteFactory::TBitmapSpriteFactory(TComponent* AOwner)
    : TSpriteFactory(AOwner), FBitmap(std::make_unique<TBitmap>()) {}

TBitmapSpriteFactory::~TBitmapSpriteFactory() = default;

void TBitmapSpriteFactory::SetBitmap(const TBitmap* Value) {
    if (Value == nullptr) {
        FBitmap->Assign(nullptr);
        return;
    }
    if (SpriteSurface() == nullptr)
        throw Exception("SpriteSurface property must be assigned");
    const std::unique_ptr<TBitmap> Copy = SpriteSurface()->ConvertBitmap(*Value);
    FBitmap->Assign(Copy.get());
}

void TBitmapSpriteFactory::SetTransparent(bool Value) {
    FTransparent = Value;
    FBitmap->SetTransparent(Value);
}

TBitDepths TBitmapSpriteFactory::SupportedBitDepths() const {
    return {bd8, bd15, bd16};
}

std::unique_ptr<TSprite> TBitmapSpriteFactory::CreateSprite() {
    FBitmap->SetTransparent(FTransparent);
    auto Sprite = std::make_unique<TBitmapSprite>(FBitmap.get());
    Sprite->SetAnimated(FFramesX > 0 && FFramesY > 0);
    Sprite->SetAnimationInterval(FAnimationInterval);
    Sprite->SetAnimationDirection(FAnimationDirection);
    Sprite->SetFramesX(FFramesX);
    Sprite->SetFramesY(FFramesY);
    // Render keys on the sprite's own TransparentColorIndex, so this value is overridden at
    // the first drawing.
    Sprite->DIBCanvas().SetTransparentIndex(FTransparentColorIndex);
    return Sprite;
}

} // namespace nivora
