#pragma once

#include "platform/core/Rect.h"

#include <cstdint>

namespace nivora {

// Whether an input ends the saver. A window appearing under a resting pointer and a shaking
// desk report moves, and a start may stall: so nothing ends it until it has been up for the
// grace period (and, once frames are drawn, has drawn for that long), and only a pointer
// beyond the slack from where it rested has moved. Times are milliseconds of one clock.
class TEndRules {
public:
    static constexpr uint32_t SaverGrace = 2000;
    static constexpr int32_t PointerSlack = 4;
    // The moves a window reports for itself before one ends the saver.
    static constexpr int32_t IgnoredMoves = 16;

    explicit TEndRules(uint32_t GracePeriod = SaverGrace) : FGracePeriod(GracePeriod) {}

    // The window is up and its loop is about to serve input.
    void Shown(uint32_t Now);
    bool WasShown() const { return FShown; }
    // A frame is on its way to the screen; true for the first.
    bool FrameDrawn(uint32_t Now);
    bool GracePeriodOver(uint32_t Now) const;

    // The pointer rests here now: at activation, after a refused password, after a move the
    // system made.
    void RestAt(TPoint Pointer);
    void Reset(TPoint Pointer);
    bool PointerMoved(TPoint Pointer) const;

    // A key or a button: ends it once the grace period is over.
    bool Press(uint32_t Now) const { return GracePeriodOver(Now); }
    // A move over the snow: ends it once the grace period is over; inside it, the pointer's
    // new place is where it rests.
    bool SurfaceMove(TPoint Pointer, uint32_t Now);
    // A move the window reports for itself: the first few are ignored.
    bool WindowMove(TPoint Pointer);
    int32_t Moves() const { return FMoves; }

private:
    uint32_t FGracePeriod;
    bool FShown = false;
    uint32_t FShownAt = 0;
    bool FDrawing = false;
    uint32_t FDrawingSince = 0;
    TPoint FRest;
    int32_t FMoves = 0;
};

} // namespace nivora
