#pragma once

#include "platform/controls/Alignment.h"
#include "platform/graphics/Canvas.h"
#include "platform/graphics/GlyphCanvas.h"
#include "text/FastBMP.h"
#include "text/GlyphSet.h"

#include <array>
#include <cstdint>
#include <memory>
#include <string>

namespace nivora {

// Smoothed text: a cache of glyph sets, one per font, whose glyphs are drawn F times too
// large in black on white and shrunk to grey levels; and a compositor that lays a run of
// text out from them and blends it onto a canvas in the font's colour.
//
// The cache has 1000 slots, counted from 1 and used as one run from slot 1 upwards. A new
// font takes the first free slot, unless the rendered glyphs already take more than
// GlyphMemoryLimit bytes or every slot is used: then it takes the slot of a set evicted in
// cyclic slot order, whatever the use of the sets.
//
// Sizes are computed with overflow checks: a text, glyph or picture too large for 32 bits
// raises EIntOverflow. Main thread only.
class TSmoothTextEngine {
public:
    static constexpr int32_t SlotCount = 1000;
    static constexpr int64_t GlyphMemoryLimit = 1000000;

    // Glyphs drawn by the platform's glyph canvas, or by the one given.
    TSmoothTextEngine();
    explicit TSmoothTextEngine(std::unique_ptr<IGlyphCanvas> AGlyphCanvas);
    ~TSmoothTextEngine();
    TSmoothTextEngine(const TSmoothTextEngine&) = delete;
    TSmoothTextEngine& operator=(const TSmoothTextEngine&) = delete;

    bool IsFontCached(const TFont& Font) const;
    // The slot of Font's set, or 0 when it has none.
    int32_t FontSlot(const TFont& Font) const;
    // A new, empty set for Font; returns its slot.
    int32_t AddFontSet(const TFont& Font);
    // Frees the next used slot after EvictPos, cyclically; returns it (0 when none is used).
    int32_t EvictFontSet();
    // Width x Height summed over every rendered glyph in the cache.
    int64_t CachedGlyphBytes() const;
    TSmoothZeichensatz* GlyphSets(int32_t Slot) const;
    bool SlotUsed(int32_t Slot) const { return GlyphSets(Slot) != nullptr; }
    // The slot of the last eviction, 0 before the first.
    int32_t EvictPos() const { return FEvictPos; }

    // Draws Ch in the set's font, scaled by a factor F of 16, 8 or 4 as the font's "X" is up
    // to 50, up to 100 or more pixels high, and shrinks it by F. The glyph is the height of
    // "X" and Trunc(W / F + 0.9) wide for a scaled width W.
    void RenderGlyph(TSmoothZeichensatz& Set, uint8_t Ch);

    // Sum of the glyph widths of Text in Font.
    int32_t SmoothTextWidth(const TFont& Font, const std::string& Text);
    // Average glyph height of Text in Font, rounded; an empty text measures "X".
    int32_t SmoothTextHeight(const TFont& Font, const std::string& Text);
    // Text in the canvas's font at (X, Y): its left end, right end or centre there. On a
    // solid brush the text's box is filled with the brush colour first; on any other brush
    // it keeps what the canvas shows. System colours are resolved first.
    void DrawSmoothText(TCanvas& Canvas, int32_t X, int32_t Y, TAlignment Alignment,
                        const std::string& Text);

    // The work pictures, made at the first drawing and only ever grown (nullptr before).
    const TFastBMP* TextBuffer() const { return FTextBuffer.get(); }
    const TFastBMP* BlendBuffer() const { return FBlendBuffer.get(); }
    // The size of the last text run drawn.
    int32_t TextWidth() const { return FTextWidth; }
    int32_t TextHeight() const { return FTextHeight; }

private:
    // Finds Font's set, adding one when there is none.
    TSmoothZeichensatz& GlyphSetFor(const TFont& Font);
    const TGlyph& GlyphFor(TSmoothZeichensatz& Set, uint8_t Ch);
    void MeasureText(const TFont& Font, const std::string& Text);
    void ComposeText(const TFont& Font, const std::string& Text);

    std::unique_ptr<IGlyphCanvas> FGlyphCanvas;
    std::array<std::unique_ptr<TSmoothZeichensatz>, SlotCount> FGlyphSets; // slot 1 at [0]
    int32_t FEvictPos = 0;
    std::unique_ptr<TFastBMP> FTextBuffer;
    std::unique_ptr<TFastBMP> FBlendBuffer;
    int32_t FTextWidth = 0;
    int32_t FTextHeight = 0;
};

} // namespace nivora
