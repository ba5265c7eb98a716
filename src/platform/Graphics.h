#pragma once

#include <cstdint>
#include <string>

namespace nivora {

// 0x00BBGGRR, as the OS stores colours.
using TColor = uint32_t;
constexpr TColor clBlack = 0x000000;
constexpr TColor clWhite = 0xFFFFFF;
constexpr TColor clGray = 0x808080;
constexpr TColor clSilver = 0xC0C0C0;

enum TBrushStyle : uint8_t { bsSolid, bsClear };

struct TBrush {
    TColor Color = clWhite;
    TBrushStyle Style = bsSolid;
};

struct TPen {
    TColor Color = clBlack;
};

struct TFont {
    std::string Name = "MS Sans Serif";
    int32_t Size = 8;
    TColor Color = clBlack;
    bool Bold = false;
    friend bool operator==(const TFont&, const TFont&) = default;
};

} // namespace nivora
