#include "platform/graphics/GraphicsHalf.h"

#include <windows.h>

namespace nivora {

namespace {

// False unless all Count entries were read; a display without a palette gives none.
bool ReadEntries(HDC DC, UINT First, TPaletteEntry* Target, UINT Count) {
    PALETTEENTRY Read[10] = {};
    if (GetSystemPaletteEntries(DC, First, Count, Read) != Count)
        return false;
    for (UINT I = 0; I < Count; ++I)
        Target[I] = TPaletteEntry{Read[I].peRed, Read[I].peGreen, Read[I].peBlue, 0};
    return true;
}

} // namespace

bool SystemStaticColors(std::array<TPaletteEntry, 20>& Colors) {
    HDC Screen = GetDC(nullptr);
    if (Screen == nullptr)
        return false;
    // Read into a copy so that a partial read leaves Colors untouched.
    std::array<TPaletteEntry, 20> Read = Colors;
    const bool Ok = GetSystemPaletteUse(Screen) == SYSPAL_STATIC &&
                    ReadEntries(Screen, 0, Read.data(), 10) &&
                    ReadEntries(Screen, 246, Read.data() + 10, 10);
    ReleaseDC(nullptr, Screen);
    if (Ok)
        Colors = Read;
    return Ok;
}

} // namespace nivora
