#include "module/OutputBuffer.h"

#include <algorithm>
#include <cstdint>
#include <sys/mman.h>

namespace nivora {

namespace {

// Rectangles kept back while the image was busy, beyond which the frame goes whole.
constexpr std::size_t MaxPending = 16384;

// A frame of a 4K output is 16 MB: touched first page by page, it takes a first frame most
// of its time in faults; in huge pages, where the system has them, a few hundred fewer.
void AdviseHugePages(void* Memory, std::size_t Bytes) {
    constexpr std::uintptr_t Huge = std::uintptr_t{2} << 20;
    const auto Begin = (reinterpret_cast<std::uintptr_t>(Memory) + Huge - 1) & ~(Huge - 1);
    const auto End = (reinterpret_cast<std::uintptr_t>(Memory) + Bytes) & ~(Huge - 1);
    if (End > Begin)
        madvise(reinterpret_cast<void*>(Begin), End - Begin, MADV_HUGEPAGE);
}

} // namespace

TOutputBuffer::TOutputBuffer(IDisplayImage& Image, TSmoothTextEngine& Engine)
    : FImage(Image), FEngine(Engine), FConverter(Image.Format()) {}

void* TOutputBuffer::Build(TPixelFormat Format, int32_t Width, int32_t Height, int32_t ImageSize,
                           const TPaletteEntries*) {
    Free();
    // The saver draws 16-bit frames only; a zero size has no pixels.
    if (Format != pf16bit || Width <= 0 || Height <= 0 || ImageSize < Width * 2 * Height)
        return nullptr;
    FFrame.clear();
    FFrame.shrink_to_fit();
    FFrame.reserve(static_cast<std::size_t>(ImageSize));
    AdviseHugePages(FFrame.data(), FFrame.capacity());
    FFrame.assign(static_cast<std::size_t>(ImageSize), 0);
    FStride = ImageSize / Height;
    FCanvas = std::make_unique<TFrameCanvas>(
        TPixelTarget{FFrame.data(), FStride, Width, Height, pf16bit}, FEngine);
    return FFrame.data();
}

void TOutputBuffer::Free() {
    FCanvas.reset();
    FFrame.clear();
    FStride = 0;
}

void TOutputBuffer::Present(int32_t Width, int32_t Height) {
    PresentRects(Width, Height, {TRect{0, 0, Width, Height}});
}

void TOutputBuffer::PresentRects(int32_t Width, int32_t Height, const std::vector<TRect>& Rects) {
    FPending.insert(FPending.end(), Rects.begin(), Rects.end());
    // Kept back for long, the changes are the whole frame.
    if (FPending.size() > MaxPending) {
        FPending.clear();
        FWhole = true;
    }
    if (FFrame.empty() || FImage.Busy() || !FImage.Prepare())
        return;
    const int32_t W = FImage.Width(), H = FImage.Height();
    if (W != FImageWidth || H != FImageHeight) {
        FImageWidth = W;
        FImageHeight = H;
        FWhole = true;
    }
    uint8_t* Image = FImage.Data();
    const std::ptrdiff_t Stride = FImage.Stride();
    const int32_t Top = std::min(FCredit != nullptr ? FCredit->Height() : 0, H);
    if (FWhole && FCredit != nullptr) {
        FCredit->SetWidth(W);
        FConverter.Convert(FCredit->Pixels(), FCredit->Stride(), Image, Stride, W, Top);
    }
    const TRect Shown{0, 0, std::min(Width, W), std::min(Height, H - Top)};
    const int32_t Pixel = FConverter.Format().BytesPerPixel();
    FParts.clear();
    const std::vector<TRect> All{Shown};
    for (const TRect& R : FWhole ? All : FPending) {
        TRect Part;
        if (!IntersectRect(Part, R, Shown))
            continue;
        FConverter.Convert(FFrame.data() + Part.Top * FStride + Part.Left * 2, FStride,
                           Image + (Top + Part.Top) * Stride + Part.Left * Pixel, Stride,
                           Part.Right - Part.Left, Part.Bottom - Part.Top);
        OffsetRect(Part, 0, Top);
        FParts.push_back(Part);
    }
    const bool Put = FImage.Put(FParts, FWhole);
    if (Put) {
        FWhole = false;
        FPending.clear();
        ++FPresents;
    }
}

} // namespace nivora
