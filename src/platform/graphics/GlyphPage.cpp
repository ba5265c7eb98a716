#include "platform/graphics/GlyphPage.h"

#include <algorithm>
#include <cstring>

namespace nivora {

void TGlyphPage::SetSize(int32_t Width, int32_t Height) {
    FWidth = std::max(0, Width);
    FHeight = std::max(0, Height);
    // Rows of whole 32-bit words, as the system's 24-bit pictures have them.
    FStride = (std::ptrdiff_t{FWidth} * 3 + 3) & ~std::ptrdiff_t{3};
    FPixels.assign(static_cast<std::size_t>(FStride) * static_cast<std::size_t>(FHeight), 0xFF);
}

void TGlyphPage::Fill(int64_t Left, int64_t Top, int64_t Right, int64_t Bottom) {
    Left = std::max<int64_t>(Left, 0);
    Top = std::max<int64_t>(Top, 0);
    Right = std::min<int64_t>(Right, FWidth);
    Bottom = std::min<int64_t>(Bottom, FHeight);
    if (Left >= Right)
        return;
    for (int64_t Row = Top; Row < Bottom; ++Row)
        std::memset(FPixels.data() + Row * FStride + Left * 3, 0,
                    static_cast<std::size_t>(Right - Left) * 3);
}

TPixelTarget TGlyphPage::Pixels() {
    return TPixelTarget{FPixels.empty() ? nullptr : FPixels.data(), FStride, FWidth, FHeight,
                        pf24bit};
}

} // namespace nivora
