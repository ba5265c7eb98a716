#include "platform/graphics/GlyphPage.h"
#include "platform/graphics/GraphicsHalf.h"

#include <fontconfig/fontconfig.h>
#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <limits>

namespace nivora {

namespace {

// Glyphs through the system's font stack: fontconfig picks the file for the font's name
// (Arial resolves to its metric twin), FreeType draws each glyph in plain black, unsmoothed,
// as GDI does for the engine. Bytes are Latin-1 characters.
class TFreeTypeGlyphCanvas : public IGlyphCanvas {
public:
    TFreeTypeGlyphCanvas() : FConfig(FcInitLoadConfigAndFonts()) {
        if (FT_Init_FreeType(&FLibrary) != 0)
            FLibrary = nullptr;
    }

    ~TFreeTypeGlyphCanvas() override {
        if (FFace != nullptr)
            FT_Done_Face(FFace);
        if (FLibrary != nullptr)
            FT_Done_FreeType(FLibrary);
        // A configuration of our own, so that nothing of fontconfig's outlives the canvas.
        if (FConfig != nullptr)
            FcConfigDestroy(FConfig);
    }

    void SetFont(const TFont& Font) override {
        FUnderline = (Font.Style & fsUnderline) != 0;
        const std::string File = MatchFile(FConfig, Font, FIndex);
        if (File != FFile || FFace == nullptr) {
            if (FFace != nullptr)
                FT_Done_Face(FFace);
            FFace = nullptr;
            FFile = File;
            if (FLibrary == nullptr || File.empty() ||
                FT_New_Face(FLibrary, File.c_str(), FIndex, &FFace) != 0)
                FFace = nullptr;
        }
        if (FFace == nullptr)
            return;
        // Negative heights give the em, positive ones the whole line, as on Windows.
        int64_t Em = Font.Height < 0 ? -int64_t{Font.Height} : Font.Height;
        if (Font.Height > 0) {
            const int64_t Line = FFace->ascender - FFace->descender;
            if (Line > 0)
                Em = Em * FFace->units_per_EM / Line;
        }
        FT_Set_Pixel_Sizes(FFace, 0, static_cast<FT_UInt>(std::clamp<int64_t>(Em, 1, 1 << 14)));
    }

    int32_t TextWidth(const std::string& Text) override {
        int64_t Sum = 0;
        for (const char Ch : Text)
            Sum = std::min<int64_t>(Sum + Advance(Ch), std::numeric_limits<int32_t>::max());
        return static_cast<int32_t>(Sum);
    }

    int32_t TextHeight(const std::string&) override {
        if (FFace == nullptr)
            return 0;
        return static_cast<int32_t>(
            (FFace->size->metrics.ascender - FFace->size->metrics.descender + 32) >> 6);
    }

    void SetSize(int32_t Width, int32_t Height) override { FPage.SetSize(Width, Height); }

    void TextOut(int32_t X, int32_t Y, const std::string& Text) override {
        if (FFace == nullptr)
            return;
        const int64_t Baseline = Y + ((FFace->size->metrics.ascender + 32) >> 6);
        int64_t Pen = X;
        for (const char Ch : Text) {
            const int64_t W = Advance(Ch);
            if (FT_Load_Char(FFace, static_cast<unsigned char>(Ch),
                             FT_LOAD_RENDER | FT_LOAD_TARGET_MONO) == 0)
                DrawMono(FFace->glyph->bitmap, Pen + FFace->glyph->bitmap_left,
                         Baseline - FFace->glyph->bitmap_top);
            if (FUnderline) {
                const FT_Fixed Scale = FFace->size->metrics.y_scale;
                const int64_t Offset = -FT_MulFix(FFace->underline_position, Scale) >> 6;
                const int64_t Thick =
                    std::max<int64_t>(1, (FT_MulFix(FFace->underline_thickness, Scale) + 32) >> 6);
                FPage.Fill(Pen, Baseline + Offset, Pen + W, Baseline + Offset + Thick);
            }
            Pen += W;
        }
    }

    TPixelTarget Pixels() override { return FPage.Pixels(); }

private:
    static std::string MatchFile(FcConfig* Config, const TFont& Font, int& Index) {
        std::string File;
        Index = 0;
        if (Config == nullptr)
            return File;
        FcPattern* Pattern = FcPatternCreate();
        if (Pattern == nullptr)
            return File;
        FcPatternAddString(Pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(Font.Name.c_str()));
        FcPatternAddInteger(Pattern, FC_WEIGHT,
                            (Font.Style & fsBold) != 0 ? FC_WEIGHT_BOLD : FC_WEIGHT_REGULAR);
        FcPatternAddInteger(Pattern, FC_SLANT,
                            (Font.Style & fsItalic) != 0 ? FC_SLANT_ITALIC : FC_SLANT_ROMAN);
        FcConfigSubstitute(Config, Pattern, FcMatchPattern);
        FcDefaultSubstitute(Pattern);
        FcResult Result = FcResultNoMatch;
        if (FcPattern* Match = FcFontMatch(Config, Pattern, &Result)) {
            FcChar8* Path = nullptr;
            if (FcPatternGetString(Match, FC_FILE, 0, &Path) == FcResultMatch && Path != nullptr)
                File = reinterpret_cast<const char*>(Path);
            FcPatternGetInteger(Match, FC_INDEX, 0, &Index);
            FcPatternDestroy(Match);
        }
        FcPatternDestroy(Pattern);
        return File;
    }

    int64_t Advance(char Ch) {
        if (FFace == nullptr || static_cast<unsigned char>(Ch) < 32)
            return 0;
        if (FT_Load_Char(FFace, static_cast<unsigned char>(Ch), FT_LOAD_TARGET_MONO) != 0)
            return 0;
        return (FFace->glyph->advance.x + 32) >> 6;
    }

    // Set bits blacken their pixel; the page cuts what lies off it.
    void DrawMono(const FT_Bitmap& Bitmap, int64_t Left, int64_t Top) {
        for (unsigned Row = 0; Row < Bitmap.rows; ++Row) {
            const unsigned char* Bits =
                Bitmap.buffer + static_cast<std::ptrdiff_t>(Row) * Bitmap.pitch;
            for (unsigned Col = 0; Col < Bitmap.width; ++Col)
                if ((Bits[Col >> 3] & (0x80 >> (Col & 7))) != 0)
                    FPage.Fill(Left + Col, Top + Row, Left + Col + 1, Top + Row + 1);
        }
    }

    FcConfig* FConfig = nullptr;
    FT_Library FLibrary = nullptr;
    FT_Face FFace = nullptr;
    std::string FFile;
    int FIndex = 0;
    bool FUnderline = false;
    TGlyphPage FPage;
};

} // namespace

std::unique_ptr<IGlyphCanvas> CreateGlyphCanvas() {
    return std::make_unique<TFreeTypeGlyphCanvas>();
}

} // namespace nivora
