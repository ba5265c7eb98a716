#pragma once

#include "platform/graphics/Bitmap.h"
#include "sprites/SpriteEvents.h"
#include "sprites/SpriteFactory.h"

#include <cstdint>
#include <memory>

namespace nivora {

// Makes bitmap sprites that all draw from the one picture it owns, held in the surface's
// pixel format. Each CreateSprite copies the current settings, so later changes affect only
// sprites made afterwards. The picture must not be replaced while its sprites exist.
class TBitmapSpriteFactory : public TSpriteFactory {
public:
    explicit TBitmapSpriteFactory(TComponent* AOwner);
    ~TBitmapSpriteFactory() override;

    TBitmap& Bitmap() { return *FBitmap; }
    // Takes Converted, already in the surface's format (TSpriteSurface::Converter), as the
    // picture without a copy; Converted gets the one held so far.
    void TakeConverted(TBitmap& Converted) { FBitmap->Exchange(Converted); }
    const TBitmap& Bitmap() const { return *FBitmap; }
    // Takes a converted copy of Value, of any width: a picture that is only stretched
    // behind the sprites need not suit a sprite's canvas, so CreateSprite checks that.
    // nullptr empties the picture. Raises Exception without a surface; the picture is then
    // unchanged.
    void SetBitmap(const TBitmap* Value);
    int32_t FramesY() const { return FFramesY; }
    void SetFramesY(int32_t Value) { FFramesY = Value; }
    int32_t FramesX() const { return FFramesX; }
    void SetFramesX(int32_t Value) { FFramesX = Value; }
    int32_t AnimationInterval() const { return FAnimationInterval; }
    void SetAnimationInterval(int32_t Value) { FAnimationInterval = Value; }
    TDirection AnimationDirection() const { return FAnimationDirection; }
    void SetAnimationDirection(TDirection Value) { FAnimationDirection = Value; }
    bool Transparent() const { return FTransparent; }
    // Also sets the picture's own flag.
    void SetTransparent(bool Value);
    // Handed to new sprites' canvases only: each sprite keys on its picture's bottom-left
    // pixel when it draws.
    uint16_t TransparentColorIndex() const { return FTransparentColorIndex; }
    void SetTransparentColorIndex(uint16_t Value) { FTransparentColorIndex = Value; }

    TBitDepths SupportedBitDepths() const override;
    // Raises the sprite's errors for a picture that is not a multiple of 4 wide or has no
    // rows.
    std::unique_ptr<TSprite> CreateSprite() override;

private:
    std::unique_ptr<TBitmap> FBitmap;
    int32_t FFramesY = 0;
    int32_t FFramesX = 0;
    int32_t FAnimationInterval = 0;
    TDirection FAnimationDirection = dirForward;
    bool FTransparent = false;
    uint16_t FTransparentColorIndex = 0;
};

} // namespace nivora
