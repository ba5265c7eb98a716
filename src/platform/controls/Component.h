#pragma once

#include "platform/core/Object.h"

#include <cstdint>
#include <memory>
#include <new>
#include <string>
#include <vector>

namespace nivora {

enum TOperation : uint8_t { opInsert, opRemove };

enum TComponentStateFlag : uint32_t { csLoading = 1, csDesigning = 2, csDestroying = 4 };

// Design-time object: an owner frees what it owns, and components that refer to one another
// hear of each other's removal through Notification, so no reference is left dangling.
//
// Removal notices must go out, and owned components go, while the dying component is still
// whole: a handler may use it, and what it owns may use its owner. So none of that waits for
// the destructors. Every delete of a component (by its owner, a smart pointer or by hand)
// runs BeforeDestruction first, and so does TScoped for a component in automatic or static
// storage. A component that dies any other way while someone would still hear of it stops
// the program, unless an exception is unwinding it.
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

    // Sends the removal notices; runs once. Called by the owner before it frees a component
    // and by BeforeDestruction.
    void Destroying();

    // BeforeDestruction, then the destructors, then the memory goes.
    static void operator delete(TComponent* Component, std::destroying_delete_t);

protected:
    // Runs before any destructor, while the whole object is still there: sends the removal
    // notices and frees the owned components. A class that must act at that point too
    // overrides it and calls its base's last.
    virtual void BeforeDestruction();

    virtual void Notification(TComponent* AComponent, TOperation Operation);
    // Frees the owned components, last created first.
    void DestroyComponents();

private:
    void RunBeforeDestruction();
    void InsertComponent(TComponent* AComponent);
    void RemoveComponent(TComponent* AComponent);

    TComponent* FOwner = nullptr;
    std::string FName;
    std::vector<TComponent*> FComponents;   // owned, in creation order
    std::vector<TComponent*> FFreeNotifies; // not owned
    uint32_t FComponentState = 0;
    bool FRemovalSent = false;
    bool FBeforeDestructionRan = false;

    template <class T> friend class TScoped;
};

// A component in automatic or static storage: a routine's local, a test's fixture, the
// program's one application. Its destructor runs BeforeDestruction while the whole object is
// still there, as delete does for one on the heap.
template <class T> class TScoped final : public T {
public:
    using T::T;
    ~TScoped() override { this->RunBeforeDestruction(); }
};

// A component as a form's stored description makes it: named, owned, and loading until the
// description calls Loaded.
template <class T> T* MakeComponent(TComponent* Owner, const char* Name) {
    auto* Made = new T(Owner);
    Made->SetName(Name);
    Made->SetLoading();
    return Made;
}

} // namespace nivora
