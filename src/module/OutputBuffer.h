#pragma once

#include "module/CreditLine.h"
#include "module/FrameCanvas.h"
#include "module/PixelConverter.h"
#include "platform/graphics/OffscreenBuffer.h"
#include "platform/x11/controls/X11Window.h"

#include <memory>
#include <vector>

namespace nivora {

// The surface's 16-bit frames, converted into the window's image below the credit line and
// put on the display. A frame that finds the last put still being read is not shown; the
// next one will be.
class TWindowBuffer : public IOffscreenBuffer {
public:
    TWindowBuffer(TX11Window& Window, TSmoothTextEngine& Engine);

    void* Build(TPixelFormat Format, int32_t Width, int32_t Height, int32_t ImageSize,
                const TPaletteEntries* Colors) override;
    void Free() override;
    TCanvas* Canvas() override { return FCanvas.get(); }
    void Present(int32_t Width, int32_t Height) override;
    // Converts and puts only Rects; what a busy image kept back goes with the next frame.
    void PresentRects(int32_t Width, int32_t Height, const std::vector<TRect>& Rects) override;

    // The line drawn above the frames; not owned.
    void SetCredit(TCreditLine* Value) { FCredit = Value; }
    // The whole window goes out again with the next frame (exposed, resized, new caption).
    void Invalidate() { FWhole = true; }
    int32_t Presents() const { return FPresents; }

private:
    TX11Window& FWindow;
    TSmoothTextEngine& FEngine;
    TPixelConverter FConverter;
    TCreditLine* FCredit = nullptr;
    std::vector<uint8_t> FFrame;
    std::ptrdiff_t FStride = 0;
    std::unique_ptr<TFrameCanvas> FCanvas;
    int32_t FImageWidth = -1, FImageHeight = -1;
    bool FWhole = true;
    int32_t FPresents = 0;
    // Changed since the last put, and the parts of the window they make.
    std::vector<TRect> FPending;
    std::vector<TRect> FParts;
};

} // namespace nivora
