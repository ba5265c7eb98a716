#include "platform/MemoryBuffer.h"

namespace nivora {

void* TMemoryBuffer::Build(TPixelFormat Format, int32_t Width, int32_t Height, int32_t ImageSize,
                           const TPaletteEntries* Colors) {
    Free();
    ++FBuildCount;
    FColors.reset();
    if (Colors != nullptr)
        FColors = *Colors;
    if (FFailBuilds || Width <= 0 || Height <= 0 || ImageSize <= 0)
        return nullptr;
    FStorage.assign((static_cast<std::size_t>(ImageSize) + 3) / 4, 0);
    const std::ptrdiff_t Stride = ImageSize / Height;
    FCanvas = std::make_unique<TMemoryCanvas>(
        TPixelTarget{reinterpret_cast<uint8_t*>(FStorage.data()), Stride, Width, Height, Format});
    return FStorage.data();
}

void TMemoryBuffer::Free() {
    FCanvas.reset();
    FStorage.clear();
    FStorage.shrink_to_fit();
}

void TMemoryBuffer::Present(int32_t, int32_t) {
    ++FPresentCount;
}

} // namespace nivora
