#include "scene/EndRules.h"

#include <cstdlib>

namespace nivora {

void TEndRules::Shown(uint32_t Now) {
    FShown = true;
    FShownAt = Now;
}

bool TEndRules::FrameDrawn(uint32_t Now) {
    if (FDrawing)
        return false;
    FDrawing = true;
    FDrawingSince = Now;
    return true;
}

bool TEndRules::GracePeriodOver(uint32_t Now) const {
    // By the clock, not by a timer's tick: after a stall the tick may be handled before
    // input that came during the grace period.
    return FShown && Now - FShownAt >= FGracePeriod &&
           (!FDrawing || Now - FDrawingSince >= FGracePeriod);
}

void TEndRules::RestAt(TPoint Pointer) {
    FRest = Pointer;
}

void TEndRules::Reset(TPoint Pointer) {
    FMoves = 0;
    FRest = Pointer;
}

bool TEndRules::PointerMoved(TPoint Pointer) const {
    return std::abs(Pointer.X - FRest.X) > PointerSlack ||
           std::abs(Pointer.Y - FRest.Y) > PointerSlack;
}

bool TEndRules::SurfaceMove(TPoint Pointer, uint32_t Now) {
    if (!PointerMoved(Pointer))
        return false;
    if (GracePeriodOver(Now))
        return true;
    FRest = Pointer; // a nudge while it starts is no user back
    return false;
}

bool TEndRules::WindowMove(TPoint Pointer) {
    if (!PointerMoved(Pointer))
        return false;
    if (FMoves > IgnoredMoves)
        return true;
    ++FMoves;
    return false;
}

} // namespace nivora
