#include "platform/controls/ComponentWatch.h"

namespace nivora {

TComponentWatch::TComponentWatch(TComponent* ATarget) : TComponent(nullptr), FTarget(ATarget) {
    FreeNotification(ATarget);
}

TComponentWatch::~TComponentWatch() {
    // Leaves quietly: the watched component has no reference to this one to clear.
    if (FTarget != nullptr)
        RemoveFreeNotification(FTarget);
}

void TComponentWatch::Notification(TComponent* AComponent, TOperation Operation) {
    TComponent::Notification(AComponent, Operation);
    if (Operation == opRemove && AComponent == FTarget)
        FTarget = nullptr;
}

} // namespace nivora
