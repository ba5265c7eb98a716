#pragma once

#include "module/CreditLine.h"
#include "module/DisplayImage.h"
#include "module/FrameCanvas.h"
#include "module/PixelConverter.h"
#include "platform/graphics/OffscreenBuffer.h"

#include <memory>
#include <vector>

namespace nivora {

// The surface's 16-bit frames, converted into an output's image below the credit line and
// put on the display. A frame that finds the image busy is not shown; what it changed goes
// with the next one.
class TOutputBuffer : public IOffscreenBuffer {
public:
    TOutputBuffer(IDisplayImage& Image, TSmoothTextEngine& Engine);

    void* Build(TPixelFormat Format, int32_t Width, int32_t Height, int32_t ImageSize,
                const TPaletteEntries* Colors) override;
    void Free() override;
    TCanvas* Canvas() override { return FCanvas.get(); }
    void Present(int32_t Width, int32_t Height) override;
    // Converts and puts only Rects; what a busy image kept back goes with the next frame.
    void PresentRects(int32_t Width, int32_t Height, const std::vector<TRect>& Rects) override;

    // The line drawn above the frames; not owned.
    void SetCredit(TCreditLine* Value) { FCredit = Value; }
    // The whole output goes out again with the next frame (exposed, resized, new caption).
    void Invalidate() { FWhole = true; }
    int32_t Presents() const { return FPresents; }

private:
    IDisplayImage& FImage;
    TSmoothTextEngine& FEngine;
    TPixelConverter FConverter;
    TCreditLine* FCredit = nullptr;
    std::vector<uint8_t> FFrame;
    std::ptrdiff_t FStride = 0;
    std::unique_ptr<TFrameCanvas> FCanvas;
    int32_t FImageWidth = -1, FImageHeight = -1;
    bool FWhole = true;
    int32_t FPresents = 0;
    // Changed since the last put, and the parts of the output they make.
    std::vector<TRect> FPending;
    std::vector<TRect> FParts;
};

} // namespace nivora
