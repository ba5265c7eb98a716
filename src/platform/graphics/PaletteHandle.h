#pragma once

#include "platform/graphics/Bitmap.h"

#include <cstdint>

namespace nivora {

struct TPaletteObject {
    // nullptr when there is none: on failure, or where the OS has no palette objects.
    void* Handle = nullptr;
    bool Failed = false;
    // The system's last-error code when Failed.
    uint32_t ErrorCode = 0;
};

// An OS palette object of the 256 entries (flags included), owned by the caller.
TPaletteObject CreatePaletteObject(const TPaletteEntries& Entries);
// Accepts nullptr.
void DeletePaletteObject(void* Handle);

} // namespace nivora
