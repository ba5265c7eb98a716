#pragma once

#include <cstdint>
#include <optional>

namespace nivora {

// How many device pixels one of the saver's logical pixels takes on a screen, so that a
// flake, its speed and the density of the snow look on a dense monitor as on a 96-DPI one.
struct TDisplayScale {
    static constexpr int32_t BaseDpi = 96;
    // A screen this wide or tall or more is a dense one when its DPI is not known.
    static constexpr int32_t LargeSide = 2560;
    static constexpr int32_t MaxScale = 8;

    // DPI / 96, rounded half up, at least 1: 96 and 120 give 1, 144 and 192 give 2, 288 3.
    static int32_t ForDpi(int32_t Dpi);
    // A screen of Width x Height: 2 when a side is larger than LargeSide, or the DPI's
    // scale where the display knows one, whichever is larger.
    static int32_t ForScreen(int32_t Width, int32_t Height, std::optional<int32_t> Dpi);
};

} // namespace nivora
