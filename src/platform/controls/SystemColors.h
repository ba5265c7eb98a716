#pragma once

#include "platform/graphics/Graphics.h"

namespace nivora {

// True for a colour that names one of the system's colours (high byte 0x80, the index of
// the system colour in the low byte) rather than giving red, green and blue.
constexpr bool IsSystemColor(TColor Color) {
    return (Color & 0xFF000000) == 0x80000000;
}

// Color as 0x00BBGGRR: a system colour is looked up as the system shows it now, any other
// colour keeps its low three bytes.
TColor ColorToRGB(TColor Color);

} // namespace nivora
