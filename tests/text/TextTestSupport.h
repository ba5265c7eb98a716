#pragma once

#include "platform/graphics/GlyphCanvas.h"
#include "platform/graphics/MemoryBuffer.h"
#include "text/SmoothTextEngine.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace nivora::texttest {

// Glyphs of known shape, so that tests need no installed font. A font's cell is |Height|
// pixels high (tests use 72 pixels per inch, where Size is -Height). A character's box is
// Width(Ch, Cell) wide (control characters 0); its ink fills the box's top 7/10, an underline the
// rows from 8/10 to 9/10 of the cell. At factor 16 a 10-pixel cell gives glyphs with ink in rows
// 0-6 and an underline in row 8.
class TFakeGlyphCanvas : public IGlyphCanvas {
public:
    struct TDraw {
        int32_t X, Y;
        std::string Text;
        TFont Font;
    };

    std::function<int64_t(char Ch, int64_t Cell)> Width = [](char Ch, int64_t Cell) -> int64_t {
        if (static_cast<unsigned char>(Ch) < 32)
            return 0;
        switch (Ch) {
        case ' ':
            return Cell * 4 / 10;
        case 'i':
        case '&':
            return Cell * 3 / 10;
        default:
            return Cell * 6 / 10;
        }
    };
    std::vector<TFont> Fonts; // every SetFont
    std::vector<std::pair<int32_t, int32_t>> Sizes;
    std::vector<TDraw> Draws;

    void SetFont(const TFont& Font) override {
        FFont = Font;
        Fonts.push_back(Font);
    }
    int32_t TextWidth(const std::string& Text) override {
        int64_t Sum = 0;
        for (const char Ch : Text)
            Sum += Width(Ch, Cell());
        return static_cast<int32_t>(std::min<int64_t>(Sum, INT32_MAX));
    }
    int32_t TextHeight(const std::string&) override {
        return static_cast<int32_t>(std::min<int64_t>(Cell(), INT32_MAX));
    }
    void SetSize(int32_t W, int32_t H) override {
        Sizes.emplace_back(W, H);
        FW = W;
        FH = H;
        FStride = (static_cast<std::ptrdiff_t>(W) * 3 + 3) & ~std::ptrdiff_t{3};
        FPixels.assign(static_cast<std::size_t>(FStride) * H, 0xFF);
    }
    void TextOut(int32_t X, int32_t Y, const std::string& Text) override {
        Draws.push_back({X, Y, Text, FFont});
        int64_t Left = X;
        const int64_t C = Cell();
        for (const char Ch : Text) {
            const int64_t W = Width(Ch, C);
            if (Ch != ' ')
                Ink(Left, Y, Left + W, Y + C * 7 / 10);
            if ((FFont.Style & fsUnderline) != 0)
                Ink(Left, Y + C * 8 / 10, Left + W, Y + C * 9 / 10);
            Left += W;
        }
    }
    TPixelTarget Pixels() override {
        return TPixelTarget{FPixels.empty() ? nullptr : FPixels.data(), FStride, FW, FH, pf24bit};
    }

private:
    int64_t Cell() const { return FFont.Height < 0 ? -int64_t{FFont.Height} : FFont.Height; }
    void Ink(int64_t L, int64_t T, int64_t R, int64_t B) {
        L = std::max<int64_t>(L, 0);
        R = std::min<int64_t>(R, FW);
        for (int64_t Y = std::max<int64_t>(T, 0); Y < std::min<int64_t>(B, FH); ++Y)
            if (L < R)
                std::memset(FPixels.data() + Y * FStride + L * 3, 0,
                            static_cast<std::size_t>(R - L) * 3);
    }

    TFont FFont;
    int32_t FW = 0;
    int32_t FH = 0;
    std::ptrdiff_t FStride = 0;
    std::vector<uint8_t> FPixels;
};

// An engine over a fake glyph canvas that the test can still look at.
struct TFakeEngine {
    TFakeGlyphCanvas* Glyphs = new TFakeGlyphCanvas;
    TSmoothTextEngine Engine{std::unique_ptr<IGlyphCanvas>(Glyphs)};
};

// A font of Cell pixels at 72 pixels per inch: its Size is Cell too.
inline TFont CellFont(int32_t Cell, const std::string& Name = "Test") {
    TFont Font;
    Font.Name = Name;
    Font.PixelsPerInch = 72;
    Font.Height = -Cell;
    return Font;
}

// A 24-bit picture with a memory canvas over it; remembers where pixels were written.
class TPicture {
public:
    struct TWrite {
        int32_t X, Y, Width, Height;
    };

    TPicture(int32_t W, int32_t H, TColor Fill = clWhite)
        : FW(W), FH(H), FStride((static_cast<std::ptrdiff_t>(W) * 3 + 3) & ~std::ptrdiff_t{3}),
          FPixels(static_cast<std::size_t>(FStride) * H),
          FCanvas(std::make_unique<TRecordingCanvas>(
              TPixelTarget{FPixels.data(), FStride, W, H, pf24bit}, FWrites)) {
        for (int32_t Y = 0; Y < H; ++Y)
            for (int32_t X = 0; X < W; ++X)
                SetPixel(X, Y, Fill);
    }

    TMemoryCanvas& Canvas() { return *FCanvas; }
    int32_t Width() const { return FW; }
    int32_t Height() const { return FH; }
    const std::vector<TWrite>& Writes() const { return FWrites; }

    TColor Pixel(int32_t X, int32_t Y) const {
        const uint8_t* P = FPixels.data() + Y * FStride + X * 3;
        return TColor{P[2]} | TColor{P[1]} << 8 | TColor{P[0]} << 16;
    }
    void SetPixel(int32_t X, int32_t Y, TColor C) {
        uint8_t* P = FPixels.data() + Y * FStride + X * 3;
        P[0] = static_cast<uint8_t>(C >> 16);
        P[1] = static_cast<uint8_t>(C >> 8);
        P[2] = static_cast<uint8_t>(C);
    }
    // Every pixel of the half-open box [L, R) x [T, B) has colour C.
    bool BoxIs(int32_t L, int32_t T, int32_t R, int32_t B, TColor C) const {
        for (int32_t Y = T; Y < B; ++Y)
            for (int32_t X = L; X < R; ++X)
                if (Pixel(X, Y) != C)
                    return false;
        return true;
    }

private:
    class TRecordingCanvas : public TMemoryCanvas {
    public:
        TRecordingCanvas(const TPixelTarget& Pixels, std::vector<TWrite>& Writes)
            : TMemoryCanvas(Pixels), FWrites(Writes) {}
        void WritePixels(int32_t X, int32_t Y, const TPixelTarget& Source) override {
            FWrites.push_back({X + Origin().X, Y + Origin().Y, Source.Width, Source.Height});
            TMemoryCanvas::WritePixels(X, Y, Source);
        }

    private:
        std::vector<TWrite>& FWrites;
    };

    int32_t FW, FH;
    std::ptrdiff_t FStride;
    std::vector<uint8_t> FPixels;
    std::vector<TWrite> FWrites;
    std::unique_ptr<TRecordingCanvas> FCanvas;
};

} // namespace nivora::texttest
