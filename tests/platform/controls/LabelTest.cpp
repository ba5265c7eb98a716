/*
 * Checks a label's automatic size, the text it shows for a caption with & marks, where that text
 * is painted and when the background is filled. Expected sizes are measured at run time in the
 * same font, so the tests do not depend on particular glyph sizes. Painting goes to a memory
 * canvas that records text calls and filled rectangles, and the tests read those records instead
 * of pixels. A new caption or font resizes the label at once, unless auto-size is off or the label
 * is still loading.
 */
#include "platform/controls/Label.h"
#include "platform/graphics/GlyphCanvas.h"
#include "platform/graphics/MemoryBuffer.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

using namespace nivora;

namespace {

TFont Font10() {
    TFont F;
    F.Height = -10;
    return F;
}

// The text's size as the platform measures it in Font (natively a block per character).
TPoint Measured(const std::string& Text, const TFont& Font = Font10()) {
    const std::unique_ptr<IGlyphCanvas> Measure = CreateGlyphCanvas();
    Measure->SetFont(Font);
    // A label without a caption keeps the height of a line, so an empty text is measured by a
    // space for its height.
    return TPoint{Measure->TextWidth(Text), Measure->TextHeight(Text.empty() ? " " : Text)};
}

class LabelTest : public testing::Test {
protected:
    void SetUp() override {
        Parent.SetBounds(0, 0, 200, 100);
        Label.SetFont(Font10());
        Label.SetParent(&Parent);
    }
    // Paints into memory; what was written, at which x.
    std::vector<TMemoryCanvas::TTextCall> Painted() {
        std::vector<uint32_t> Pixels(200 * 100);
        // 800 is the length of a row in bytes: 200 pixels of 4 bytes.
        TMemoryCanvas Canvas(
            TPixelTarget{reinterpret_cast<uint8_t*>(Pixels.data()), 800, 200, 100, pf32bit});
        Label.PaintWith(Canvas);
        // Holds the fills of the latest paint only; the return value carries the text calls.
        Fills = Canvas.FilledRects();
        return Canvas.TextCalls();
    }
    TPoint Size() const { return TPoint{Label.Width(), Label.Height()}; }

    TScoped<TControl> Parent{nullptr};
    TScoped<TLabel> Label{nullptr};
    std::vector<TRect> Fills;
};

} // namespace

TEST_F(LabelTest, AutoSizeFitsTheShownText) {
    struct TCase {
        const char* Caption;
        const char* Shown;
    };
    // A single & is dropped, even at the end, and a doubled one shows as one.
    for (const TCase& Case : {TCase{"Snow", "Snow"}, TCase{"&Save", "Save"}, TCase{"A&&B", "A&B"},
                              TCase{"Trailing&", "Trailing"}, TCase{"a b", "a b"}}) {
        Label.SetCaption(Case.Caption);
        EXPECT_EQ(Size(), Measured(Case.Shown)) << Case.Caption;
    }
    Label.SetCaption("");
    EXPECT_EQ(Size(), (TPoint{0, Measured("").Y}));

    // Now the & is an ordinary character, so both of them count in the width.
    Label.SetShowAccelChar(false);
    Label.SetCaption("A&&B");
    EXPECT_EQ(Size(), Measured("A&&B"));

    TFont Bigger = Font10();
    Bigger.Height = -20;
    Label.SetFont(Bigger);
    EXPECT_EQ(Size(), Measured("A&&B", Bigger));
    // If measuring ignored the font, the check above would pass for nothing; this one would not.
    EXPECT_GT(Label.Height(), Measured("A&&B").Y);

    const TRect Before = Label.BoundsRect();
    Label.SetAutoSize(false);
    Label.SetCaption("Longer text");
    EXPECT_EQ(Label.BoundsRect(), Before);
}

TEST_F(LabelTest, ARightAlignedLabelGrowsToTheLeft) {
    Label.SetAlignment(taRightJustify);
    // The right edge lies at 100 + 30 = 130 and has to stay there while the left edge moves with
    // the text.
    Label.SetBounds(100, 10, 30, 10);
    Label.SetCaption("Snow");
    const TPoint Text = Measured("Snow");
    EXPECT_EQ(Label.BoundsRect(), (TRect{130 - Text.X, 10, 130, 10 + Text.Y}));
}

TEST_F(LabelTest, AnAlignedLabelKeepsItsEdge) {
    // The parent gives the width of 200 and the bottom edge at 100; a taller text can only move
    // the top.
    Label.SetAlign(alBottom);
    Label.SetCaption("Credits");
    const int32_t Height = Measured("Credits").Y;
    EXPECT_EQ(Label.BoundsRect(), (TRect{0, 100 - Height, 200, 100}));
}

TEST_F(LabelTest, LoadingWaitsForLoaded) {
    TScoped<TLabel> Loading(nullptr);
    Loading.SetFont(Font10());
    // From here until Loaded, a caption must not disturb the bounds set before it. Loaded then
    // does the postponed fit, keeping the top left corner.
    Loading.SetLoading();
    Loading.SetBounds(16, 136, 65, 17);
    Loading.SetCaption("(Default is 700)");
    EXPECT_EQ(Loading.Width(), 65);
    Loading.Loaded();
    const TPoint Text = Measured("(Default is 700)");
    EXPECT_EQ(Loading.BoundsRect(), (TRect{16, 136, 16 + Text.X, 136 + Text.Y}));
}

TEST_F(LabelTest, PaintPlacesTheTextByAlignment) {
    Label.SetAutoSize(false);
    Label.SetBounds(0, 0, 100, 20);
    Label.SetCaption("&Snow");
    // The & is not drawn, so it is left out of the measure. For a text 40 wide, Room is 60:
    // centred text starts at 30, right-aligned text at 60.
    const int32_t Room = 100 - Measured("Snow").X;
    struct TCase {
        TAlignment Alignment;
        int32_t X;
    };
    for (const TCase& Case :
         {TCase{taLeftJustify, 0}, TCase{taCenter, Room / 2}, TCase{taRightJustify, Room}}) {
        Label.SetAlignment(Case.Alignment);
        const auto Calls = Painted();
        ASSERT_EQ(Calls.size(), 1u);
        EXPECT_EQ(Calls[0].X, Case.X);
        EXPECT_EQ(Calls[0].Y, 0);
        EXPECT_EQ(Calls[0].Text, "Snow");
        // A clear brush keeps the text from painting its own background; that is left to the
        // label's fill.
        EXPECT_EQ(Calls[0].Brush.Style, bsClear);
        EXPECT_EQ(Calls[0].Font.Height, -10);
    }
}

TEST_F(LabelTest, OnlyAnOpaqueLabelFillsItsArea) {
    Label.SetAutoSize(false);
    Label.SetBounds(0, 0, 50, 12);
    Label.SetCaption("x");
    // Called for what it leaves in Fills; the text calls are ignored.
    Painted();
    EXPECT_EQ(Fills, (std::vector<TRect>{TRect{0, 0, 50, 12}}));
    Label.SetTransparent(true);
    Painted();
    EXPECT_TRUE(Fills.empty());
}

TEST_F(LabelTest, TakesItsParentsColour) {
    // Set after the label joined its parent, so the label must follow a later change too.
    Parent.SetColor(clBtnFace);
    EXPECT_EQ(Label.Color(), clBtnFace);
}
