#pragma once

#include "platform/controls/Component.h"

namespace nivora {

// Lives on the stack of a routine that fires events: Gone turns true once the watched
// component is being freed, so the routine can stop before it touches that component again.
class TComponentWatch final : public TComponent {
public:
    explicit TComponentWatch(TComponent* ATarget);
    ~TComponentWatch() override;
    TComponentWatch(const TComponentWatch&) = delete;
    TComponentWatch& operator=(const TComponentWatch&) = delete;

    bool Gone() const { return FTarget == nullptr; }

protected:
    void Notification(TComponent* AComponent, TOperation Operation) override;

private:
    TComponent* FTarget;
};

} // namespace nivora
