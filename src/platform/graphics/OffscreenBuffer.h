#pragma once

#include "platform/graphics/Bitmap.h"
#include "platform/graphics/Canvas.h"

#include <cstddef>
#include <cstdint>
#include <limits>
#include <memory>
#include <vector>

namespace nivora {

class TControl;

// The pixel memory a surface draws its frames into, with a canvas over it, and the one
// transfer of each finished frame to the control's window. A DIB section on Windows.
class IOffscreenBuffer {
public:
    virtual ~IOffscreenBuffer() = default;

    // Rows top-down, Width x Height pixels of pf8bit, pf15bit or pf16bit, ImageSize bytes.
    // Colors is the colour table of a pf8bit buffer (flags ignored), nullptr otherwise.
    // Returns the pixels, or nullptr when the buffer cannot be made (no memory, a zero
    // size); the old buffer is gone either way.
    virtual void* Build(TPixelFormat Format, int32_t Width, int32_t Height, int32_t ImageSize,
                        const TPaletteEntries* Colors) = 0;
    virtual void Free() = 0;
    // Bound to the buffer; exists while one is built.
    virtual TCanvas* Canvas() = 0;
    // Copies Width x Height pixels from the buffer's top-left corner to the window's.
    virtual void Present(int32_t Width, int32_t Height) = 0;
    // Copies only Rects (disjoint, half-open, within Width x Height), all that changed since
    // the last present, to the same places in the window. A buffer that cannot presents all.
    virtual void PresentRects(int32_t Width, int32_t Height, const std::vector<TRect>& /*Rects*/) {
        Present(Width, Height);
    }
    // The most rectangles one PresentRects takes for less than a whole frame costs.
    virtual std::size_t MostPresentRects() const { return std::numeric_limits<std::size_t>::max(); }
    // Selects and realises an OS palette on the buffer and the window; a null handle (no
    // OS palette here) changes nothing.
    virtual void SelectPalette(void* /*PaletteHandle*/) {}
};

// The platform's buffer for Control.
std::unique_ptr<IOffscreenBuffer> CreateOffscreenBuffer(TControl& Control);

} // namespace nivora
