#pragma once

#include "platform/graphics/Graphics.h"
#include "platform/graphics/Stretch.h"

#include <cstdint>
#include <memory>
#include <string>

namespace nivora {

// A picture of its own to draw text on in black, for the smoothed-text engine, which renders
// each glyph large and shrinks it. The OS draws without smoothing of its own here.
class IGlyphCanvas {
public:
    virtual ~IGlyphCanvas() = default;

    // The font for measuring and drawing; its colour is ignored.
    virtual void SetFont(const TFont& Font) = 0;
    // Width of Text and height of its line, in pixels, in the current font. A font whose
    // Height is that line height, as a positive number, draws in a line of that height.
    virtual int32_t TextWidth(const std::string& Text) = 0;
    virtual int32_t TextHeight(const std::string& Text) = 0;
    // A new white picture of Width x Height (none for a size of 0).
    virtual void SetSize(int32_t Width, int32_t Height) = 0;
    // Text in black at (X, Y), clipped to the picture; the rest stays as it is.
    virtual void TextOut(int32_t X, int32_t Y, const std::string& Text) = 0;
    // The pixels: pf24bit (blue, green, red), rows top-down; valid until the next SetSize.
    virtual TPixelTarget Pixels() = 0;
};

// The platform's glyph canvas: GDI on Windows; natively, where no fonts are at hand, each
// character a solid block of its cell.
std::unique_ptr<IGlyphCanvas> CreateGlyphCanvas();

} // namespace nivora
