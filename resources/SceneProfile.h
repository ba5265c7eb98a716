#pragma once

#include <cstdint>
#include <span>

namespace nivora {

// Where settling snow stops on the built-in scene: for each of its 1024 columns, the row (of
// its 709) under the last that snow may take. The picture tool writes it beside the scene.
std::span<const int16_t> BuiltInSceneProfile();

} // namespace nivora
