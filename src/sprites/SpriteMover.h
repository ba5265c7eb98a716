#pragma once

#include "platform/controls/Component.h"
#include "sprites/SpriteEvents.h"

namespace nivora {

class TSpriteEngine;

// Moves the sprites of an engine from outside the sprite classes.
class TSpriteMover : public TComponent {
public:
    explicit TSpriteMover(TComponent* AOwner) : TComponent(AOwner) {}

    // Prepares a sprite that enters the engine; the base clears its MoverData.
    virtual void InitSprite(TSprite* ASprite);
    virtual void MoveSprite(TSprite* ASprite) = 0;

    // The engine that last took this mover; never cleared.
    TSpriteEngine* SpriteEngine() const { return FSpriteEngine; }

    TSpriteEvent OnInitSprite;

protected:
    // Lets go of the engine link when that engine goes.
    void Notification(TComponent* AComponent, TOperation Operation) override;

private:
    friend class TSpriteEngine;
    TSpriteEngine* FSpriteEngine = nullptr;
};

} // namespace nivora
