#include "sprites/SpriteEngine.h"

#include "platform/controls/ComponentWatch.h"
#include "platform/core/Exceptions.h"
#include "platform/graphics/Canvas.h"
#include "platform/system/System.h"
#include "raster/DIBCanvas.h"
#include "sprites/SpriteMover.h"
#include "sprites/SpriteSurface.h"

#include <algorithm>
#include <utility>

namespace nivora {

namespace {

// Runs its action when the scope ends, also when an event handler throws, so the lists stay
// consistent for the next frame.
template <typename F> class Finally {
public:
    explicit Finally(F Action) : FAction(std::move(Action)) {}
    Finally(const Finally&) = delete;
    Finally& operator=(const Finally&) = delete;
    ~Finally() { FAction(); }

private:
    F FAction;
};

// A handler may free the engine whose event it serves, and with it the event: the call runs
// on a copy.
template <typename Event, typename... Args> void Fire(const Event& AEvent, Args... AArgs) {
    const Event Handler = AEvent;
    Handler(AArgs...);
}

// Half-open: rectangles that only touch, and empty ones, never overlap.
bool Overlap(const TRect& A, const TRect& B) {
    return std::max(A.Left, B.Left) < std::min(A.Right, B.Right) &&
           std::max(A.Top, B.Top) < std::min(A.Bottom, B.Bottom);
}

template <typename List> auto Find(List& Sprites, const TSprite* S) {
    return std::find_if(Sprites.begin(), Sprites.end(),
                        [S](const std::unique_ptr<TSprite>& P) { return P.get() == S; });
}

// Negative when A ranks before B: the higher Priority comes first.
int Compare(const TSpriteEngine* A, const TSpriteEngine* B) {
    if (A->Priority() > B->Priority())
        return -1;
    return A->Priority() < B->Priority() ? 1 : 0;
}

// The platform list's quicksort, kept as it is: engines of equal Priority change places,
// and the drawing order depends on that.
void QuickSort(std::vector<TSpriteEngine*>& List, int32_t L, int32_t R) {
    int32_t I = 0;
    do {
        I = L;
        int32_t J = R;
        TSpriteEngine* const Pivot = List[static_cast<size_t>((L + R) / 2)];
        do {
            while (Compare(List[static_cast<size_t>(I)], Pivot) < 0)
                ++I;
            while (Compare(List[static_cast<size_t>(J)], Pivot) > 0)
                --J;
            if (I <= J) {
                std::swap(List[static_cast<size_t>(I)], List[static_cast<size_t>(J)]);
                ++I;
                --J;
            }
        } while (I <= J);
        if (L < J)
            QuickSort(List, L, J);
        L = I;
    } while (I < R);
}

} // namespace

void SortEngines(TSpriteSurface* ASurface) {
    if (ASurface == nullptr)
        return;
    std::vector<TSpriteEngine*>& List = ASurface->Engines();
    if (!List.empty())
        QuickSort(List, 0, static_cast<int32_t>(List.size()) - 1);
}

TSpriteEngine::TSpriteEngine(TComponent* AOwner) : TComponent(AOwner) {}

TSpriteEngine::~TSpriteEngine() {
    Clear();
    if (FSpriteSurface != nullptr)
        FSpriteSurface->RemoveEngine(this);
    // Freed without any event.
    FDeadSprites.clear();
    FSprites.clear();
    FNewSprites.clear();
}

void TSpriteEngine::SetSpriteSurface(TSpriteSurface* Value) {
    if (FSpriteSurface != nullptr) {
        FSpriteSurface->RemoveEngine(this);
        if (FSpriteSurface != Value)
            RemoveFreeNotification(FSpriteSurface);
    }
    FSpriteSurface = Value;
    if (Value != nullptr) {
        FreeNotification(Value);
        Value->AddEngine(this);
    }
    for (const auto& S : FSprites)
        S->FSpriteSurface = Value;
    for (size_t I = 0; I < FNewSprites.size(); ++I)
        PendingSprite(I)->FSpriteSurface = Value;
}

void TSpriteEngine::SetSpriteMover(TSpriteMover* Value) {
    // The link stays when another mover takes over: the old one still names this engine.
    FSpriteMover = Value;
    if (Value != nullptr) {
        Value->FSpriteEngine = this;
        FreeNotification(Value);
    }
    auto Reset = [this](TSprite* S) {
        S->FMoverData.reset();
        PrepareSprite(S);
    };
    // Counts taken once: a handler's new sprites were prepared by AddSprite already.
    const size_t Active = FSprites.size();
    for (size_t I = 0; I < Active && I < FSprites.size(); ++I)
        Reset(FSprites[I].get());
    const size_t Pending = FNewSprites.size();
    for (size_t I = 0; I < Pending && I < FNewSprites.size(); ++I)
        Reset(PendingSprite(I));
}

void TSpriteEngine::SetPriority(int32_t Value) {
    FPriority = Value;
    if (FSpriteSurface != nullptr)
        SortEngines(FSpriteSurface);
}

TSprite* TSpriteEngine::AddSprite(std::unique_ptr<TSprite> ASprite) {
    if (ASprite == nullptr)
        return nullptr;
    TSprite* S = ASprite.get();
    S->FSpriteSurface = FSpriteSurface;
    S->FSpriteEngine = this;
    S->FMoverData.reset();
    try {
        if (FRandomizeStartingPosition)
            S->RandomizePosition();
        PrepareSprite(S);
    } catch (...) {
        // The sprite goes with the exception; a kill in the handler must not leave it queued.
        FDeadSprites.erase(std::remove(FDeadSprites.begin(), FDeadSprites.end(), S),
                           FDeadSprites.end());
        throw;
    }
    FNewSprites.push_back(std::move(ASprite));
    return S;
}

void TSpriteEngine::PrepareSprite(TSprite* ASprite) {
    TSpriteMover* const Mover = FSpriteMover;
    if (Mover == nullptr)
        return;
    Mover->InitSprite(ASprite);
    if (Mover->OnInitSprite)
        Mover->OnInitSprite(Mover, ASprite);
}

void TSpriteEngine::KillSprite(TSprite* ASprite) {
    if (ASprite == nullptr)
        return;
    if (!KillingSprite)
        ASprite->SetDead(true);
    if (std::find(FDeadSprites.begin(), FDeadSprites.end(), ASprite) == FDeadSprites.end())
        FDeadSprites.push_back(ASprite);
}

void TSpriteEngine::Clear() {
    for (size_t I = FSprites.size(); I-- > 0;)
        KillSprite(FSprites[I].get());
}

TSprite* TSpriteEngine::PendingSprite(size_t Index) const {
    TSprite* const S = FNewSprites[Index].get();
    return S != nullptr ? S : FAdmitting;
}

TSprite* TSpriteEngine::Sprites(int32_t Index) const {
    // Each part raises with the index that it was asked for, as the two lists would.
    if (Index < SpriteCount()) {
        if (Index < 0)
            throw EListError(Index);
        return FSprites[static_cast<size_t>(Index)].get();
    }
    const int32_t Pending = Index - SpriteCount();
    if (static_cast<size_t>(Pending) >= FNewSprites.size())
        throw EListError(Pending);
    return PendingSprite(static_cast<size_t>(Pending));
}

void TSpriteEngine::AddCollisionEngine(TSpriteEngine* AEngine) {
    if (AEngine == nullptr || std::find(FCollisionEngines.begin(), FCollisionEngines.end(),
                                        AEngine) != FCollisionEngines.end())
        return;
    FCollisionEngines.push_back(AEngine);
    FreeNotification(AEngine);
}

void TSpriteEngine::RemoveCollisionEngine(TSpriteEngine* AEngine) {
    // The free-notification link stays: the other engine may hold this one as its partner.
    FCollisionEngines.erase(
        std::remove(FCollisionEngines.begin(), FCollisionEngines.end(), AEngine),
        FCollisionEngines.end());
}

// Every pass ends at once when a handler (or a message handled under Yield) frees this
// engine: nothing of it may be touched after that.
void TSpriteEngine::MoveSprites() {
    const TComponentWatch Self(this);
    // Admission, oldest first; the handler's own additions are admitted in this loop too.
    while (!FNewSprites.empty()) {
        std::unique_ptr<TSprite> Owned = std::move(FNewSprites.front());
        TSprite* const S = Owned.get();
        const auto At =
            std::find_if(FSprites.begin(), FSprites.end(), [S](const std::unique_ptr<TSprite>& P) {
                return P->ZOrder() >= S->ZOrder();
            });
        FSprites.insert(At, std::move(Owned));
        FAdmitting = S;
        Finally Admitted([this, &Self] {
            if (Self.Gone())
                return;
            FAdmitting = nullptr;
            FNewSprites.erase(FNewSprites.begin());
        });
        if (OnAddSprite)
            Fire(OnAddSprite, this, S);
        if (Self.Gone())
            return;
    }

    // Dead or alive, every sprite that was active when the stage began moves once.
    const size_t Count = FSprites.size();
    for (size_t I = 0; I < Count && I < FSprites.size(); ++I) {
        FSprites[I]->Move();
        if (Self.Gone())
            return;
    }

    // Kills made by the handlers join the queue and go in this same loop.
    while (!FDeadSprites.empty()) {
        Finally Removed([this, &Self] {
            if (!Self.Gone())
                FDeadSprites.erase(FDeadSprites.begin());
        });
        RemoveDead(FDeadSprites.front(), Self);
        if (Self.Gone())
            return;
    }
}

void TSpriteEngine::RemoveDead(TSprite* ASprite, const TComponentWatch& Self) {
    if (Find(FSprites, ASprite) != FSprites.end()) {
        Finally Freed([this, ASprite, &Self] {
            if (Self.Gone())
                return;
            const auto It = Find(FSprites, ASprite);
            if (It != FSprites.end())
                FSprites.erase(It);
        });
        if (OnRemoveSprite)
            Fire(OnRemoveSprite, this, ASprite);
        return;
    }
    // Never admitted, so no event.
    const auto It = Find(FNewSprites, ASprite);
    if (It != FNewSprites.end())
        FNewSprites.erase(It);
}

void TSpriteEngine::RenderSprites(TCanvas* ACanvas, TDIBCanvas& ADibCanvas) {
    if (!FVisible)
        return;
    const TRect Clip = ACanvas != nullptr ? ACanvas->ClipRect()
                                          : TRect{0, 0, ADibCanvas.Width(), ADibCanvas.Height()};
    if (FSpriteSurface == nullptr)
        return;
    const TComponentWatch Self(this);
    const size_t Count = FSprites.size();
    for (size_t I = 0; I < Count && I < FSprites.size(); ++I) {
        TSprite* const S = FSprites[I].get();
        if (S->Visible()) {
            TRect R;
            S->GetViewRect(R);
            if (Overlap(R, Clip)) {
                // Read first: Render may free the sprite, or this engine with it.
                TSpriteSurface* const Surface = FSpriteSurface;
                const bool Tracked = S->TracksDamage();
                S->Render(ACanvas, ADibCanvas);
                if (!Tracked)
                    Surface->Damage().AddWhole();
            }
        }
        if (FYield)
            ProcessMessages();
        if (Self.Gone())
            return;
    }
}

void TSpriteEngine::CheckCollisions() {
    const TComponentWatch Self(this);
    const size_t Count = FCollisionEngines.size();
    for (size_t I = 0; I < Count && I < FCollisionEngines.size(); ++I) {
        DetectCollisions(FCollisionEngines[I]);
        if (Self.Gone())
            return;
    }
}

void TSpriteEngine::DetectCollisions(TSpriteEngine* AEngine) {
    if (!OnCollision || AEngine == nullptr)
        return;
    // The handler may free either engine, and the sprites with it.
    const TComponentWatch Self(this);
    const TComponentWatch Partner(AEngine);
    auto Gone = [&Self, &Partner] { return Self.Gone() || Partner.Gone(); };
    auto Alive = [](const TSprite* S) { return S->Visible() && !S->Dead(); };
    auto Test = [this, &Alive](TSprite* A, TSprite* B) {
        if (!Alive(B) || !Alive(A))
            return;
        TRect RA;
        TRect RB;
        A->GetCollisionRect(RA);
        B->GetCollisionRect(RB);
        if (Overlap(RA, RB))
            Fire(OnCollision, this, A, B);
    };
    const size_t Count = FSprites.size();
    for (size_t I = 0; I < Count && I < FSprites.size(); ++I) {
        TSprite* const A = FSprites[I].get();
        if (!Alive(A))
            continue;
        if (AEngine == this) {
            for (size_t J = I + 1; J < FSprites.size(); ++J) {
                Test(A, FSprites[J].get());
                if (Gone())
                    return;
            }
        } else {
            for (size_t J = 0; J < AEngine->FSprites.size(); ++J) {
                Test(A, AEngine->FSprites[J].get());
                if (Gone())
                    return;
            }
        }
    }
}

void TSpriteEngine::Notification(TComponent* AComponent, TOperation Operation) {
    TComponent::Notification(AComponent, Operation);
    if (Operation != opRemove || AComponent == nullptr)
        return;
    // The sprites keep their MoverData, but not a link to a surface that is gone.
    if (AComponent == FSpriteSurface)
        SetSpriteSurface(nullptr);
    else if (AComponent == FSpriteMover)
        FSpriteMover = nullptr;
    FCollisionEngines.erase(
        std::remove(FCollisionEngines.begin(), FCollisionEngines.end(), AComponent),
        FCollisionEngines.end());
}

} // namespace nivora
