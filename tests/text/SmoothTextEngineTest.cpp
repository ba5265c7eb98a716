/*
 * Checks the engine that renders glyphs large, shrinks them to grey levels, keeps them in font
 * sets and blends text from them onto a canvas. Measuring a text triggers the work: it finds or
 * adds the set of the font and renders the characters still lacking. The fixture's glyph canvas
 * records the fonts, picture sizes and drawings asked of it, so a test can tell what was rendered
 * and how often. Slots are counted from 1. The platform tests use the real glyph source, and the
 * drawing tests look at the pixels of a small picture.
 */
#include "text/TextTestSupport.h"

#include "platform/controls/SystemColors.h"
#include "platform/core/Exceptions.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

using namespace nivora;
using namespace nivora::texttest;

namespace {

class SmoothTextEngineTest : public testing::Test {
protected:
    TFakeGlyphCanvas& Glyphs() { return *Fake.Glyphs; }
    TSmoothTextEngine& Engine() { return Fake.Engine; }
    // Measuring the single character renders it, after which its set can be looked up by the font.
    // The reference points into the engine's cache, so it serves only while that set stays there.
    const TGlyph& Rendered(const TFont& Font, char Ch) {
        Engine().SmoothTextWidth(Font, std::string(1, Ch));
        return Engine().GlyphSets(Engine().FontSlot(Font))->Glyphs(static_cast<uint8_t>(Ch));
    }

    TFakeEngine Fake;
};

} // namespace

TEST_F(SmoothTextEngineTest, FactorFollowsTheHeightOfX) {
    // The factor drops as glyphs grow: 16 up to a height of 50, 8 up to 100, 4 above. At 51 the
    // cell drawn is 51 * 8 = 408 rows.
    const struct {
        int32_t XHeight, Factor;
    } Cases[] = {{9, 16}, {50, 16}, {51, 8}, {100, 8}, {101, 4}};
    for (const auto& C : Cases) {
        Glyphs().Fonts.clear();
        Glyphs().Sizes.clear();
        const TGlyph& Glyph = Rendered(CellFont(C.XHeight), 'a');
        ASSERT_EQ(Glyphs().Fonts.size(), 2u);
        EXPECT_EQ(Glyphs().Fonts[1].Height, C.XHeight * C.Factor) << C.XHeight;
        EXPECT_EQ(Glyphs().Fonts[1].Color, clBlack);
        EXPECT_EQ(Glyph.Height, C.XHeight);
        ASSERT_EQ(Glyphs().Sizes.size(), 1u);
        EXPECT_EQ(Glyphs().Sizes[0], std::make_pair(Glyph.Width * C.Factor, C.XHeight * C.Factor));
    }
}

// Glyphs are drawn in the cell they are measured at, F times over, asked for by that cell,
// however many points the font's height comes to at its pixels per inch.
TEST_F(SmoothTextEngineTest, ScaledFontKeepsThePixelHeightItWasMeasuredAt) {
    // Heights below zero reach the canvas as positive cell heights: -14 * 16 gives 224 whatever
    // the pixels per inch, and -70 falls under factor 8 and gives 560.
    const struct {
        int32_t Height, PixelsPerInch, Scaled;
    } Cases[] = {{-14, 96, 224}, {-14, 120, 224}, {-13, 96, 208}, {-11, 96, 176},
                 {-70, 96, 560}, {-14, 72, 224},  {20, 96, 320}}; // 20: a cell height
    for (const auto& C : Cases) {
        TFont Font = CellFont(0); // each case a set of its own: both values are its identity
        Font.PixelsPerInch = C.PixelsPerInch;
        Font.Height = C.Height;
        Glyphs().Sizes.clear();
        Rendered(Font, 'a');
        EXPECT_EQ(Glyphs().Fonts.back().Height, C.Scaled) << C.Height << " at " << C.PixelsPerInch;
        ASSERT_EQ(Glyphs().Sizes.size(), 1u);
        EXPECT_EQ(Glyphs().Sizes[0].second, C.Scaled); // the drawing's rows
    }
}

// The platform's own glyph source: solid blocks natively, the system's font under Windows.
TEST(PlatformGlyphTest, AGlyphDependsOnThePixelHeightNotOnThePointsItComesTo) {
    TSmoothTextEngine Engine(CreateGlyphCanvas());
    const std::string Text = "Xgjpqy|";
    // Renders the text in a font of the given pixels per inch and returns, for each character, its
    // grey levels followed by its width.
    auto Glyphs = [&](int32_t PixelsPerInch) {
        TFont Font;
        Font.Name = "Arial";
        Font.Height = -14;
        Font.PixelsPerInch = PixelsPerInch;
        Engine.SmoothTextWidth(Font, Text);
        const TSmoothZeichensatz* Set = Engine.GlyphSets(Engine.FontSlot(Font));
        std::vector<std::vector<uint8_t>> Result;
        for (const char Ch : Text) {
            const TGlyph& G = Set->Glyphs(static_cast<uint8_t>(Ch));
            Result.emplace_back(G.Data.get(), G.Data.get() + int64_t{G.Width} * G.Height);
            // Glyphs of 2 x 6 and 3 x 4 both have 12 bytes; the width tells such shapes apart.
            Result.back().push_back(static_cast<uint8_t>(G.Width));
        }
        return Result;
    };
    // At 72 per inch -14 pixels are 14 points exactly.
    const auto Exact = Glyphs(72);
    // At 96 per inch the same 14 pixels are 10.5 points and at 120 they are 8.4, so a detour
    // through whole points would show here.
    for (const int32_t PixelsPerInch : {96, 120}) {
        const auto Other = Glyphs(PixelsPerInch);
        for (std::size_t I = 0; I < Text.size(); ++I)
            EXPECT_TRUE(Other[I] == Exact[I]) << Text[I] << " at " << PixelsPerInch;
    }
}

namespace {

// The platform's glyph canvas, noting at each drawing how tall the line of the font is and
// how many rows the picture has.
class TFitGlyphCanvas : public IGlyphCanvas {
public:
    std::vector<std::pair<int32_t, int32_t>> Drawn; // line height, picture rows

    void SetFont(const TFont& Font) override { FOwn->SetFont(Font); }
    int32_t TextWidth(const std::string& Text) override { return FOwn->TextWidth(Text); }
    int32_t TextHeight(const std::string& Text) override { return FOwn->TextHeight(Text); }
    void SetSize(int32_t Width, int32_t Height) override {
        FOwn->SetSize(Width, Height);
        FRows = Height;
    }
    void TextOut(int32_t X, int32_t Y, const std::string& Text) override {
        // Measured before drawing, with the font that is about to be used, and paired with the
        // rows from the last SetSize.
        Drawn.emplace_back(FOwn->TextHeight(Text), FRows);
        FOwn->TextOut(X, Y, Text);
    }
    TPixelTarget Pixels() override { return FOwn->Pixels(); }

private:
    std::unique_ptr<IGlyphCanvas> FOwn = CreateGlyphCanvas();
    int32_t FRows = 0;
};

} // namespace

// A line taller than the picture would lose the bottom of its descenders. The system may
// round a large cell one row over.
TEST(PlatformGlyphTest, TheScaledLineFitsThePicture) {
    // The engine owns the canvas; this pointer is kept to read its notes and is good as long as
    // Engine lives.
    auto* Canvas = new TFitGlyphCanvas;
    TSmoothTextEngine Engine{std::unique_ptr<IGlyphCanvas>(Canvas)};
    for (int32_t Pixels = 8; Pixels <= 40; ++Pixels) {
        TFont Font;
        Font.Name = "Arial";
        Font.Height = -Pixels;
        Canvas->Drawn.clear();
        Engine.SmoothTextWidth(Font, "g");
        ASSERT_EQ(Canvas->Drawn.size(), 1u) << Pixels;
        EXPECT_LE(Canvas->Drawn[0].first, Canvas->Drawn[0].second + 1) << Pixels << " pixels";
    }
}

TEST_F(SmoothTextEngineTest, GlyphWidthCountsAFractionOfATenthAsAPixel) {
    // At factor 16, 161 / 16 = 10.06 stays 10 while 162 / 16 = 10.13 becomes 11; likewise 1 / 16
    // gives 0 and 2 / 16 gives 1.
    const struct {
        int64_t ScaledWidth;
        int32_t Glyph;
    } Cases[] = {{0, 0}, {1, 0}, {2, 1}, {160, 10}, {161, 10}, {162, 11}};
    for (const auto& C : Cases) {
        // Only the enlarged cell, 10 * 16 = 160, gets a width, so the glyph's width must come from
        // the large measurement.
        Glyphs().Width = [&](char, int64_t Cell) { return Cell == 160 ? C.ScaledWidth : 0; };
        // A new font each time: glyphs are rendered once per font.
        const TGlyph& Glyph =
            Rendered(CellFont(10, std::to_string(C.ScaledWidth).insert(0, 1, 'W')), 'a');
        EXPECT_EQ(Glyph.Width, C.Glyph) << C.ScaledWidth;
        EXPECT_EQ(Glyph.Height, 10);
    }
}

TEST_F(SmoothTextEngineTest, GlyphIsTheShrunkDrawingAsGreyLevels) {
    // A 15-pixel cell at factor 16: ink in the top 168 of 240 rows, so row 10 is half ink.
    const TGlyph& Glyph = Rendered(CellFont(15), 'a');
    ASSERT_EQ(Glyph.Width, 9);
    ASSERT_EQ(Glyph.Height, 15);
    EXPECT_EQ(Glyph.Data[0], 0);
    EXPECT_EQ(Glyph.Data[9 * 9 + 8], 0);
    // Rows 160 to 175 of the drawing: 8 of ink and 8 of paper, 255 * 8 / 16 = 127 rounded down.
    EXPECT_EQ(Glyph.Data[10 * 9], 127);
    EXPECT_EQ(Glyph.Data[11 * 9], 255);
    EXPECT_EQ(Glyph.Data[14 * 9 + 8], 255);
}

TEST_F(SmoothTextEngineTest, UnderlineRunsOnToTheRightEdgeOfTheCell) {
    // Ink 98 of 112 pixels wide: the character's own underline stops short of the edge.
    Glyphs().Width = [](char Ch, int64_t Cell) {
        // At a cell of 160 the letter is 98 wide, which makes 98 / 16 = 6.13 and so 7 pixels, or
        // 112 in the drawing; a space is 64.
        return Ch == ' ' ? Cell * 4 / 10 : Cell * 6 / 10 + 2;
    };
    TFont Font = CellFont(10);
    Font.Style = fsUnderline;
    const TGlyph& Glyph = Rendered(Font, 'a');
    ASSERT_EQ(Glyph.Width, 7);
    for (int32_t X = 0; X < Glyph.Width; ++X)
        EXPECT_EQ(Glyph.Data[8 * 7 + X], 0) << X;
    // An underlined space is drawn first, centred on the right edge: from 80 to 144 it covers the
    // columns 98 to 111 the letter leaves bare.
    ASSERT_EQ(Glyphs().Draws.size(), 2u);
    EXPECT_EQ(Glyphs().Draws[0].Text, " ");
    EXPECT_EQ(Glyphs().Draws[0].X, 112 - 64 / 2);
}

TEST_F(SmoothTextEngineTest, ZeroWidthCharacterHasAnEmptyGlyphOfFullHeight) {
    const TGlyph& Glyph = Rendered(CellFont(12), '\t');
    // Rendered must be true even without a byte of data, or the character would be taken for one
    // still to do.
    EXPECT_TRUE(Glyph.Rendered());
    EXPECT_EQ(Glyph.Width, 0);
    EXPECT_EQ(Glyph.Height, 12);
}

TEST_F(SmoothTextEngineTest, GlyphsAreRenderedOncePerFont) {
    const TFont Font = CellFont(10);
    Engine().SmoothTextWidth(Font, "aaa");
    Engine().SmoothTextWidth(Font, "aa");
    // Each rendering sets the picture's size once, so five letters in two calls leave one entry.
    EXPECT_EQ(Glyphs().Sizes.size(), 1u);
}

TEST_F(SmoothTextEngineTest, WidthSumsGlyphsAndHeightIsTheSetsOrThatOfX) {
    const TFont Font = CellFont(10);
    EXPECT_EQ(Engine().SmoothTextWidth(Font, "a ia"), 6 + 4 + 3 + 6);
    EXPECT_EQ(Engine().SmoothTextWidth(Font, ""), 0);
    EXPECT_EQ(Engine().SmoothTextHeight(Font, "a i"), 10);
    EXPECT_EQ(Engine().SmoothTextHeight(Font, ""), 10);
    // The empty text took its height from an X, which is therefore in the set though no text had
    // one.
    EXPECT_TRUE(Engine().GlyphSets(1)->Glyphs('X').Rendered());
}

TEST_F(SmoothTextEngineTest, ColourIsNotPartOfAFontsIdentity) {
    TFont Red = CellFont(10);
    Red.Color = 0x0000FF;
    TFont Blue = Red;
    Blue.Color = 0xFF0000;
    Engine().SmoothTextWidth(Red, "a");
    Engine().SmoothTextWidth(Blue, "a");
    // Glyphs are grey levels and get their colour when blended, so both fonts can share the set in
    // slot 1.
    EXPECT_EQ(Engine().FontSlot(Blue), 1);
    EXPECT_FALSE(Engine().SlotUsed(2));
    EXPECT_TRUE(FontsEqual(Red, Blue));
}

TEST_F(SmoothTextEngineTest, EveryOtherAttributeMakesAnotherSet) {
    const TFont Base = CellFont(10, "Arial");
    // One change at a time, each enough for another set. The name is compared with its case, so
    // arial is not Arial.
    const std::function<void(TFont&)> Changes[] = {
        [](TFont& F) { F.Height = -11; },    [](TFont& F) { F.Name = "arial"; },
        [](TFont& F) { F.Pitch = fpFixed; }, [](TFont& F) { F.PixelsPerInch = 96; },
        [](TFont& F) { F.Style = fsBold; },
    };
    for (const auto& Change : Changes) {
        TFont Other = Base;
        Change(Other);
        EXPECT_FALSE(FontsEqual(Base, Other)) << Other.Name << Other.Height;
    }
}

TEST_F(SmoothTextEngineTest, ASetEqualsItsFontWhateverItsSizeRoundsTo) {
    // -14 pixels at 96 per inch is 10.5 points, rounded to 11, which is -15 pixels again: a
    // copy made through the size would never be found.
    TFont Font;
    Font.Name = "Arial";
    Font.Height = -14;
    Engine().SmoothTextWidth(Font, "a");
    Engine().SmoothTextWidth(Font, "a");
    EXPECT_EQ(Engine().FontSlot(Font), 1);
    EXPECT_FALSE(Engine().SlotUsed(2));
    EXPECT_EQ(Engine().GlyphSets(1)->Font().Height, -14);
}

TEST_F(SmoothTextEngineTest, FullCacheEvictsInCyclicSlotOrderWhateverTheUse) {
    const auto Font = [](int32_t I) { return CellFont(10, std::to_string(I).insert(0, 1, 'F')); };
    for (int32_t I = 1; I <= TSmoothTextEngine::SlotCount; ++I)
        ASSERT_EQ(Engine().AddFontSet(Font(I)), I);
    EXPECT_EQ(Engine().EvictPos(), 0);
    Engine().SmoothTextWidth(Font(1), "a"); // use does not protect a set

    // With no slot free, the set after EvictPos goes and the new one takes its place: from 0 that
    // is slot 1, next time slot 2.
    EXPECT_EQ(Engine().AddFontSet(Font(1001)), 1);
    EXPECT_EQ(Engine().EvictPos(), 1);
    EXPECT_FALSE(Engine().IsFontCached(Font(1)));
    EXPECT_EQ(Engine().FontSlot(Font(1001)), 1);
    EXPECT_EQ(Engine().AddFontSet(Font(1002)), 2);
    EXPECT_FALSE(Engine().IsFontCached(Font(2)));
    EXPECT_TRUE(Engine().IsFontCached(Font(3)));
    EXPECT_TRUE(Engine().IsFontCached(Font(1000)));
}

TEST_F(SmoothTextEngineTest, EvictionWrapsAroundAndSkipsFreeSlots) {
    Engine().AddFontSet(CellFont(10, "A"));
    Engine().AddFontSet(CellFont(10, "B"));
    EXPECT_EQ(Engine().EvictFontSet(), 1);
    EXPECT_EQ(Engine().EvictFontSet(), 2);
    // Freed slots are passed over rather than evicted twice, and 0 reports an empty cache.
    EXPECT_EQ(Engine().EvictFontSet(), 0); // nothing left
    // The new set goes into slot 1, behind the position left at slot 2, so the search has to pass
    // the last slot to find it.
    Engine().AddFontSet(CellFont(10, "C"));
    EXPECT_EQ(Engine().EvictFontSet(), 1); // from slot 1000 on to slot 1
}

TEST_F(SmoothTextEngineTest, NewFontEvictsOnlyWhenGlyphsTakeMoreThanTheLimit) {
    // A 200-pixel cell at factor 4, 1000 pixels wide scaled: glyphs of 250 x 200 = 50000 bytes.
    Glyphs().Width = [](char, int64_t Cell) { return Cell * 5 / 4; };
    const TFont Big = CellFont(200, "Big");
    // Twenty letters of 50000 bytes come to 1000000, exactly the limit, which is still allowed.
    Engine().SmoothTextWidth(Big, "abcdefghijklmnopqrst");
    ASSERT_EQ(Engine().CachedGlyphBytes(), TSmoothTextEngine::GlyphMemoryLimit);
    EXPECT_EQ(Engine().AddFontSet(CellFont(10, "AtTheLimit")), 2);
    EXPECT_EQ(Engine().EvictPos(), 0);

    // The limit is looked at when a set is added, not when a glyph is: a 21st letter goes in
    // although it exceeds the limit.
    Engine().SmoothTextWidth(Big, "u");
    EXPECT_EQ(Engine().CachedGlyphBytes(), 1050000);
    EXPECT_EQ(Engine().AddFontSet(CellFont(10, "Over")), 1);
    EXPECT_EQ(Engine().EvictPos(), 1);
    EXPECT_FALSE(Engine().IsFontCached(Big));
    EXPECT_EQ(Engine().CachedGlyphBytes(), 0);
}

TEST_F(SmoothTextEngineTest, OversizedFontsRaiseIntegerOverflowAndLeaveTheGlyphUnrendered) {
    const TFont Huge = CellFont(1000000000); // its size times 4 leaves 32 bits
    EXPECT_THROW(Engine().SmoothTextWidth(Huge, "a"), EIntOverflow);
    const TFont Large = CellFont(100000000); // a glyph of 60000000 x 100000000 bytes
    EXPECT_THROW(Engine().SmoothTextWidth(Large, "a"), EIntOverflow);
    // The set itself was added before the failure; its glyph must not pass for a finished one.
    EXPECT_FALSE(Engine().GlyphSets(Engine().FontSlot(Large))->Glyphs('a').Rendered());
    EXPECT_TRUE(Glyphs().Sizes.empty()); // nothing was drawn
}

namespace {

class DrawSmoothTextTest : public SmoothTextEngineTest {
protected:
    // Red, blue and green share no byte, so a blended pixel shows which colours took part.
    static constexpr TColor Paper = 0x000000FF;
    static constexpr TColor Ink = 0x00FF0000;
    static constexpr TColor Ground = 0x0000FF00;

    DrawSmoothTextTest() : Picture(60, 40, Ground) {
        Canvas().Font() = CellFont(10);
        Canvas().Font().Color = Ink;
        Canvas().Brush() = TBrush{Paper, bsSolid};
    }
    TMemoryCanvas& Canvas() { return Picture.Canvas(); }

    TPicture Picture;
};

} // namespace

TEST_F(DrawSmoothTextTest, TextIsBlendedInItsBoxOnTheBrushColour) {
    Engine().DrawSmoothText(Canvas(), 5, 7, taLeftJustify, "ai");
    ASSERT_EQ(Picture.Writes().size(), 1u);
    EXPECT_EQ(Engine().TextWidth(), 9);
    EXPECT_EQ(Engine().TextHeight(), 10);
    EXPECT_TRUE(Picture.BoxIs(5, 7, 14, 14, Ink));    // rows 0-6 ink
    EXPECT_TRUE(Picture.BoxIs(5, 14, 14, 17, Paper)); // rows 7-9 paper
    EXPECT_TRUE(Picture.BoxIs(14, 7, 16, 17, Ground));
    EXPECT_TRUE(Picture.BoxIs(5, 17, 14, 18, Ground));
    EXPECT_TRUE(Picture.BoxIs(0, 0, 60, 7, Ground));
}

TEST_F(DrawSmoothTextTest, AlignmentPlacesTheBox) {
    // The box is 9 x 10. Right alignment takes off 9, giving 21; centring works both ways: 30 - 9
    // / 2 = 26 and 20 - 10 / 2 = 15.
    const struct {
        TAlignment Alignment;
        int32_t Left, Top;
    } Cases[] = {{taLeftJustify, 30, 20}, {taRightJustify, 21, 20}, {taCenter, 26, 15}};
    for (const auto& C : Cases) {
        TPicture Fresh(60, 40, Ground);
        Fresh.Canvas().Font() = Canvas().Font();
        Fresh.Canvas().Brush() = Canvas().Brush();
        Engine().DrawSmoothText(Fresh.Canvas(), 30, 20, C.Alignment, "ai");
        ASSERT_EQ(Fresh.Writes().size(), 1u);
        EXPECT_EQ(Fresh.Writes()[0].X, C.Left) << int(C.Alignment);
        EXPECT_EQ(Fresh.Writes()[0].Y, C.Top) << int(C.Alignment);
        EXPECT_EQ(Fresh.Writes()[0].Width, 9);
        EXPECT_EQ(Fresh.Writes()[0].Height, 10);
    }
}

TEST_F(DrawSmoothTextTest, ClearBrushKeepsWhatTheCanvasShowsAndMixesGreyWithIt) {
    Canvas().Font() = CellFont(15); // row 10 of its glyphs is grey 127
    Canvas().Font().Color = Ink;
    Canvas().Brush().Style = bsClear;
    // Lies in the box's paper, column 8 and row 12 of the glyph, so it shows whether the
    // background there survives.
    Picture.SetPixel(11, 16, 0x00123456);
    Engine().DrawSmoothText(Canvas(), 3, 4, taLeftJustify, "a");
    EXPECT_TRUE(Picture.BoxIs(3, 4, 12, 14, Ink));
    // Grey 127 over green in blue: (255 * 127) >> 8 = 126, (255 * 128) >> 8 = 127.
    EXPECT_EQ(Picture.Pixel(3, 14), 0x007F7E00u);
    EXPECT_EQ(Picture.Pixel(11, 16), 0x00123456u);
    EXPECT_TRUE(Picture.BoxIs(3, 15, 11, 19, Ground));
}

TEST_F(DrawSmoothTextTest, SystemColoursAreResolvedFirst) {
    Canvas().Brush().Color = clBtnFace;
    Canvas().Font().Color = clWindowText;
    Engine().DrawSmoothText(Canvas(), 0, 0, taLeftJustify, "a");
    EXPECT_EQ(Picture.Pixel(0, 0), ColorToRGB(clWindowText));
    EXPECT_EQ(Picture.Pixel(0, 9), ColorToRGB(clBtnFace));
}

TEST_F(DrawSmoothTextTest, EmptyTextDrawsNothing) {
    Engine().DrawSmoothText(Canvas(), 5, 5, taCenter, "");
    EXPECT_TRUE(Picture.Writes().empty());
    EXPECT_TRUE(Picture.BoxIs(0, 0, 60, 40, Ground));
    EXPECT_EQ(Engine().TextWidth(), 0);
    EXPECT_EQ(Engine().TextHeight(), 0);
}

TEST_F(DrawSmoothTextTest, WorkPicturesStartAt100By24AndOnlyGrow) {
    Engine().DrawSmoothText(Canvas(), 0, 0, taLeftJustify, "a");
    ASSERT_NE(Engine().TextBuffer(), nullptr);
    EXPECT_EQ(Engine().TextBuffer()->Width(), 100);
    EXPECT_EQ(Engine().TextBuffer()->Height(), 24);
    Canvas().Font() = CellFont(30);
    // Each letter is 30 * 6 / 10 = 18 wide; six of them outgrow both 100 and 24.
    Engine().DrawSmoothText(Canvas(), 0, 0, taLeftJustify, "aaaaaa"); // 108 x 30
    EXPECT_EQ(Engine().TextBuffer()->Width(), 108);
    EXPECT_EQ(Engine().TextBuffer()->Height(), 30);
    EXPECT_EQ(Engine().BlendBuffer()->Width(), 108);
    EXPECT_EQ(Engine().BlendBuffer()->Height(), 30);
    Canvas().Font() = CellFont(10);
    Engine().DrawSmoothText(Canvas(), 0, 0, taLeftJustify, "a");
    EXPECT_EQ(Engine().TextBuffer()->Width(), 108);
}

TEST_F(DrawSmoothTextTest, PlacesOutside32BitsRaiseIntegerOverflow) {
    // The right edge less the 6 of the text falls below INT32_MIN.
    EXPECT_THROW(Engine().DrawSmoothText(Canvas(), INT32_MIN, 0, taRightJustify, "a"),
                 EIntOverflow);
    // The top fits, but top plus 10 rows does not.
    EXPECT_THROW(Engine().DrawSmoothText(Canvas(), 0, INT32_MAX - 3, taLeftJustify, "a"),
                 EIntOverflow);
    EXPECT_TRUE(Picture.Writes().empty());
}
