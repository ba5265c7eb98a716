#pragma once

#include "module/ModuleDisplay.h"
#include "platform/system/ScreenPresence.h"

namespace nivora {

// Whether an output is seen, and its refresh rate, as its display says.
class TOutputPresence : public IScreenPresence {
public:
    TOutputPresence(const IModuleDisplay& Display, uint32_t Output)
        : FDisplay(Display), FOutput(Output) {}
    bool Seen() override { return FDisplay.Seen(FOutput); }
    int32_t RefreshRate() override { return FDisplay.RefreshRate(FOutput); }

private:
    const IModuleDisplay& FDisplay;
    uint32_t FOutput;
};

} // namespace nivora
