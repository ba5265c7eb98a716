#include "text/GlyphSet.h"

#include "text/CheckedMath.h"

namespace nivora {

TSmoothZeichensatz::TSmoothZeichensatz(const TFont& AFont) {
    CopyFont(FFont, AFont);
}

void TSmoothZeichensatz::SetGlyph(uint8_t Ch, std::unique_ptr<uint8_t[]> Data, int32_t Width,
                                  int32_t Height) {
    TGlyph& Glyph = FGlyphs[Ch];
    const int64_t Old = Glyph.Rendered() ? int64_t{Glyph.Width} * Glyph.Height : 0;
    FGlyphBytes = CheckedAdd(CheckedSub(FGlyphBytes, Old), int64_t{Width} * Height);
    Glyph.Data = std::move(Data);
    Glyph.Width = Width;
    Glyph.Height = Height;
}

bool FontsEqual(const TFont& A, const TFont& B) {
    return A.Height == B.Height && A.Size() == B.Size() && A.Name == B.Name && A.Pitch == B.Pitch &&
           A.PixelsPerInch == B.PixelsPerInch && A.Style == B.Style;
}

void CopyFont(TFont& Dest, const TFont& Source) {
    Dest.Name = Source.Name;
    // Height rather than Size, and after PixelsPerInch: a size stands for a height only
    // after rounding, and -14 pixels would come back as -15 through 11 points, making a
    // copy that never equals its font.
    Dest.PixelsPerInch = Source.PixelsPerInch;
    Dest.Height = Source.Height;
    Dest.Color = Source.Color;
    Dest.Pitch = Source.Pitch;
    Dest.Style = Source.Style;
}

} // namespace nivora
