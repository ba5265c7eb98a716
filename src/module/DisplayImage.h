#pragma once

#include "module/VisualFormat.h"
#include "platform/core/Rect.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace nivora {

// One output's picture in the display's memory: filled by the portable part, put by the
// display part. Main thread only.
class IDisplayImage {
public:
    virtual ~IDisplayImage() = default;

    virtual TVisualFormat Format() const = 0;
    // The output's size now, in device pixels.
    virtual int32_t Width() const = 0;
    virtual int32_t Height() const = 0;
    // The display still reads the last put (or wants no picture yet): nothing may be
    // written now.
    virtual bool Busy() const = 0;
    // Memory of the output's size to write the next picture into; false when none could
    // be had. What was put before is in it, so only what changed needs writing.
    virtual bool Prepare() = 0;
    virtual uint8_t* Data() = 0;
    virtual std::ptrdiff_t Stride() const = 0;
    // Puts Parts (half-open rectangles of the output), or all of it when Whole; false while
    // busy.
    virtual bool Put(const std::vector<TRect>& Parts, bool Whole) = 0;
};

} // namespace nivora
