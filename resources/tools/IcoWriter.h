#pragma once

#include <cstdint>
#include <vector>

namespace nivora::pictures {

// One square picture of an icon: Pixels are 0xAARRGGBB, row 0 at the top.
struct TIconImage {
    int32_t Size = 0;
    std::vector<uint32_t> Pixels;
};

// A Windows icon file (.ico) holding each image as a 32-bit device-independent bitmap with
// its alpha channel, and an all-clear mask for systems that ignore the alpha.
std::vector<uint8_t> WriteIco(const std::vector<TIconImage>& Images);

} // namespace nivora::pictures
