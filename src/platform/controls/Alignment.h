#pragma once

#include <cstdint>

namespace nivora {

// How a line of text sits on its reference point: starting there, ending there, or centred.
enum TAlignment : uint8_t { taLeftJustify, taRightJustify, taCenter };

} // namespace nivora
