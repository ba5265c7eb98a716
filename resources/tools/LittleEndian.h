#pragma once

#include <cstdint>
#include <vector>

namespace nivora::pictures {

// Appends the low 16 or all 32 bits of V, least significant byte first, as the picture file
// formats store their numbers.
inline void Put16(std::vector<uint8_t>& Out, uint32_t V) {
    Out.push_back(static_cast<uint8_t>(V));
    Out.push_back(static_cast<uint8_t>(V >> 8));
}

inline void Put32(std::vector<uint8_t>& Out, uint32_t V) {
    Put16(Out, V & 0xFFFF);
    Put16(Out, V >> 16);
}

} // namespace nivora::pictures
