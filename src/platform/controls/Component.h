#pragma once

#include "platform/core/Object.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace nivora {

enum TOperation : uint8_t { opInsert, opRemove };

enum TComponentStateFlag : uint32_t { csLoading = 1, csDesigning = 2, csDestroying = 4 };

// Design-time object: an owner frees what it owns, and components that refer to one another
// hear of each other's removal through Notification, so no reference is left dangling.
//
// A component's removal notice must go out while it is still whole, so a class whose
// destructor does more than free members calls Destroying() first; the owner does so for
// everything it frees. Likewise a class that owns components and listens to notices frees
// them itself (DestroyComponents) while its own part still exists.
class TComponent : public TObject {
public:
    explicit TComponent(TComponent* AOwner);
    ~TComponent() override;

    TComponent* Owner() const { return FOwner; }
    const std::string& Name() const { return FName; }
    void SetName(const std::string& Value) { FName = Value; }

    int32_t ComponentCount() const { return static_cast<int32_t>(FComponents.size()); }
    TComponent* Components(int32_t Index) const { return FComponents.at(Index); }

    uint32_t ComponentState() const { return FComponentState; }
    bool IsLoading() const { return (FComponentState & csLoading) != 0; }
    bool IsDesigning() const { return (FComponentState & csDesigning) != 0; }
    bool IsDestroying() const { return (FComponentState & csDestroying) != 0; }
    // A form's set-up routine marks its components as loading, sets their values, then calls
    // Loaded on each.
    void SetLoading() { FComponentState |= csLoading; }
    void SetDesigning(bool Value);

    // AComponent hears (Notification with opRemove) when this one goes, and the other way
    // round.
    void FreeNotification(TComponent* AComponent);
    void RemoveFreeNotification(TComponent* AComponent);

    virtual void Loaded();

    // Sends the removal notices; runs once. Called by the owner before it frees a component,
    // and first thing by destructors that still need their object whole.
    void Destroying();

protected:
    virtual void Notification(TComponent* AComponent, TOperation Operation);
    // Frees the owned components, last created first.
    void DestroyComponents();

private:
    void InsertComponent(TComponent* AComponent);
    void RemoveComponent(TComponent* AComponent);

    TComponent* FOwner = nullptr;
    std::string FName;
    std::vector<TComponent*> FComponents;   // owned, in creation order
    std::vector<TComponent*> FFreeNotifies; // not owned
    uint32_t FComponentState = 0;
    bool FRemovalSent = false;
};

} // namespace nivora
