#pragma once

#include "platform/graphics/Bitmap.h"
#include "raster/DIBCanvas.h"
#include "sprites/Sprite.h"

#include <cstdint>

namespace nivora {

// Shows a picture, whole or cut into a grid of equal cells that it steps through, centred on
// its position. It draws straight from the bitmap's own pixel memory through a canvas of its
// own, so the bitmap must outlive the sprite and keep its size and format meanwhile.
class TBitmapSprite : public TSprite {
public:
    // ABitmap is not owned; nullptr leaves a sprite without a picture, which draws nothing.
    explicit TBitmapSprite(TBitmap* ABitmap);
    ~TBitmapSprite() override;

    // Raises EVantor for a width that is not a multiple of 4, and the bitmap's own error for
    // a bitmap without rows; the sprite is then left as it was. nullptr drops the picture.
    void TakeBitmap(TBitmap* ABitmap);

    TBitmap* Bitmap() const { return FBitmap; }
    // The size the sprite is centred by: the whole picture unless both grid counts are set.
    int32_t FrameWidth() const { return FFrameWidth; }
    int32_t FrameHeight() const { return FFrameHeight; }
    int32_t FramesX() const { return FFramesX; }
    void SetFramesX(int32_t Value);
    int32_t FramesY() const { return FFramesY; }
    void SetFramesY(int32_t Value);
    // Frames between two cell changes.
    int32_t AnimationInterval() const { return FAnimationInterval; }
    void SetAnimationInterval(int32_t Value) { FAnimationInterval = Value; }
    int32_t FrameCol() const { return FFrameCol; }
    int32_t FrameRow() const { return FFrameRow; }
    bool Animated() const { return FAnimated; }
    void SetAnimated(bool Value) { FAnimated = Value; }
    int32_t FrameTicks() const { return FFrameTicks; }
    TDirection AnimationDirection() const { return FAnimationDirection; }
    void SetAnimationDirection(TDirection Value) { FAnimationDirection = Value; }
    bool Transparent() const { return FTransparent; }
    void SetTransparent(bool Value) { FTransparent = Value; }
    uint16_t TransparentColorIndex() const { return FTransparentColorIndex; }
    void SetTransparentColorIndex(uint16_t Value) { FTransparentColorIndex = Value; }
    TDIBCanvas& DIBCanvas() { return FDIBCanvas; }

    // One cell of the grid, each axis on its own; 0 without a picture.
    int32_t CellWidth() const;
    int32_t CellHeight() const;

    // Right and Bottom are the last pixel's coordinates.
    void GetBounds(TRect& ARect) override;
    // Steps the animation, then copies the current cell; ACanvas is not used.
    void Render(TCanvas* ACanvas, TDIBCanvas& ADibCanvas) override;
    bool TracksDamage() const override { return true; }

private:
    void UpdateFrameSize();
    void KeepCellInGrid();
    bool CanDraw(const TDIBCanvas& Target) const;

    TBitmap* FBitmap = nullptr;
    int32_t FFrameWidth = 0;
    int32_t FFrameHeight = 0;
    int32_t FFramesX = 0;
    int32_t FAnimationInterval = 0;
    int32_t FFramesY = 0;
    int32_t FFrameCol = 0;
    int32_t FFrameRow = 0;
    bool FAnimated = false;
    int32_t FFrameTicks = 0;
    TDirection FAnimationDirection = dirForward;
    TDIBCanvas FDIBCanvas;
    bool FTransparent = false;
    uint16_t FTransparentColorIndex = 0;
};

} // namespace nivora
