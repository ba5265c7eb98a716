#pragma once

#include "platform/core/Rect.h"
#include "platform/system/Desktop.h"

#include <cstdint>
#include <vector>

namespace nivora {

// Where the saver puts things on a window over the whole desktop: the scene once on every
// monitor, the credit line at the top of the primary one, and as much snow as the primary
// would have for each monitor's area. All rectangles are in the window's coordinates (the
// desktop's top-left corner is 0, 0) unless said otherwise.
// One storm of the saver's: the window's rectangle it covers, device pixels a logical pixel
// takes there, and its flakes.
struct TStormArea {
    TRect Bounds;
    int32_t Scale = 1;
    int32_t Count = 0;
    friend bool operator==(const TStormArea&, const TStormArea&) = default;
};

class TMonitorLayout {
public:
    // Desktop: the window's bounds on the virtual desktop. Monitors outside it are dropped,
    // the others clipped to it; with none left, or none named primary, the desktop itself
    // (or the first monitor) takes the primary's place. CreditHeight is at 96 DPI; the line is
    // as many times taller as the primary's scale.
    TMonitorLayout(const TRect& Desktop, const std::vector<TMonitor>& Monitors,
                   int32_t CreditHeight);

    const TRect& Desktop() const { return FDesktop; }
    int32_t Width() const { return FDesktop.Right - FDesktop.Left; }
    int32_t Height() const { return FDesktop.Bottom - FDesktop.Top; }
    const std::vector<TRect>& Monitors() const { return FMonitors; }
    const TRect& Primary() const { return FMonitors[FPrimary]; }
    // Each monitor's scale (from its DPI), in the order of Monitors.
    const std::vector<int32_t>& Scales() const { return FScales; }
    int32_t PrimaryScale() const { return FScales[FPrimary]; }
    int32_t CreditHeight() const { return FCreditHeight; }

    // The top of the primary monitor, as wide as it.
    TRect CreditLine() const;
    // True when the credit line runs across the whole window's top: it then takes that edge
    // and the surface lies below it, as on a single monitor; otherwise the surface covers
    // the window and the credit line lies over it.
    bool CreditLineSpansWindow() const;
    TRect Surface() const;
    // Where the picture is stretched, in the coordinates of a surface placed at Surface: every
    // monitor's rectangle, the primary's below the credit line, each within the surface. A
    // mirror of the primary adds nothing; the primary comes last, so where monitors overlap
    // it shows its whole scene.
    std::vector<TRect> SceneAreas(const TRect& Surface) const;
    // Stored flakes are for the primary's area: the same density over every pixel that some
    // monitor shows (overlaps counted once), rounded, within 0..Max.
    int32_t SnowCount(int32_t Stored, int32_t Max) const;
    // The storms for a stored count. With one scale on every monitor, one storm over the whole
    // window with SnowCount's flakes, as it always was; otherwise one for each monitor (a
    // mirror of the primary adds none), over its own rectangle, with the stored count's
    // density over its logical area (its pixels over its scale squared).
    std::vector<TStormArea> Storms(int32_t Stored, int32_t Max) const;

private:
    TRect FDesktop;
    int32_t FCreditHeight;
    std::vector<TRect> FMonitors;
    std::vector<int32_t> FScales;
    std::size_t FPrimary = 0;
};

// The area of the union of Rects.
double CoveredArea(const std::vector<TRect>& Rects);

} // namespace nivora
