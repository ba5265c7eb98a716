#pragma once

#include <windows.h>

#include "platform/graphics/Graphics.h"

namespace nivora {

// A GDI font for Font; the caller deletes it. Height is taken as it stands: the font's
// PixelsPerInch already made it from the size. Quality is the LOGFONT's: NONANTIALIASED_QUALITY
// draws without the system's smoothing.
HFONT CreateGdiFont(const TFont& Font, BYTE Quality = DEFAULT_QUALITY);

} // namespace nivora
