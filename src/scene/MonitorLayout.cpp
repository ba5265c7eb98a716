#include "scene/MonitorLayout.h"

#include "scene/DisplayScale.h"

#include <algorithm>
#include <cmath>

namespace nivora {

namespace {

double Area(const TRect& R) {
    return static_cast<double>(R.Right - R.Left) * static_cast<double>(R.Bottom - R.Top);
}

} // namespace

TMonitorLayout::TMonitorLayout(const TRect& Desktop, const std::vector<TMonitor>& Monitors,
                               int32_t CreditHeight)
    : FDesktop(Desktop), FCreditHeight(std::max(CreditHeight, 0)) {
    const TRect Window{0, 0, Width(), Height()};
    bool PrimaryFound = false;
    for (const TMonitor& Monitor : Monitors) {
        TRect Bounds = Monitor.Bounds;
        OffsetRect(Bounds, -Desktop.Left, -Desktop.Top);
        TRect Shown;
        if (!IntersectRect(Shown, Bounds, Window))
            continue;
        if (Monitor.Primary && !PrimaryFound) {
            FPrimary = FMonitors.size();
            PrimaryFound = true;
        }
        FMonitors.push_back(Shown);
        FScales.push_back(TDisplayScale::ForDpi(Monitor.Dpi));
    }
    if (FMonitors.empty()) {
        FMonitors.push_back(Window);
        FScales.push_back(1);
    }
    FCreditHeight *= PrimaryScale();
}

TRect TMonitorLayout::CreditLine() const {
    const TRect& P = Primary();
    return TRect{P.Left, P.Top, P.Right, std::min(P.Top + FCreditHeight, P.Bottom)};
}

bool TMonitorLayout::CreditLineSpansWindow() const {
    const TRect Credit = CreditLine();
    return Credit.Left == 0 && Credit.Top == 0 && Credit.Right == Width();
}

TRect TMonitorLayout::Surface() const {
    if (CreditLineSpansWindow())
        return TRect{0, CreditLine().Bottom, Width(), Height()};
    return TRect{0, 0, Width(), Height()};
}

std::vector<TRect> TMonitorLayout::SceneAreas(const TRect& Surface) const {
    std::vector<TRect> Areas;
    const TRect& P = Primary();
    for (std::size_t I = 0; I < FMonitors.size(); ++I)
        if (I != FPrimary && !(FMonitors[I] == P))
            Areas.push_back(FMonitors[I]);
    Areas.push_back(TRect{P.Left, CreditLine().Bottom, P.Right, P.Bottom});
    std::vector<TRect> OnSurface;
    for (const TRect& Area : Areas) {
        // The surface may be a little narrower than the window: the scene shrinks with it.
        TRect Shown;
        if (!IntersectRect(Shown, Area, Surface))
            continue;
        OffsetRect(Shown, -Surface.Left, -Surface.Top);
        OnSurface.push_back(Shown);
    }
    return OnSurface;
}

int32_t TMonitorLayout::SnowCount(int32_t Stored, int32_t Max) const {
    const double Primary = Area(this->Primary());
    if (FMonitors.size() == 1 || Primary <= 0)
        return std::clamp(Stored, 0, Max);
    const double Scaled = std::round(Stored * (CoveredArea(FMonitors) / Primary));
    return static_cast<int32_t>(std::clamp(Scaled, 0.0, static_cast<double>(Max)));
}

std::vector<TStormArea> TMonitorLayout::Storms(int32_t Stored, int32_t Max) const {
    if (std::all_of(FScales.begin(), FScales.end(), [&](int32_t S) { return S == FScales[0]; }))
        return {TStormArea{TRect{0, 0, Width(), Height()}, FScales[0], SnowCount(Stored, Max)}};
    const auto Logical = [&](std::size_t I) {
        return Area(FMonitors[I]) / FScales[I] / FScales[I];
    };
    const double Primary = Logical(FPrimary);
    std::vector<TStormArea> Found;
    for (std::size_t I = 0; I < FMonitors.size(); ++I) {
        if (I != FPrimary && FMonitors[I] == this->Primary())
            continue;
        const double Count = Primary > 0 ? std::round(Stored * Logical(I) / Primary) : 0.0;
        Found.push_back(TStormArea{FMonitors[I], FScales[I],
                                   static_cast<int32_t>(std::clamp(Count, 0.0, double(Max)))});
    }
    return Found;
}

double CoveredArea(const std::vector<TRect>& Rects) {
    // Cut the plane at every edge; each cell lies wholly inside a rectangle or outside all.
    std::vector<int32_t> Xs, Ys;
    for (const TRect& R : Rects) {
        Xs.insert(Xs.end(), {R.Left, R.Right});
        Ys.insert(Ys.end(), {R.Top, R.Bottom});
    }
    for (auto* Edges : {&Xs, &Ys}) {
        std::sort(Edges->begin(), Edges->end());
        Edges->erase(std::unique(Edges->begin(), Edges->end()), Edges->end());
    }
    double Covered = 0;
    for (std::size_t X = 0; X + 1 < Xs.size(); ++X)
        for (std::size_t Y = 0; Y + 1 < Ys.size(); ++Y) {
            const TPoint Inside{Xs[X], Ys[Y]};
            if (std::any_of(Rects.begin(), Rects.end(),
                            [&](const TRect& R) { return PtInRect(R, Inside); }))
                Covered += Area(TRect{Xs[X], Ys[Y], Xs[X + 1], Ys[Y + 1]});
        }
    return Covered;
}

} // namespace nivora
