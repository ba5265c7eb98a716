#include "sprites/Sprite.h"

#include "platform/core/Random.h"
#include "sprites/SpriteEngine.h"
#include "sprites/SpriteMover.h"
#include "sprites/SpriteSurface.h"

#include <cmath>
#include <limits>

namespace nivora {

namespace {

// Toward zero; out-of-range values saturate and NaN gives 0.
int32_t Trunc(float Value) {
    if (std::isnan(Value))
        return 0;
    if (Value <= static_cast<float>(std::numeric_limits<int32_t>::min()))
        return std::numeric_limits<int32_t>::min();
    if (Value >= 2147483648.0f)
        return std::numeric_limits<int32_t>::max();
    return static_cast<int32_t>(Value);
}

// One step of the wrap loops: the sum rounded once to single precision. A value so large
// that the step no longer changes it is reduced by the remainder instead, so the loops end.
float Step(float Value, double Amount) {
    const float Next = static_cast<float>(static_cast<double>(Value) + Amount);
    if (Next != Value)
        return Next;
    return static_cast<float>(std::fmod(static_cast<double>(Value), std::fabs(Amount)));
}

// Into [0, Size], both ends included, as the sprite's position wraps.
float WrapAxis(float Value, int32_t Size) {
    // A non-positive size or a non-finite value would keep the loops going forever.
    if (Size <= 0 || !std::isfinite(Value))
        return Value;
    const double S = Size;
    while (Value < 0)
        Value = Step(Value, S);
    while (Value > S)
        Value = Step(Value, -S);
    return Value;
}

// Integer sums wrap, as the platform's rectangle helpers do, instead of overflowing.
int32_t Wrapping(int64_t Value) {
    return static_cast<int32_t>(Value);
}

int32_t Negated(int32_t Value) {
    return Wrapping(-int64_t{Value});
}

} // namespace

TSprite::TSprite() = default;

TSprite::~TSprite() = default;

TPoint TSprite::Position() const {
    return TPoint{Trunc(FX), Trunc(FY)};
}

void TSprite::SetAngle(float Value) {
    // Not finite: no turn of the circle stands for it.
    if (!std::isfinite(Value)) {
        FAngle = 0;
        return;
    }
    while (Value < 0.0f)
        Value = Step(Value, 360.0);
    while (Value >= 360.0f)
        Value = Step(Value, -360.0);
    FAngle = Value;
}

void TSprite::SetDead(bool Value) {
    if (Value == FDead)
        return;
    FDead = Value;
    if (!Value)
        return;
    FVisible = false;
    if (FSpriteEngine == nullptr)
        return;
    // Tells KillSprite that the sprite is already dead, so it only queues it.
    struct Flag {
        bool& Raised;
        explicit Flag(bool& F) : Raised(F) { Raised = true; }
        ~Flag() { Raised = false; }
    } Killing(FSpriteEngine->KillingSprite);
    FSpriteEngine->KillSprite(this);
}

void TSprite::Move() {
    if (FLifeSpan > 0) {
        --FLifeSpan;
        if (FLifeSpan == 0) {
            SetDead(true);
            return;
        }
    }
    if (FSpin > 0)
        SetAngle(FSpinDirection == dirForward ? FAngle + FSpin : FAngle - FSpin);
    if (FSpriteEngine != nullptr && FSpriteEngine->SpriteMover() != nullptr)
        FSpriteEngine->SpriteMover()->MoveSprite(this);
    if (FSpriteSurface == nullptr)
        return;
    if (FSpriteSurface->WrapHorizontal())
        SetX(WrapAxis(FX, FSpriteSurface->VirtualWidth()));
    if (FSpriteSurface->WrapVertical())
        SetY(WrapAxis(FY, FSpriteSurface->VirtualHeight()));
}

void TSprite::GetViewRect(TRect& ARect) {
    GetBounds(ARect);
    if (FSpriteSurface != nullptr)
        OffsetRect(ARect, Negated(FSpriteSurface->OffsetX()), Negated(FSpriteSurface->OffsetY()));
}

void TSprite::GetCollisionRect(TRect& ARect) {
    GetViewRect(ARect);
    ARect.Left = Wrapping(int64_t{ARect.Left} + FMarginLeft);
    ARect.Top = Wrapping(int64_t{ARect.Top} + FMarginTop);
    ARect.Right = Wrapping(int64_t{ARect.Right} - FMarginRight);
    ARect.Bottom = Wrapping(int64_t{ARect.Bottom} - FMarginBottom);
}

void TSprite::RandomizePosition() {
    if (FSpriteSurface == nullptr)
        return;
    // A size of 0 or less draws Random(0), which is 0 but still takes its turn of the seed.
    auto Draw = [](int32_t Size) {
        return static_cast<float>(Random(Size > 0 ? static_cast<uint32_t>(Size) : 0u));
    };
    SetX(Draw(FSpriteSurface->VirtualWidth()));
    SetY(Draw(FSpriteSurface->VirtualHeight()));
}

} // namespace nivora
