#pragma once

#include "platform/graphics/Bitmap.h"

#include <array>

namespace nivora {

// The display's twenty static colours (system entries 0-9, then 246-255), when the display
// has a static system palette. False leaves Colors untouched and the caller uses its own.
bool SystemStaticColors(std::array<TPaletteEntry, 20>& Colors);

} // namespace nivora
