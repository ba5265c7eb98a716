#pragma once

#include <cstdint>
#include <string>

namespace nivora {

class TSmoothLabel;

// The saver's line at the top of the screen.
inline constexpr char CreditLine[] = "Nivora Screensaver 2.0  -  snow by Nivora Software";

// How every front end shows the credit line: grey Arial centred on black, one line tall.
struct TCreditLineStyle {
    static constexpr int32_t Height = 14;

    // Everything but the label's place and caption, for a screen of that scale: the font is
    // Scale times larger, so the text stays smooth.
    static void Apply(TSmoothLabel& Label, int32_t Scale = 1);
};

} // namespace nivora
