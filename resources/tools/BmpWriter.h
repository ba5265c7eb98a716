#pragma once

#include "Quantize.h"

#include <cstdint>
#include <vector>

namespace nivora::pictures {

// Windows bitmap files, rows stored bottom-up. Words and Indexes come row 0 at the top.
// 16 bits a pixel with the 5-6-5 masks (BI_BITFIELDS):
std::vector<uint8_t> WriteBmp565(int32_t Width, int32_t Height, const std::vector<uint16_t>& Words);
// 8 bits a pixel with a 256-entry colour table:
std::vector<uint8_t> WriteBmp8(const TIndexedImage& Image);

} // namespace nivora::pictures
