#include "platform/graphics/GlyphPage.h"
#include "platform/graphics/GraphicsHalf.h"

#include <algorithm>
#include <limits>

namespace nivora {

namespace {

// No font files natively: every printable character is a solid block in its cell, so that
// layout, smoothing and blending still have something to work on.
class TBlockGlyphCanvas : public IGlyphCanvas {
public:
    void SetFont(const TFont& Font) override {
        FCell = std::max<int64_t>(1, Font.Height < 0 ? -int64_t{Font.Height} : Font.Height);
        FUnderline = (Font.Style & fsUnderline) != 0;
    }

    int32_t TextWidth(const std::string& Text) override {
        int64_t Sum = 0;
        for (const char Ch : Text)
            Sum = std::min<int64_t>(Sum + CharWidth(Ch), std::numeric_limits<int32_t>::max());
        return static_cast<int32_t>(Sum);
    }

    int32_t TextHeight(const std::string&) override {
        return static_cast<int32_t>(std::min<int64_t>(FCell, std::numeric_limits<int32_t>::max()));
    }

    void SetSize(int32_t Width, int32_t Height) override { FPage.SetSize(Width, Height); }

    void TextOut(int32_t X, int32_t Y, const std::string& Text) override {
        int64_t Left = X;
        for (const char Ch : Text) {
            const int64_t W = CharWidth(Ch);
            if (Ch != ' ' && W > 0)
                FPage.Fill(Left + W / 6, Y + FCell / 5, Left + W - W / 6, Y + FCell * 4 / 5);
            if (FUnderline) {
                const int64_t Top = Y + FCell * 7 / 8;
                FPage.Fill(Left, Top, Left + W, Top + std::max<int64_t>(1, FCell / 16));
            }
            Left += W;
        }
    }

    TPixelTarget Pixels() override { return FPage.Pixels(); }

private:
    int64_t CharWidth(char Ch) const {
        if (static_cast<unsigned char>(Ch) < 32)
            return 0;
        if (Ch == ' ')
            return std::max<int64_t>(1, FCell / 3);
        return std::max<int64_t>(1, FCell * 3 / 5);
    }

    int64_t FCell = 1;
    bool FUnderline = false;
    TGlyphPage FPage;
};

} // namespace

std::unique_ptr<IGlyphCanvas> CreateGlyphCanvas() {
    return std::make_unique<TBlockGlyphCanvas>();
}

} // namespace nivora
