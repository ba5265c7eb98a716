#pragma once

#include <windows.h>

#include "platform/Graphics.h"

namespace nivora {

// A GDI font for Font; the caller deletes it. Height is taken as it stands: the font's
// PixelsPerInch already made it from the size.
HFONT CreateGdiFont(const TFont& Font);

} // namespace nivora
