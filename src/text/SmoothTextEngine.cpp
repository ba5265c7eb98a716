#include "text/SmoothTextEngine.h"

#include "platform/controls/SystemColors.h"
#include "platform/core/Exceptions.h"
#include "text/CheckedMath.h"

#include <algorithm>
#include <cstring>

namespace nivora {

namespace {

constexpr int32_t FirstBufferWidth = 100;
constexpr int32_t FirstBufferHeight = 24;

int32_t FactorForHeight(int32_t XHeight) {
    if (XHeight <= 50)
        return 16;
    if (XHeight <= 100)
        return 8;
    return 4;
}

// The font F times larger, asked for by the cell that fills the F-fold picture of a glyph
// CellHeight high: a size in points, or a character height, rounds otherwise when large
// than when small, and a cell taller than the picture loses its descenders at the bottom.
void ScaleFont(TFont& Font, int32_t CellHeight, int32_t F) {
    Font.Height = CheckedMul(CellHeight, F);
}

} // namespace

TSmoothTextEngine::TSmoothTextEngine() : TSmoothTextEngine(CreateGlyphCanvas()) {}

TSmoothTextEngine::TSmoothTextEngine(std::unique_ptr<IGlyphCanvas> AGlyphCanvas)
    : FGlyphCanvas(std::move(AGlyphCanvas)) {}

TSmoothTextEngine::~TSmoothTextEngine() = default;

TSmoothZeichensatz* TSmoothTextEngine::GlyphSets(int32_t Slot) const {
    if (Slot < 1 || Slot > SlotCount)
        return nullptr;
    return FGlyphSets[static_cast<std::size_t>(Slot - 1)].get();
}

bool TSmoothTextEngine::IsFontCached(const TFont& Font) const {
    return FontSlot(Font) != 0;
}

int32_t TSmoothTextEngine::FontSlot(const TFont& Font) const {
    for (int32_t Slot = 1; Slot <= SlotCount && SlotUsed(Slot); ++Slot)
        if (FontsEqual(GlyphSets(Slot)->Font(), Font))
            return Slot;
    return 0;
}

int64_t TSmoothTextEngine::CachedGlyphBytes() const {
    int64_t Total = 0;
    for (const auto& Set : FGlyphSets)
        if (Set != nullptr)
            Total = CheckedAdd(Total, Set->GlyphBytes());
    return Total;
}

int32_t TSmoothTextEngine::AddFontSet(const TFont& Font) {
    // Made first, so that a failure leaves the cache as it was.
    auto Set = std::make_unique<TSmoothZeichensatz>(Font);
    int32_t FirstFree = 0;
    for (int32_t Slot = 1; Slot <= SlotCount && FirstFree == 0; ++Slot)
        if (!SlotUsed(Slot))
            FirstFree = Slot;
    const bool AnyUsed = SlotUsed(1);
    int32_t Slot = FirstFree;
    if ((AnyUsed && CachedGlyphBytes() > GlyphMemoryLimit) || FirstFree == 0)
        Slot = EvictFontSet();
    FGlyphSets[static_cast<std::size_t>(Slot - 1)] = std::move(Set);
    return Slot;
}

int32_t TSmoothTextEngine::EvictFontSet() {
    for (int32_t Step = 0; Step < SlotCount; ++Step) {
        FEvictPos = FEvictPos >= SlotCount ? 1 : FEvictPos + 1;
        if (SlotUsed(FEvictPos)) {
            FGlyphSets[static_cast<std::size_t>(FEvictPos - 1)].reset();
            return FEvictPos;
        }
    }
    return 0;
}

TSmoothZeichensatz& TSmoothTextEngine::GlyphSetFor(const TFont& Font) {
    if (!IsFontCached(Font))
        AddFontSet(Font);
    TSmoothZeichensatz* Set = GlyphSets(FontSlot(Font));
    if (Set == nullptr)
        throw Exception("Glyph set not found");
    return *Set;
}

const TGlyph& TSmoothTextEngine::GlyphFor(TSmoothZeichensatz& Set, uint8_t Ch) {
    if (!Set.Glyphs(Ch).Rendered())
        RenderGlyph(Set, Ch);
    return Set.Glyphs(Ch);
}

void TSmoothTextEngine::RenderGlyph(TSmoothZeichensatz& Set, uint8_t Ch) {
    TFont Font = Set.Font();
    FGlyphCanvas->SetFont(Font);
    const int32_t H = std::max(0, FGlyphCanvas->TextHeight("X"));
    const int32_t F = FactorForHeight(H);
    Font.Color = clBlack;
    ScaleFont(Font, H, F);
    FGlyphCanvas->SetFont(Font);

    const std::string Text(1, static_cast<char>(Ch));
    const int64_t W = std::max(0, FGlyphCanvas->TextWidth(Text));
    // Trunc(W / F + 0.9), exactly: a fraction of at least 0.1 counts as a whole pixel.
    const auto G = static_cast<int32_t>((10 * W + 9 * F) / (10 * F));
    const int32_t BigWidth = CheckedMul(G, F);
    const int32_t BigHeight = CheckedMul(H, F);
    const int32_t Bytes = CheckedMul(G, H);
    TFastBMP Small(G, H);
    TFastBMP Large(BigWidth, BigHeight);

    FGlyphCanvas->SetSize(BigWidth, BigHeight);
    // A space at the right edge carries the underline on to the end of the cell.
    if ((Font.Style & fsUnderline) != 0)
        FGlyphCanvas->TextOut(BigWidth - FGlyphCanvas->TextWidth(" ") / 2, 0, " ");
    FGlyphCanvas->TextOut(0, 0, Text);

    const TPixelTarget Drawn = FGlyphCanvas->Pixels();
    const int32_t CopyWidth = std::min(Drawn.Width, BigWidth);
    for (int32_t Row = 0; Row < std::min(Drawn.Height, BigHeight); ++Row)
        if (Drawn.TopRow != nullptr && CopyWidth > 0)
            std::memcpy(Large.Rows(Row), Drawn.TopRow + Row * Drawn.Stride,
                        static_cast<std::size_t>(CopyWidth) * 3);
    Large.ShrinkTo(Small, G, H, F);

    auto Data = std::make_unique<uint8_t[]>(static_cast<std::size_t>(Bytes));
    for (int32_t Y = 0; Y < H; ++Y) {
        const uint8_t* P = Small.Rows(Y);
        for (int32_t X = 0; X < G; ++X, P += 3)
            Data[static_cast<std::size_t>(Y) * G + X] =
                static_cast<uint8_t>((P[0] + P[1] + P[2]) / 3);
    }
    Set.SetGlyph(Ch, std::move(Data), G, H);
}

int32_t TSmoothTextEngine::SmoothTextWidth(const TFont& Font, const std::string& Text) {
    TSmoothZeichensatz& Set = GlyphSetFor(Font);
    int32_t Width = 0;
    for (const char Ch : Text)
        Width = CheckedAdd(Width, GlyphFor(Set, static_cast<uint8_t>(Ch)).Width);
    return Width;
}

int32_t TSmoothTextEngine::SmoothTextHeight(const TFont& Font, const std::string& Text) {
    const std::string Measured = Text.empty() ? std::string("X") : Text;
    TSmoothZeichensatz& Set = GlyphSetFor(Font);
    int64_t Sum = 0;
    for (const char Ch : Measured)
        Sum = CheckedAdd<int64_t>(Sum, GlyphFor(Set, static_cast<uint8_t>(Ch)).Height);
    return RoundHalfEven(Sum, static_cast<int64_t>(Measured.size()));
}

void TSmoothTextEngine::MeasureText(const TFont& Font, const std::string& Text) {
    FTextHeight = Text.empty() ? 0 : SmoothTextHeight(Font, Text);
    FTextWidth = SmoothTextWidth(Font, Text);
    if (FTextBuffer->Width() < FTextWidth || FTextBuffer->Height() < FTextHeight) {
        const int32_t W = std::max(FTextBuffer->Width(), FTextWidth);
        const int32_t H = std::max(FTextBuffer->Height(), FTextHeight);
        // Both made before either is replaced: the two always have one size.
        auto NewText = std::make_unique<TFastBMP>(W, H);
        auto NewBlend = std::make_unique<TFastBMP>(W, H);
        FTextBuffer = std::move(NewText);
        FBlendBuffer = std::move(NewBlend);
    }
}

void TSmoothTextEngine::ComposeText(const TFont& Font, const std::string& Text) {
    TSmoothZeichensatz& Set = GlyphSetFor(Font);
    FTextBuffer->FillRect(0, 0, clWhite, FTextHeight, FTextWidth);
    int32_t X = 0;
    for (const char Ch : Text) {
        const TGlyph& Glyph = GlyphFor(Set, static_cast<uint8_t>(Ch));
        const int32_t Columns = std::min(Glyph.Width, FTextWidth - X);
        for (int32_t Y = 0; Y < std::min(Glyph.Height, FTextHeight); ++Y) {
            const uint8_t* Grey = Glyph.Data.get() + static_cast<std::size_t>(Y) * Glyph.Width;
            uint8_t* P = FTextBuffer->Rows(Y) + std::ptrdiff_t{X} * 3;
            for (int32_t I = 0; I < Columns; ++I, P += 3)
                P[0] = P[1] = P[2] = Grey[I];
        }
        X = CheckedAdd(X, Glyph.Width);
    }
}

void TSmoothTextEngine::DrawSmoothText(TCanvas& Canvas, int32_t X, int32_t Y, TAlignment Alignment,
                                       const std::string& Text) {
    if (FTextBuffer == nullptr) {
        FTextBuffer = std::make_unique<TFastBMP>(FirstBufferWidth, FirstBufferHeight);
        FBlendBuffer = std::make_unique<TFastBMP>(FirstBufferWidth, FirstBufferHeight);
    }
    const TFont& Font = Canvas.Font();
    MeasureText(Font, Text);
    const int32_t W = FTextWidth;
    const int32_t H = FTextHeight;
    if (W <= 0 || H <= 0)
        return;
    ComposeText(Font, Text);

    if (Alignment == taRightJustify) {
        X = CheckedSub(X, W);
    } else if (Alignment == taCenter) {
        X = CheckedSub(X, W / 2);
        Y = CheckedSub(Y, H / 2);
    }
    // The box must lie within 32-bit coordinates.
    CheckedAdd(X, W);
    CheckedAdd(Y, H);

    const TPixelTarget Box = FBlendBuffer->Area(W, H);
    // Filled even under a clear brush: a canvas that cannot be read leaves the box as it is.
    FBlendBuffer->FillRect(0, 0, ColorToRGB(Canvas.Brush().Color), H, W);
    if (Canvas.Brush().Style != bsSolid)
        Canvas.ReadPixels(X, Y, Box);
    FBlendBuffer->BlendText(*FTextBuffer, W, H, ColorToRGB(Font.Color));
    Canvas.WritePixels(X, Y, Box);
}

} // namespace nivora
