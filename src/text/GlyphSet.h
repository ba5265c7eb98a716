#pragma once

#include "platform/core/Object.h"
#include "platform/graphics/Graphics.h"

#include <array>
#include <cstdint>
#include <memory>

namespace nivora {

// One character's smoothed picture: Width x Height grey levels, rows top-down, 255 paper and
// 0 full ink. Width and Height are both -1 until the glyph is rendered.
struct TGlyph {
    std::unique_ptr<uint8_t[]> Data;
    int32_t Height = -1;
    int32_t Width = -1;

    bool Rendered() const { return !(Width == -1 && Height == -1); }
};

// The glyphs of one font, rendered as they are first needed.
class TSmoothZeichensatz : public TObject {
public:
    // Takes a copy of AFont's attributes (CopyFont).
    explicit TSmoothZeichensatz(const TFont& AFont);

    const TFont& Font() const { return FFont; }
    const TGlyph& Glyphs(uint8_t Ch) const { return FGlyphs[Ch]; }
    // Stores a rendered glyph: Width x Height grey levels.
    void SetGlyph(uint8_t Ch, std::unique_ptr<uint8_t[]> Data, int32_t Width, int32_t Height);
    // Width x Height summed over the rendered glyphs.
    int64_t GlyphBytes() const { return FGlyphBytes; }

private:
    TFont FFont;
    std::array<TGlyph, 256> FGlyphs;
    int64_t FGlyphBytes = 0;
};

// Two fonts make the same glyphs when Height, Size, Name (case counts), Pitch, PixelsPerInch
// and Style agree; the colour plays no part.
bool FontsEqual(const TFont& A, const TFont& B);
// Copies the attributes of Source into Dest so that the two are FontsEqual, and the colour.
void CopyFont(TFont& Dest, const TFont& Source);

} // namespace nivora
