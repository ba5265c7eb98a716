#include "sprites/SpriteMover.h"

#include "sprites/Sprite.h"
#include "sprites/SpriteEngine.h"

namespace nivora {

void TSpriteMover::InitSprite(TSprite* ASprite) {
    ASprite->SetMoverData(nullptr);
}

void TSpriteMover::Notification(TComponent* AComponent, TOperation Operation) {
    TComponent::Notification(AComponent, Operation);
    if (Operation == opRemove && AComponent != nullptr && AComponent == FSpriteEngine)
        FSpriteEngine = nullptr;
}

} // namespace nivora
