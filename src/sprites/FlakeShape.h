#pragma once

#include <array>
#include <cstdint>

namespace nivora {

// A flake is its centre pixel and up to five more, one bit each of its shape, in this order:
// right, above, below, left, two to the right. Both snow storms draw them alike.

// Shape bits that a flake of each size (0..3) can show.
constexpr uint8_t ShapeBitsOfSize[4] = {0x00, 0x01, 0x07, 0x1F};

// The box of the pixels each shape shows, from its centre: left, top, and right and bottom
// past its last pixel. Half of all flakes lie on one row.
struct TShapeBox {
    int8_t Left, Top, Right, Bottom;
};
constexpr std::array<TShapeBox, 32> ShapeBoxes = [] {
    std::array<TShapeBox, 32> Boxes{};
    for (unsigned Shape = 0; Shape < 32; ++Shape)
        Boxes[Shape] = TShapeBox{static_cast<int8_t>(Shape & 0x08 ? -1 : 0),
                                 static_cast<int8_t>(Shape & 0x02 ? -1 : 0),
                                 static_cast<int8_t>(Shape & 0x10   ? 3
                                                     : Shape & 0x01 ? 2
                                                                    : 1),
                                 static_cast<int8_t>(Shape & 0x04 ? 2 : 1)};
    return Boxes;
}();

} // namespace nivora
