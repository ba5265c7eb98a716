#include "platform/graphics/MemoryBuffer.h"

#include "platform/graphics/ImageSize.h"

#include <algorithm>
#include <cstring>

namespace nivora {

void TMemoryCanvas::ReadPixels(int32_t X, int32_t Y, const TPixelTarget& Dest) {
    if (FPixels.TopRow == nullptr || Dest.TopRow == nullptr || Dest.Format != pf24bit)
        return;
    const int64_t Left = int64_t{X} + Origin().X;
    const int64_t Top = int64_t{Y} + Origin().Y;
    const int64_t FromX = std::max<int64_t>(Left, 0);
    const int64_t FromY = std::max<int64_t>(Top, 0);
    const int64_t ToX = std::min<int64_t>(Left + Dest.Width, FPixels.Width);
    const int64_t ToY = std::min<int64_t>(Top + Dest.Height, FPixels.Height);
    if (FromX >= ToX || FromY >= ToY)
        return;
    const auto W = static_cast<int32_t>(ToX - FromX);
    const auto H = static_cast<int32_t>(ToY - FromY);
    const int32_t Size = BytesPerPixel(FPixels.Format);
    TBitmap Area;
    Area.SetPixelFormat(FPixels.Format);
    Area.SetSize(W, H);
    for (int32_t Row = 0; Row < H; ++Row)
        std::memcpy(Area.ScanLine(Row),
                    FPixels.TopRow + (FromY + Row) * FPixels.Stride + FromX * Size,
                    static_cast<std::size_t>(W) * Size);
    Area.SetPixelFormat(pf24bit);
    for (int32_t Row = 0; Row < H; ++Row)
        std::memcpy(Dest.TopRow + (FromY - Top + Row) * Dest.Stride + (FromX - Left) * 3,
                    Area.ScanLine(Row), static_cast<std::size_t>(W) * 3);
}

void* TMemoryBuffer::Build(TPixelFormat Format, int32_t Width, int32_t Height, int32_t ImageSize,
                           const TPaletteEntries* Colors) {
    Free();
    ++FBuildCount;
    FColors.reset();
    if (Colors != nullptr)
        FColors = *Colors;
    if (FFailBuilds || Width <= 0 || Height <= 0)
        return nullptr;
    // Rows of a DIB: no buffer when they do not fit, or ImageSize cannot hold them.
    const int64_t Stride = PixelRowBytes(Width, BytesPerPixel(Format) * 8);
    const std::optional<int32_t> Bytes = PixelMemoryBytes(Stride, Height);
    if (!Bytes || ImageSize < *Bytes)
        return nullptr;
    FStorage.assign((static_cast<std::size_t>(ImageSize) + 3) / 4, 0);
    FCanvas = std::make_unique<TMemoryCanvas>(
        TPixelTarget{reinterpret_cast<uint8_t*>(FStorage.data()), Stride, Width, Height, Format});
    return FStorage.data();
}

void TMemoryBuffer::Free() {
    FCanvas.reset();
    FStorage.clear();
    FStorage.shrink_to_fit();
}

void TMemoryBuffer::Present(int32_t Width, int32_t Height) {
    ++FPresentCount;
    FPresentedRects.assign(1, TRect{0, 0, Width, Height});
}

void TMemoryBuffer::PresentRects(int32_t, int32_t, const std::vector<TRect>& Rects) {
    ++FPresentCount;
    FPresentedRects = Rects;
}

} // namespace nivora
