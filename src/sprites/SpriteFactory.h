#pragma once

#include "platform/controls/Component.h"
#include "raster/BitDepth.h"

#include <memory>

namespace nivora {

class TSprite;
class TSpriteSurface;

// Makes sprites of one kind for a surface whose pixel format it can draw.
class TSpriteFactory : public TComponent {
public:
    explicit TSpriteFactory(TComponent* AOwner) : TComponent(AOwner) {}
    ~TSpriteFactory() override;

    TSpriteSurface* SpriteSurface() const { return FSpriteSurface; }
    void SetSpriteSurface(TSpriteSurface* Value);

    // Design-time view of SupportedBitDepths; writing it changes nothing.
    TBitDepths BitDepths() const { return SupportedBitDepths(); }
    void SetBitDepths(TBitDepths) {}

    virtual TBitDepths SupportedBitDepths() const = 0;
    // A new sprite that belongs to nobody yet: the caller hands it to an engine.
    virtual std::unique_ptr<TSprite> CreateSprite() = 0;

    void Loaded() override;

protected:
    void Notification(TComponent* AComponent, TOperation Operation) override;

private:
    void CheckBitDepth();

    TSpriteSurface* FSpriteSurface = nullptr;
};

} // namespace nivora
