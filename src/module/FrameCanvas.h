#pragma once

#include "platform/graphics/MemoryBuffer.h"
#include "text/SmoothTextEngine.h"

namespace nivora {

// A canvas over a 16-bit picture in memory that really paints: rectangles in the brush's
// colour and text through the smoothed-text engine, as the saver's window canvas does.
class TFrameCanvas : public TMemoryCanvas {
public:
    TFrameCanvas(const TPixelTarget& Pixels, TSmoothTextEngine& Engine)
        : TMemoryCanvas(Pixels), FPixels(Pixels), FEngine(Engine) {}

    void FillRect(const TRect& R) override;
    void TextOut(int32_t X, int32_t Y, const std::string& Text) override;

private:
    TPixelTarget FPixels;
    TSmoothTextEngine& FEngine;
};

} // namespace nivora
