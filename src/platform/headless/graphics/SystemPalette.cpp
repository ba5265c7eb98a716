#include "platform/graphics/GraphicsHalf.h"

namespace nivora {

// No palette-based display here.
bool SystemStaticColors(std::array<TPaletteEntry, 20>& /*Colors*/) {
    return false;
}

} // namespace nivora
