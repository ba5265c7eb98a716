#pragma once

#include "platform/graphics/Bitmap.h"

namespace nivora {

// The display settings' preview: Picture unscaled from the top-left corner of a window of
// our own laid over Host's client area (Host clips it), black around it. Waits for Host to become
// visible, then redraws a few dozen times a second at most, and returns within a tenth of a second
// of our window being destroyed or Host being hidden or destroyed. Returns at once when Host
// is no window at all. Natively there are no windows: it returns at once.
void RunPreview(void* Host, const TBitmap& Picture);

} // namespace nivora
