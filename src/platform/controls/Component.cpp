#include "platform/controls/Component.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <exception>

namespace nivora {

namespace {

bool Contains(const std::vector<TComponent*>& List, TComponent* C) {
    return std::find(List.begin(), List.end(), C) != List.end();
}

void Erase(std::vector<TComponent*>& List, TComponent* C) {
    List.erase(std::remove(List.begin(), List.end(), C), List.end());
}

} // namespace

TComponent::TComponent(TComponent* AOwner) {
    if (AOwner != nullptr)
        AOwner->InsertComponent(this);
}

TComponent::~TComponent() {
    if (!FBeforeDestructionRan) {
        // Its own destructors have run: notices now would reach handlers through a half-gone
        // object. Only a constructor that throws, or an exception unwinding a scope, may
        // leave that to this point.
        const bool Heard = FOwner != nullptr || !FFreeNotifies.empty() || !FComponents.empty();
        if (Heard && std::uncaught_exceptions() == 0) {
            std::fputs("A component in automatic or static storage that others hear of must be "
                       "declared TScoped\n",
                       stderr);
            std::abort();
        }
        Destroying();
        DestroyComponents();
    }
    if (FOwner != nullptr)
        FOwner->RemoveComponent(this);
}

void TComponent::operator delete(TComponent* Component, std::destroying_delete_t) {
    if (Component == nullptr)
        return;
    Component->RunBeforeDestruction();
    // The start of the whole object, which need not be where its component part lies.
    void* Memory = dynamic_cast<void*>(Component);
    Component->~TComponent();
    ::operator delete(Memory);
}

void TComponent::RunBeforeDestruction() {
    if (FBeforeDestructionRan)
        return;
    BeforeDestruction();
    // Also when an override left out its base's part: the object is still whole here.
    Destroying();
    DestroyComponents();
    FBeforeDestructionRan = true;
}

void TComponent::BeforeDestruction() {
    Destroying();
    DestroyComponents();
}

void TComponent::SetDesigning(bool Value) {
    if (Value)
        FComponentState |= csDesigning;
    else
        FComponentState &= ~static_cast<uint32_t>(csDesigning);
}

void TComponent::FreeNotification(TComponent* AComponent) {
    if (AComponent == nullptr || AComponent == this)
        return;
    if (!Contains(FFreeNotifies, AComponent))
        FFreeNotifies.push_back(AComponent);
    if (!Contains(AComponent->FFreeNotifies, this))
        AComponent->FFreeNotifies.push_back(this);
}

void TComponent::RemoveFreeNotification(TComponent* AComponent) {
    if (AComponent == nullptr)
        return;
    Erase(FFreeNotifies, AComponent);
    Erase(AComponent->FFreeNotifies, this);
}

void TComponent::Loaded() {
    FComponentState &= ~static_cast<uint32_t>(csLoading);
}

void TComponent::Destroying() {
    if (FRemovalSent)
        return;
    FRemovalSent = true;
    FComponentState |= csDestroying;
    // Whoever may hold a reference: the linked components, and the owner, which passes the
    // notice on to everything it owns.
    while (!FFreeNotifies.empty()) {
        TComponent* Other = FFreeNotifies.back();
        FFreeNotifies.pop_back();
        Erase(Other->FFreeNotifies, this);
        Other->Notification(this, opRemove);
    }
    if (FOwner != nullptr)
        FOwner->Notification(this, opRemove);
}

void TComponent::Notification(TComponent* AComponent, TOperation Operation) {
    if (Operation == opRemove && AComponent != nullptr)
        RemoveFreeNotification(AComponent);
    // A copy: a handler may free components.
    const std::vector<TComponent*> Owned = FComponents;
    for (auto It = Owned.rbegin(); It != Owned.rend(); ++It)
        if (*It != AComponent && Contains(FComponents, *It))
            (*It)->Notification(AComponent, Operation);
}

void TComponent::InsertComponent(TComponent* AComponent) {
    FComponents.push_back(AComponent);
    AComponent->FOwner = this;
}

void TComponent::RemoveComponent(TComponent* AComponent) {
    Erase(FComponents, AComponent);
    AComponent->FOwner = nullptr;
}

void TComponent::DestroyComponents() {
    while (!FComponents.empty()) {
        TComponent* Last = FComponents.back();
        Last->Destroying();
        FComponents.pop_back();
        Last->FOwner = nullptr;
        delete Last;
    }
}

} // namespace nivora
