#include "platform/graphics/GraphicsHalf.h"

namespace nivora {

// No palette-based display here: there is never an object, and that is no failure.
TPaletteObject CreatePaletteObject(const TPaletteEntries& /*Entries*/) {
    return {};
}

void DeletePaletteObject(void* /*Handle*/) {}

} // namespace nivora
