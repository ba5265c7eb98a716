#pragma once

#include <cstdint>
#include <string>

namespace nivora {

// A × B / C in 64 bits, rounded to the nearest, halves away from zero; -1 when C is 0.
constexpr int32_t MulDiv(int32_t A, int32_t B, int32_t C) {
    if (C == 0)
        return -1;
    const int64_t Product = static_cast<int64_t>(A) * B;
    const int64_t Half = (C < 0 ? -static_cast<int64_t>(C) : C) / 2;
    const bool Negative = (Product < 0) != (C < 0);
    const int64_t Magnitude =
        ((Product < 0 ? -Product : Product) + Half) / (C < 0 ? -static_cast<int64_t>(C) : C);
    const int64_t Result = Negative ? -Magnitude : Magnitude;
    if (Result > INT32_MAX || Result < INT32_MIN)
        return -1;
    return static_cast<int32_t>(Result);
}

// 0x00BBGGRR, as the OS stores colours.
using TColor = uint32_t;
constexpr TColor clBlack = 0x000000;
constexpr TColor clWhite = 0xFFFFFF;
constexpr TColor clGray = 0x808080;
constexpr TColor clSilver = 0xC0C0C0;
constexpr TColor clLime = 0x00FF00;
// System colours: the system's colour index in the low byte (see SystemColors.h).
constexpr TColor clBtnFace = 0x8000000F;
constexpr TColor clBtnText = 0x80000012;
constexpr TColor clWindow = 0x80000005;
constexpr TColor clWindowText = 0x80000008;
constexpr TColor clGrayText = 0x80000011;
constexpr TColor clHighlight = 0x8000000D;
constexpr TColor clHighlightText = 0x8000000E;

enum TBrushStyle : uint8_t { bsSolid, bsClear };

struct TBrush {
    TColor Color = clWhite;
    TBrushStyle Style = bsSolid;
};

struct TPen {
    TColor Color = clBlack;
};

enum TFontPitch : uint8_t { fpDefault, fpVariable, fpFixed };

using TFontStyles = uint8_t;
constexpr TFontStyles fsBold = 1;
constexpr TFontStyles fsItalic = 2;
constexpr TFontStyles fsUnderline = 4;
constexpr TFontStyles fsStrikeOut = 8;

// A font as a control or canvas asks for it. Height is in pixels: negative for the height
// of the characters, positive for the height of the whole cell. Size is in points and is
// kept as Height at PixelsPerInch, so setting one changes the other.
struct TFont {
    std::string Name = "MS Sans Serif";
    int32_t Height = -11;
    TColor Color = clBlack;
    TFontPitch Pitch = fpDefault;
    int32_t PixelsPerInch = 96;
    TFontStyles Style = 0;

    int32_t Size() const { return -MulDiv(Height, 72, PixelsPerInch); }
    void SetSize(int32_t Value) { Height = -MulDiv(Value, PixelsPerInch, 72); }
    bool Bold() const { return (Style & fsBold) != 0; }

    friend bool operator==(const TFont&, const TFont&) = default;
};

} // namespace nivora
