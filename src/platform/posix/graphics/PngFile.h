#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace nivora {

// Writes Width x Height pixels of red, green, blue bytes, rows Stride bytes apart, as an
// 8-bit RGB PNG file. Raises Exception when the file cannot be written.
void WritePngFile(const std::string& Path, int32_t Width, int32_t Height, const uint8_t* Rgb,
                  std::ptrdiff_t Stride);

} // namespace nivora
