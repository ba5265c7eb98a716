#pragma once

#include <cstdint>
#include <span>

namespace nivora {

// The scene file the picture tool paints, linked into the native program as it is.
std::span<const uint8_t> BuiltInSceneBmp();

} // namespace nivora
