#pragma once

#include "platform/controls/Component.h"
#include "platform/controls/Control.h"

#include <cstdint>

namespace nivora {

// Fires OnTimer on the main thread every Interval milliseconds while Enabled, through the
// message loop (a system timer on Windows). Natively nothing fires it but a call to Fire.
class TTimer : public TComponent {
public:
    explicit TTimer(TComponent* AOwner);
    ~TTimer() override;

    uint32_t Interval() const { return FInterval; }
    // 0 stops the timer.
    void SetInterval(uint32_t Value);
    bool Enabled() const { return FEnabled; }
    void SetEnabled(bool Value);

    // One tick: fires OnTimer while the timer is enabled with a non-zero interval.
    void Fire();

    TNotifyEvent OnTimer;

private:
    // Per OS (ControlsHalf.h): (re)starts the system timer for the current settings, or stops it.
    void UpdateTimer();
    void StopTimer();

    uint32_t FInterval = 1000;
    bool FEnabled = true;
    uintptr_t FTimerId = 0;
};

} // namespace nivora
