#include "platform/win32/graphics/ClipRegion.h"

#include <algorithm>
#include <cstring>

namespace nivora {

TClipRegion::TClipRegion(HDC DC, const std::vector<TRect>& Rects) : FDC(DC) {
    if (Rects.empty())
        return;
    FBounds = Rects.front();
    // The region's data: a header, then the rectangles.
    std::vector<uint8_t> Data(sizeof(RGNDATAHEADER) + Rects.size() * sizeof(RECT));
    auto* Out = reinterpret_cast<RECT*>(Data.data() + sizeof(RGNDATAHEADER));
    for (std::size_t I = 0; I < Rects.size(); ++I) {
        const TRect& R = Rects[I];
        Out[I] = RECT{R.Left, R.Top, R.Right, R.Bottom};
        FBounds = TRect{std::min(FBounds.Left, R.Left), std::min(FBounds.Top, R.Top),
                        std::max(FBounds.Right, R.Right), std::max(FBounds.Bottom, R.Bottom)};
    }
    RGNDATAHEADER Header{};
    Header.dwSize = sizeof Header;
    Header.iType = RDH_RECTANGLES;
    Header.nCount = static_cast<DWORD>(Rects.size());
    Header.rcBound = RECT{FBounds.Left, FBounds.Top, FBounds.Right, FBounds.Bottom};
    std::memcpy(Data.data(), &Header, sizeof Header);
    FRegion = ExtCreateRegion(nullptr, static_cast<DWORD>(Data.size()),
                              reinterpret_cast<const RGNDATA*>(Data.data()));
    // Without a region the copy of the bounds still shows every change, and more.
    if (FRegion != nullptr)
        SelectClipRgn(FDC, FRegion);
}

TClipRegion::~TClipRegion() {
    if (FRegion == nullptr)
        return;
    SelectClipRgn(FDC, nullptr);
    DeleteObject(FRegion);
}

} // namespace nivora
