#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace nivora {

// A whole number as the platform writes one: leading blanks, an optional sign, then decimal
// digits or '$' and hexadecimal digits, nothing after; it must fit 32 bits.
std::optional<int32_t> TryStrToInt(const std::string& Text);
// The same, raising EConvertError "'Text' is not a valid integer value".
int32_t StrToInt(const std::string& Text);

} // namespace nivora
