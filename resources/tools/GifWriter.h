#pragma once

#include "Quantize.h"

#include <cstdint>
#include <vector>

namespace nivora::pictures {

// A GIF89a file: one image with a 256-entry global colour table, LZW-coded with 8-bit roots.
std::vector<uint8_t> WriteGif(const TIndexedImage& Image);

} // namespace nivora::pictures
