#include "platform/graphics/GraphicsHalf.h"

#include "platform/win32/core/WideText.h"
#include "platform/win32/graphics/GdiFont.h"
#include "platform/win32/graphics/MemoryDib.h"

#include <cstring>

// The glyph canvas's own TextOut must keep its name.
#undef TextOut

namespace nivora {

namespace {

class TGdiGlyphCanvas : public IGlyphCanvas {
public:
    TGdiGlyphCanvas() : FPicture(std::make_unique<TMemoryDib>(0, 0)) {}
    ~TGdiGlyphCanvas() override {
        FPicture.reset();
        if (FFont != nullptr)
            DeleteObject(FFont);
    }

    void SetFont(const TFont& Font) override {
        // Without the system's own smoothing: the engine smooths by shrinking.
        HFONT Made = CreateGdiFont(Font, NONANTIALIASED_QUALITY);
        SelectObject(FPicture->DC(), Made);
        if (FFont != nullptr)
            DeleteObject(FFont);
        FFont = Made;
    }

    int32_t TextWidth(const std::string& Text) override { return Extent(Text).cx; }
    int32_t TextHeight(const std::string& Text) override { return Extent(Text).cy; }

    void SetSize(int32_t Width, int32_t Height) override {
        auto Picture = std::make_unique<TMemoryDib>(Width, Height);
        if (FFont != nullptr)
            SelectObject(Picture->DC(), FFont);
        if (uint8_t* Bits = Picture->Bits())
            std::memset(Bits, 0xFF, static_cast<std::size_t>(Picture->Stride()) * Height);
        SetBkMode(Picture->DC(), TRANSPARENT);
        SetTextColor(Picture->DC(), RGB(0, 0, 0));
        // The old context goes with our font no longer selected in it.
        FPicture = std::move(Picture);
    }

    void TextOut(int32_t X, int32_t Y, const std::string& Text) override {
        if (FPicture->Bits() == nullptr)
            return;
        const std::wstring Wide = Widen(Text);
        ::TextOutW(FPicture->DC(), X, Y, Wide.data(), static_cast<int>(Wide.size()));
    }

    TPixelTarget Pixels() override {
        return TPixelTarget{FPicture->Bits(), FPicture->Stride(), FPicture->Width(),
                            FPicture->Height(), pf24bit};
    }

private:
    SIZE Extent(const std::string& Text) const {
        SIZE Size{};
        const std::wstring Wide = Widen(Text);
        GetTextExtentPoint32W(FPicture->DC(), Wide.data(), static_cast<int>(Wide.size()), &Size);
        return Size;
    }

    std::unique_ptr<TMemoryDib> FPicture;
    HFONT FFont = nullptr;
};

} // namespace

std::unique_ptr<IGlyphCanvas> CreateGlyphCanvas() {
    return std::make_unique<TGdiGlyphCanvas>();
}

} // namespace nivora
