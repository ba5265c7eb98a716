/*
 * Checks how a label sizes itself, breaks its caption into lines, treats ampersands and paints,
 * with an engine whose glyph widths are known so that places can be stated in pixels. The fixture
 * sets up one label; a test changes its properties, calls Paint, and looks at the list of text
 * boxes written and at the pixels left on the picture. A caption with ampersands handled as
 * accelerators is written one character at a time, other text in one box a line, so the number of
 * writes tells which path was taken.
 */
#include "text/TextTestSupport.h"

#include "text/SmoothLabel.h"
#include "text/SmoothText.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace nivora;
using namespace nivora::texttest;

namespace {

constexpr TColor Ink = 0x00FF0000;
constexpr TColor Paper = 0x000000FF;
// Rows 7 to 9 of a 10-pixel cell are paper in the fake's glyphs, so ink in row 8 can only be an
// underline.
constexpr int32_t UnderlineRow = 8;

// Glyph widths of the fake at a 10-pixel cell: letters 6, space 4, "i" and "&" 3.
class SmoothLabelTest : public testing::Test {
protected:
    SmoothLabelTest() {
        Label.SetTextEngine(&Fake.Engine);
        Label.Font() = CellFont(10);
        Label.Font().Color = Ink;
        Label.SetColor(Paper);
        // The label is sized by hand: AutoSize is on by default and would put the caption's size
        // in place of 40 x 30.
        Label.SetAutoSize(false);
        Label.SetBounds(0, 0, 40, 30);
    }

    // Paints the label onto a picture of its size and returns what was written, box by box.
    std::vector<TPicture::TWrite> Paint() {
        // A fresh picture each time, so that writes and filled rectangles of an earlier painting
        // are not counted again. It stays in the fixture for the pixel checks that follow.
        Picture = std::make_unique<TPicture>(Label.Width(), Label.Height(), clWhite);
        Label.PaintWith(Picture->Canvas());
        return Picture->Writes();
    }

    // Declared before the label, hence destroyed after it: the label was given a pointer to this
    // engine.
    TFakeEngine Fake;
    TScoped<TSmoothLabel> Label{nullptr};
    std::unique_ptr<TPicture> Picture;
};

std::vector<std::pair<int32_t, int32_t>> Places(const std::vector<TPicture::TWrite>& Writes) {
    std::vector<std::pair<int32_t, int32_t>> Result;
    for (const auto& W : Writes)
        Result.emplace_back(W.X, W.Y);
    return Result;
}

} // namespace

TEST(SmoothLabelDefaultsTest, ArialOnTheProcessWideEngine) {
    TScoped<TSmoothLabel> Label(nullptr);
    EXPECT_EQ(Label.Font().Name, "Arial");
    EXPECT_FALSE(Label.WordWrap());
    EXPECT_TRUE(Label.AutoSize());
    EXPECT_TRUE(Label.ShowAccelChar());
    EXPECT_FALSE(Label.Transparent());
    EXPECT_EQ(Label.Alignment(), taLeftJustify);
    EXPECT_EQ(&Label.TextEngine(), &SmoothTextEngine());
}

TEST(SmoothLabelDefaultsTest, LoadedSizesTheLabelToItsCaption) {
    TScoped<TSmoothLabel> Label(nullptr);
    Label.SetLoading();
    Label.SetCaption("Snow");
    // The caption is set while loading; Loaded then does the sizing. The height exceeds the text's
    // because a tenth of it and one more pixel are added.
    Label.Loaded();
    EXPECT_EQ(Label.Width(), SmoothTextEngine().SmoothTextWidth(Label.Font(), "Snow"));
    EXPECT_GT(Label.Height(), SmoothTextEngine().SmoothTextHeight(Label.Font(), "Snow"));
}

TEST(AcceleratorTextTest, StripAcceleratorsAndNextWord) {
    const struct {
        const char* Text;
        const char* Stripped;
    } Strips[] = {{"", ""},
                  {"plain", "plain"},
                  {"a&&b", "a&b"},
                  {"&File", "File"},
                  {"Save && Exit", "Save & Exit"},
                  {"a&", "a"},
                  {"&&&x", "&&x"}};
    for (const auto& C : Strips)
        EXPECT_EQ(StripAccelerators(C.Text), C.Stripped) << C.Text;

    // The word starts after Index and ends before a space, or with a hyphen, which belongs to it.
    // An Index at or past the last character gives an empty word.
    const struct {
        const char* Text;
        std::size_t Index;
        const char* Word;
    } Words[] = {{"ab cd", 0, "b"},  {"ab cd", 1, ""}, {"ab cd", 2, "cd"}, {"ab-cd ef", 0, "b-"},
                 {"ab/cd", 2, "cd"}, {"abc", 2, ""},   {"a b", 5, ""}};
    for (const auto& C : Words)
        EXPECT_EQ(NextWord(C.Text, C.Index), C.Word) << C.Text << " " << C.Index;
}

TEST_F(SmoothLabelTest, WordWrapSwitchesAutoSizeOffAndAutoSizeSwitchesWordWrapOff) {
    // On first, since the fixture turned it off and the check below would otherwise prove nothing.
    Label.SetAutoSize(true);
    Label.SetWordWrap(true);
    EXPECT_FALSE(Label.AutoSize());
    Label.SetAutoSize(true); // sizes the label, which ends the word wrap
    EXPECT_FALSE(Label.WordWrap());
    EXPECT_TRUE(Label.AutoSize());
}

TEST_F(SmoothLabelTest, AdjustBoundsKeepsTheEdgeOrCentreOfItsAlignment) {
    // The old box spans 20 to 60 and the new one is 12 wide: right 60 - 12 = 48, centre 20 + (40 -
    // 12) / 2 = 34.
    const struct {
        TAlignment Alignment;
        int32_t Left;
    } Cases[] = {{taLeftJustify, 20}, {taRightJustify, 48}, {taCenter, 34}};
    for (const auto& C : Cases) {
        Label.SetAutoSize(false);
        Label.SetBounds(20, 5, 40, 17);
        Label.SetCaption("a&&i"); // shown as "a&i": 12 wide, 10 high
        Label.SetAlignment(C.Alignment);
        // Sizing happens here, so caption and alignment have to be set before it.
        Label.SetAutoSize(true);
        EXPECT_EQ(Label.Left(), C.Left) << int(C.Alignment);
        EXPECT_EQ(Label.Top(), 5);
        EXPECT_EQ(Label.Width(), 12);
        EXPECT_EQ(Label.Height(), 12); // 10 + 10 div 10 + 1
    }
}

// The caption would be 24 x 12 if it were sized; the alignment keeps 40 x 30, and asking for
// AutoSize leaves it off.
TEST_F(SmoothLabelTest, AnAlignedLabelDoesNotSizeItself) {
    Label.SetAlign(alTop);
    Label.SetCaption("aaaa");
    Label.SetAutoSize(true);
    Label.Loaded();
    EXPECT_FALSE(Label.AutoSize());
    EXPECT_EQ(Label.Width(), 40);
    EXPECT_EQ(Label.Height(), 30);
}

TEST_F(SmoothLabelTest, OpaqueLabelFillsItsColourAndDrawsTheCaption) {
    Label.SetCaption("ai");
    ASSERT_EQ(Places(Paint()), (std::vector<std::pair<int32_t, int32_t>>{{0, 0}}));
    EXPECT_EQ(Picture->Canvas().FilledRects(), (std::vector<TRect>{{0, 0, 40, 30}}));
    EXPECT_TRUE(Picture->BoxIs(0, 0, 9, 7, Ink));
    EXPECT_TRUE(Picture->BoxIs(0, 7, 9, 10, Paper));
}

TEST_F(SmoothLabelTest, EmptyOrDisabledLabelShowsOnlyItsBackground) {
    EXPECT_TRUE(Paint().empty());
    EXPECT_EQ(Picture->Canvas().FilledRects().size(), 1u);
    Label.SetCaption("ai");
    Label.SetEnabled(false);
    EXPECT_TRUE(Paint().empty());
    EXPECT_EQ(Picture->Canvas().FilledRects().size(), 1u);
}

TEST_F(SmoothLabelTest, CentreOriginRoundsHalvesToEven) {
    // The label's half width is rounded first, then half of the glyph's 6 is taken off: 20.5 goes
    // to 20 and gives 17, 21.5 goes to 22 and gives 19.
    const struct { int32_t Width, BoxLeft; } Cases[] = {{40, 17}, {41, 17}, {43, 19}};
    Label.SetAlignment(taCenter);
    Label.SetCaption("a");
    for (const auto& C : Cases) {
        Label.SetWidth(C.Width);
        EXPECT_EQ(Places(Paint()), (std::vector<std::pair<int32_t, int32_t>>{{C.BoxLeft, 0}}))
            << C.Width;
    }
}

TEST_F(SmoothLabelTest, DoubleAmpersandShowsOneAndUnderlinesNothing) {
    // The shown text is 56 pixels wide and would run off a 40-pixel picture.
    Label.SetWidth(80);
    Label.SetCaption("Save && Exit");
    const auto Writes = Paint();
    ASSERT_EQ(Writes.size(), 11u); // "Save & Exit", one character at a time
    int32_t X = 0;
    for (const auto& W : Writes) {
        EXPECT_EQ(W.X, X);
        X += W.Width;
    }
    EXPECT_EQ(X, Fake.Engine.SmoothTextWidth(Label.Font(), "Save & Exit"));
    EXPECT_TRUE(Picture->BoxIs(0, UnderlineRow, X, UnderlineRow + 1, Paper));
}

TEST_F(SmoothLabelTest, AmpersandUnderlinesTheNextCharacter) {
    Label.SetCaption("&Save");
    const auto Writes = Paint();
    ASSERT_EQ(Places(Writes),
              (std::vector<std::pair<int32_t, int32_t>>{{0, 0}, {6, 0}, {12, 0}, {18, 0}}));
    EXPECT_TRUE(Picture->BoxIs(0, UnderlineRow, 6, UnderlineRow + 1, Ink));
    EXPECT_TRUE(Picture->BoxIs(6, UnderlineRow, 24, UnderlineRow + 1, Paper));
    EXPECT_EQ(Label.Canvas(), nullptr); // the painting canvas went back
    // No underline style may stay behind on the caller's canvas font.
    EXPECT_EQ(Picture->Canvas().Font().Style, 0);
}

TEST_F(SmoothLabelTest, AcceleratorLinesAreAlignedByTheirShownWidth) {
    // Counting the mark, 3 wide, would move these starts to 28 and 14.
    const struct {
        TAlignment Alignment;
        int32_t FirstLeft, Top;
    } Cases[] = {{taRightJustify, 40 - 9, 0}, {taCenter, 20 - 4, 0}};
    Label.SetCaption("&ai"); // shown 9 wide
    for (const auto& C : Cases) {
        Label.SetAlignment(C.Alignment);
        const auto Writes = Paint();
        ASSERT_EQ(Writes.size(), 2u);
        EXPECT_EQ(Writes[0].X, C.FirstLeft) << int(C.Alignment);
        EXPECT_EQ(Writes[0].Y, C.Top);
    }
}

TEST_F(SmoothLabelTest, WithoutShowAccelCharAmpersandsAreDrawnAsText) {
    Label.SetShowAccelChar(false);
    Label.SetCaption("&Save");
    const auto Writes = Paint();
    ASSERT_EQ(Writes.size(), 1u);
    EXPECT_EQ(Writes[0].Width, 3 + 24);
}

// Sizing and line breaking measure the caption without its accelerator marks, whether or not
// they are shown as such.
TEST_F(SmoothLabelTest, CaptionIsMeasuredWithoutAcceleratorMarks) {
    const struct {
        const char* Caption;
        int32_t Width;
    } AutoSized[] = {{"&Save", 24}, {"a&&i", 12}, {"&a&b", 12}};
    for (const bool ShowAccelChar : {true, false}) {
        Label.SetShowAccelChar(ShowAccelChar);
        for (const auto& C : AutoSized) {
            // Off and on again, because switching it on is what sizes the label.
            Label.SetAutoSize(false);
            Label.SetBounds(0, 0, 40, 30);
            Label.SetCaption(C.Caption);
            Label.SetAutoSize(true);
            EXPECT_EQ(Label.Width(), C.Width) << C.Caption << " " << ShowAccelChar;
        }
        // "ab " and "cc" need 28 of the 30 pixels; with the marks they would need 34.
        Label.SetAutoSize(false);
        Label.SetWordWrap(true);
        Label.SetBounds(0, 0, 30, 100);
        Label.SetCaption("&a&b cc");
        // With accelerators shown this is a write per character, otherwise one for the line; the
        // top is what both have in common.
        for (const auto& W : Paint())
            EXPECT_EQ(W.Y, 0) << "a second line at " << W.Y << " " << ShowAccelChar;
        Label.SetWordWrap(false);
    }
}

TEST_F(SmoothLabelTest, WordWrapBreaksAfterSpaceHyphenOrSlashAndSkipsLinesBelow) {
    using TLine = std::pair<int32_t, int32_t>; // top, width
    // A line is broken even when the next word would end exactly on the right edge: "aaa bbb"
    // takes 18 + 4 + 18 = 40 of 40 pixels. A following top is 10 lower, the height of the cell.
    const struct {
        const char* Caption;
        int32_t Width, Height;
        std::vector<TLine> Lines;
    } Cases[] = {
        {"aaa bbb ccc", 40, 100, {{0, 18}, {10, 18}, {20, 18}}}, // the space goes
        {"aaa-bbb-ccc", 40, 100, {{0, 24}, {10, 24}, {20, 18}}}, // the hyphen stays
        {"aa/bb cc", 20, 100, {{0, 18}, {10, 12}, {20, 12}}},
        {"aa/bb cc", 40, 100, {{0, 30}, {10, 12}}},             // the next word fitted after "/"
        {"aaaaaaaaaa bb", 40, 100, {{0, 60}, {10, 12}}},        // a long word is not split
        {"aaa bbb ccc", 40, 15, {{0, 18}, {10, 18}}},           // a top below the label is skipped
        {"aaa bbb ccc", 40, 20, {{0, 18}, {10, 18}, {20, 18}}}, // one on its edge is not
    };
    Label.SetWordWrap(true);
    for (const auto& C : Cases) {
        Label.SetBounds(0, 0, C.Width, C.Height);
        Label.SetCaption(C.Caption);
        std::vector<TLine> Lines;
        for (const auto& W : Paint()) {
            EXPECT_EQ(W.X, 0);
            Lines.emplace_back(W.Y, W.Width);
        }
        EXPECT_EQ(Lines, C.Lines) << C.Caption << " in " << C.Width;
    }
}

namespace {

// Paints its left half in one colour and its right half in another.
class TTwoToneControl : public TControl {
public:
    static constexpr TColor LeftColour = 0x00102030;
    static constexpr TColor RightColour = 0x00405060;
    using TControl::TControl;

protected:
    void Paint() override {
        TBitmap Halves;
        Halves.SetPixelFormat(pf24bit);
        Halves.SetSize(2, 1);
        // TColor has red in its low byte, SetPixelRGB wants it in the high one: 0x00102030 becomes
        // 0x00302010.
        const auto RGB = [](TColor C) { return (C & 0xFF) << 16 | (C & 0xFF00) | C >> 16; };
        Halves.SetPixelRGB(0, 0, RGB(LeftColour));
        Halves.SetPixelRGB(1, 0, RGB(RightColour));
        // Two pixels stretched over the whole area make the colours meet in the middle, at column
        // 15 of 30.
        Canvas()->StretchDraw(ClientRect(), Halves);
    }
};

} // namespace

TEST_F(SmoothLabelTest, TransparentLabelShowsWhatItsParentPaintsBeneathIt) {
    TScoped<TTwoToneControl> Parent(nullptr);
    Parent.SetBounds(0, 0, 30, 20);
    Parent.SetOpaque(true);
    Label.SetParent(&Parent);
    Label.SetBounds(5, 4, 20, 12); // over the parent's columns 5-24; its halves meet at 15
    Label.SetTransparent(true);
    Label.SetCaption("a");
    const auto Writes = Paint();
    ASSERT_EQ(Writes.size(), 1u);
    EXPECT_TRUE(Picture->BoxIs(0, 0, 6, 7, Ink));
    EXPECT_TRUE(Picture->BoxIs(0, 7, 6, 10, TTwoToneControl::LeftColour)); // paper of the box
    EXPECT_TRUE(Picture->BoxIs(6, 0, 10, 12, TTwoToneControl::LeftColour));
    // Label column 10 is parent column 15, where the colour changes.
    EXPECT_TRUE(Picture->BoxIs(10, 0, 20, 12, TTwoToneControl::RightColour));
    EXPECT_EQ(Picture->Canvas().Origin(), (TPoint{0, 0}));
    EXPECT_EQ(Picture->Canvas().Brush().Style, bsClear);
    // The parent is local and goes before the fixture's label, so the label must let go of it
    // here.
    Label.SetParent(nullptr);
}
