#pragma once

#include "platform/core/Object.h"
#include "platform/core/Rect.h"
#include "sprites/SpriteEvents.h"

#include <cstdint>
#include <memory>

namespace nivora {

class TCanvas;
class TDIBCanvas;
class TSpriteEngine;
class TSpriteSurface;

// An animated object held by a sprite engine: a position in the surface's virtual area,
// heading and spin, a life span in frames, visibility and death, collision insets, and the
// links to its engine and surface. Concrete sprites give their extent and their drawing.
class TSprite : public TObject {
public:
    TSprite();
    ~TSprite() override;

    float X() const { return FX; }
    void SetX(float Value) { FX = Value; }
    float Y() const { return FY; }
    void SetY(float Value) { FY = Value; }
    // (Trunc(X), Trunc(Y)), toward zero.
    TPoint Position() const;

    float Angle() const { return FAngle; }
    // Normalised into [0, 360) in single precision.
    void SetAngle(float Value);
    float Spin() const { return FSpin; }
    void SetSpin(float Value) { FSpin = Value; }
    TDirection SpinDirection() const { return FSpinDirection; }
    void SetSpinDirection(TDirection Value) { FSpinDirection = Value; }

    // Frames left; 0 or less means unlimited.
    int32_t LifeSpan() const { return FLifeSpan; }
    void SetLifeSpan(int32_t Value) { FLifeSpan = Value; }

    int32_t MarginLeft() const { return FMarginLeft; }
    void SetMarginLeft(int32_t Value) { FMarginLeft = Value; }
    int32_t MarginTop() const { return FMarginTop; }
    void SetMarginTop(int32_t Value) { FMarginTop = Value; }
    int32_t MarginRight() const { return FMarginRight; }
    void SetMarginRight(int32_t Value) { FMarginRight = Value; }
    int32_t MarginBottom() const { return FMarginBottom; }
    void SetMarginBottom(int32_t Value) { FMarginBottom = Value; }

    int32_t ZOrder() const { return FZOrder; }

    bool Visible() const { return FVisible; }
    void SetVisible(bool Value) { FVisible = Value; }
    bool Dead() const { return FDead; }
    // True hides the sprite and queues it with its engine for removal.
    void SetDead(bool Value);

    // Per-sprite data of the engine's mover; owned by the sprite.
    TObject* MoverData() const { return FMoverData.get(); }
    void SetMoverData(std::unique_ptr<TObject> Value) { FMoverData = std::move(Value); }

    TSpriteSurface* SpriteSurface() const { return FSpriteSurface; }
    TSpriteEngine* SpriteEngine() const { return FSpriteEngine; }

    // The sprite's rectangle in the virtual area.
    virtual void GetBounds(TRect& ARect) = 0;
    virtual void Move();
    virtual void Render(TCanvas* ACanvas, TDIBCanvas& ADibCanvas) = 0;
    // Render reports all it draws onto the surface's frame to the surface's damage; for
    // any other sprite, the engine counts the whole frame as drawn.
    virtual bool TracksDamage() const { return false; }

    // GetBounds shifted by the surface's offsets: the rectangle on the visible surface.
    void GetViewRect(TRect& ARect);
    // GetViewRect with the margins taken in.
    void GetCollisionRect(TRect& ARect);
    void RandomizePosition();

private:
    friend class TSpriteEngine; // sets the links

    float FY = 0;
    float FX = 0;
    std::unique_ptr<TObject> FMoverData;
    bool FVisible = true;
    int32_t FZOrder = 0;
    bool FDead = false;
    int32_t FLifeSpan = 0;
    int32_t FMarginLeft = 0;
    int32_t FMarginTop = 0;
    int32_t FMarginBottom = 0;
    int32_t FMarginRight = 0;
    float FAngle = 0;
    float FSpin = 0;
    TDirection FSpinDirection = dirForward;
    TSpriteSurface* FSpriteSurface = nullptr;
    TSpriteEngine* FSpriteEngine = nullptr;
};

} // namespace nivora
