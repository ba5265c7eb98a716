#include "platform/controls/ControlsHalf.h"

#include <array>

namespace nivora {

namespace {

// The classic Windows scheme, indexed as the system's colours are.
constexpr std::array<TColor, 31> ClassicColors = {
    0xC8D0D4, 0xA56E3A, 0x6A240A, 0x808080, 0xC8D0D4, 0xFFFFFF, 0x000000, 0x000000,
    0x000000, 0xFFFFFF, 0xC8D0D4, 0xC8D0D4, 0x808080, 0x6A240A, 0xFFFFFF, 0xC8D0D4,
    0x808080, 0x808080, 0x000000, 0xC8D0D4, 0xFFFFFF, 0x404040, 0xC8D0D4, 0x000000,
    0xE1FFFF, 0xB5B5B5, 0x800000, 0xF0CAA6, 0xC0C0C0, 0xFF9933, 0xC8D0D4};

} // namespace

TColor ColorToRGB(TColor Color) {
    if (IsSystemColor(Color)) {
        const uint32_t Index = Color & 0xFF;
        return Index < ClassicColors.size() ? ClassicColors[Index] : clBlack;
    }
    return Color & 0xFFFFFF;
}

} // namespace nivora
