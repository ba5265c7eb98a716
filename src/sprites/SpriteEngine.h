#pragma once

#include "platform/controls/Component.h"
#include "sprites/Sprite.h"
#include "sprites/SpriteEvents.h"

#include <memory>
#include <vector>

namespace nivora {

class TComponentWatch;
class TSpriteMover;
class TSpriteSurface;

// One layer of sprites on a surface. Additions and removals wait until the next move pass,
// so no pass ever walks a list that changes under it.
class TSpriteEngine : public TComponent {
public:
    explicit TSpriteEngine(TComponent* AOwner);
    ~TSpriteEngine() override;

    TSpriteSurface* SpriteSurface() const { return FSpriteSurface; }
    void SetSpriteSurface(TSpriteSurface* Value);
    TSpriteMover* SpriteMover() const { return FSpriteMover; }
    void SetSpriteMover(TSpriteMover* Value);
    int32_t Priority() const { return FPriority; }
    void SetPriority(int32_t Value);
    bool ClickSprites() const { return FClickSprites; }
    void SetClickSprites(bool Value) { FClickSprites = Value; }
    bool RandomizeStartingPosition() const { return FRandomizeStartingPosition; }
    void SetRandomizeStartingPosition(bool Value) { FRandomizeStartingPosition = Value; }
    bool Yield() const { return FYield; }
    void SetYield(bool Value) { FYield = Value; }
    bool Visible() const { return FVisible; }
    void SetVisible(bool Value) { FVisible = Value; }

    // Takes the sprite; it joins the active list at the next move pass.
    TSprite* AddSprite(std::unique_ptr<TSprite> ASprite);
    void KillSprite(TSprite* ASprite);
    void Clear();
    // Active sprites first, then the pending ones; EListError past both.
    TSprite* Sprites(int32_t Index) const;
    int32_t SpriteCount() const { return static_cast<int32_t>(FSprites.size()); }
    // Sprites added since the last move pass, waiting to be admitted.
    int32_t PendingCount() const { return static_cast<int32_t>(FNewSprites.size()); }

    // Engines whose sprites this engine's sprites are tested against (itself included).
    void AddCollisionEngine(TSpriteEngine* AEngine);
    void RemoveCollisionEngine(TSpriteEngine* AEngine);

    // The frame's passes, driven by the surface.
    void MoveSprites();
    void RenderSprites(TCanvas* ACanvas, TDIBCanvas& ADibCanvas);
    void CheckCollisions();
    void DetectCollisions(TSpriteEngine* AEngine);

    TSpriteEvent OnAddSprite;
    TSpriteEvent OnRemoveSprite;
    TCollisionEvent OnCollision;

protected:
    void Notification(TComponent* AComponent, TOperation Operation) override;

private:
    friend class TSprite; // SetDead raises KillingSprite around its KillSprite call

    void PrepareSprite(TSprite* ASprite);
    void RemoveDead(TSprite* ASprite, const TComponentWatch& Self);
    // The pending sprite at Index; the one being admitted still counts as pending.
    TSprite* PendingSprite(size_t Index) const;

    TSpriteSurface* FSpriteSurface = nullptr;
    std::vector<std::unique_ptr<TSprite>> FSprites;
    std::vector<std::unique_ptr<TSprite>> FNewSprites;
    std::vector<TSprite*> FDeadSprites;
    TSpriteMover* FSpriteMover = nullptr;
    int32_t FPriority = 0;
    bool FClickSprites = true;
    std::vector<TSpriteEngine*> FCollisionEngines;
    bool FRandomizeStartingPosition = false;
    bool FYield = false;
    bool FVisible = true;
    // Raised while a sprite's SetDead queues it, so KillSprite only queues.
    bool KillingSprite = false;
    // Already in FSprites while OnAddSprite runs, but its slot in FNewSprites goes only after.
    TSprite* FAdmitting = nullptr;
};

// Sorts the surface's engines by descending Priority with the platform list's quicksort,
// whose instability the surface's drawing order depends on.
void SortEngines(TSpriteSurface* ASurface);

} // namespace nivora
