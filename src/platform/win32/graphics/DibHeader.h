#pragma once

#include "platform/graphics/Bitmap.h"

#include <windows.h>

namespace nivora {

// A bitmap header with room for three masks or a 256-entry colour table.
struct TDibHeader {
    BITMAPINFOHEADER Header;
    RGBQUAD Colors[256];
};

// Zeroes Info and describes Width x Height pixels of Format: bit count, compression, the
// 15- and 16-bit masks, and for pf8bit the colour table from Colors when given. Height is
// taken as it comes: negative for top-down rows. False for formats a DIB cannot show.
bool MakeDibHeader(TDibHeader& Info, TPixelFormat Format, int32_t Width, int32_t Height,
                   const TPaletteEntries* Colors);

inline BITMAPINFO* AsBitmapInfo(TDibHeader& Info) {
    return reinterpret_cast<BITMAPINFO*>(&Info);
}

} // namespace nivora
