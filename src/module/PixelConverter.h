#pragma once

#include "module/VisualFormat.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace nivora {

// Turns 16-bit r5g6b5 frames (little-endian words, as the surface draws them) into a
// visual's pixels. The usual 32-bit layouts, one byte a channel, are computed; any other
// goes through one table of every 16-bit colour, made once per format: a pixel is then one
// load and one store.
class TPixelConverter {
public:
    // Format must be Supported().
    explicit TPixelConverter(const TVisualFormat& Format);

    const TVisualFormat& Format() const { return FFormat; }
    // Width x Height pixels, rows Source/DestStride bytes apart.
    void Convert(const uint8_t* Source, std::ptrdiff_t SourceStride, uint8_t* Dest,
                 std::ptrdiff_t DestStride, int32_t Width, int32_t Height) const;

private:
    bool ByteChannels() const;

    TVisualFormat FFormat;
    // Red, green and blue's place in the pixel's memory word, when each is a whole byte.
    int32_t FShifts[3];
    // Otherwise each colour's pixel as the bytes it takes in memory, in the word's low bytes.
    std::vector<uint32_t> FTable;
};

} // namespace nivora
