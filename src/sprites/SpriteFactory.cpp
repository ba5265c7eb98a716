#include "sprites/SpriteFactory.h"

#include "platform/system/System.h"
#include "sprites/SpriteSurface.h"

namespace nivora {

TSpriteFactory::~TSpriteFactory() = default;

void TSpriteFactory::SetSpriteSurface(TSpriteSurface* Value) {
    if (FSpriteSurface != nullptr && FSpriteSurface != Value)
        RemoveFreeNotification(FSpriteSurface);
    FSpriteSurface = Value;
    if (Value != nullptr)
        FreeNotification(Value);
    CheckBitDepth();
}

void TSpriteFactory::Loaded() {
    TComponent::Loaded();
    CheckBitDepth();
}

void TSpriteFactory::CheckBitDepth() {
    if (FSpriteSurface == nullptr)
        return;
    if (SupportedBitDepths().Contains(FSpriteSurface->BitDepth()))
        return;
    ShowMessageBox("This TSpriteFactory does not support the TSpriteSurface's BitDepth");
    SetSpriteSurface(nullptr);
}

void TSpriteFactory::Notification(TComponent* AComponent, TOperation Operation) {
    TComponent::Notification(AComponent, Operation);
    if (Operation == opRemove && AComponent != nullptr && AComponent == FSpriteSurface)
        SetSpriteSurface(nullptr);
}

} // namespace nivora
