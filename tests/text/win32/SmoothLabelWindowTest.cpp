/*
 * Shows smooth labels in a real window and judges them by the pixels that the window ends up with.
 * A test adds its labels to the fixture's form, then shows the form and pumps messages until the
 * labels have painted, and last copies each label's client area into memory to count or compare
 * colours. That order matters, because the copy holds just what has been painted by then. Expected
 * positions come from a separate text engine that measures with the label's own font.
 */
#include "platform/win32/WindowTestSupport.h"

#include "platform/controls/Form.h"
#include "text/SmoothLabel.h"
#include "text/SmoothText.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <vector>

using namespace nivora;
using namespace nivora::test;

namespace {

// Red 0x90, green 0x60 and blue 0x30 differ, so form background showing through a label fails both
// the grey check and the red-only check.
constexpr TColor Ground = 0x00306090;
constexpr TColor PanelColour = 0x000000C0;

class TCountedLabel : public TSmoothLabel {
public:
    using TSmoothLabel::TSmoothLabel;
    // Raised after the inherited painting returns, so a nonzero count means that a whole paint is
    // done.
    int Paints = 0;

protected:
    void Paint() override {
        TSmoothLabel::Paint();
        ++Paints;
    }
};

// Paints its whole area in its colour.
class TPanel : public TControl {
public:
    using TControl::TControl;

protected:
    void Paint() override {
        Canvas()->Brush() = TBrush{Color(), bsSolid};
        Canvas()->FillRect(ClientRect());
    }
};

// What a window shows, read in one copy, as 0x00BBGGRR.
class TShownPixels {
public:
    // A client rectangle starts at 0,0, so its right and bottom are the width and height.
    explicit TShownPixels(void* Window) {
        HWND H = static_cast<HWND>(Window);
        RECT R{};
        GetClientRect(H, &R);
        FWidth = R.right;
        FHeight = R.bottom;
        BITMAPINFO Info{};
        Info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
        Info.bmiHeader.biWidth = FWidth;
        // A negative height stores the top row first, which lets At find a pixel at Y * FWidth +
        // X. At 32 bits a pixel the rows have no padding, so one memcpy takes them together.
        Info.bmiHeader.biHeight = -FHeight;
        Info.bmiHeader.biPlanes = 1;
        Info.bmiHeader.biBitCount = 32;
        Info.bmiHeader.biCompression = BI_RGB;
        HDC Screen = GetDC(H);
        HDC Memory = CreateCompatibleDC(Screen);
        void* Bits = nullptr;
        HBITMAP Section = CreateDIBSection(Memory, &Info, DIB_RGB_COLORS, &Bits, nullptr, 0);
        HGDIOBJ Old = SelectObject(Memory, Section);
        BitBlt(Memory, 0, 0, FWidth, FHeight, Screen, 0, 0, SRCCOPY);
        // GDI may batch its calls, so the copy must be flushed before Bits is read directly.
        GdiFlush();
        FPixels.resize(static_cast<std::size_t>(FWidth) * FHeight);
        std::memcpy(FPixels.data(), Bits, FPixels.size() * 4);
        // A bitmap can't be deleted while it is selected into a device context, so the old one
        // goes back first.
        SelectObject(Memory, Old);
        DeleteObject(Section);
        DeleteDC(Memory);
        ReleaseDC(H, Screen);
    }
    int32_t Width() const { return FWidth; }
    int32_t Height() const { return FHeight; }
    TColor At(int32_t X, int32_t Y) const {
        const uint32_t P = FPixels[static_cast<std::size_t>(Y) * FWidth + X] & 0xFFFFFF;
        // Swaps red and blue: the bitmap's 0x00906030 becomes 0x00306090.
        return (P & 0xFF) << 16 | (P & 0xFF00) | P >> 16;
    }
    // Columns [Left, Right) of every row.
    std::vector<TColor> Columns(int32_t Left, int32_t Right) const {
        // Goes row by row, so two results match position by position only if both ranges are
        // equally wide.
        std::vector<TColor> Result;
        for (int32_t Y = 0; Y < FHeight; ++Y)
            for (int32_t X = Left; X < Right; ++X)
                Result.push_back(At(X, Y));
        return Result;
    }

private:
    int32_t FWidth = 0;
    int32_t FHeight = 0;
    std::vector<uint32_t> FPixels;
};

// The blue byte is compared unmasked, so a colour with anything in its top byte isn't grey. At
// clears that byte.
bool IsGrey(TColor C) {
    return (C & 0xFF) == ((C >> 8) & 0xFF) && (C & 0xFF) == (C >> 16);
}

class SmoothLabelWindowTest : public testing::Test {
protected:
    void SetUp() override {
        Form.SetBorderStyle(bsNone);
        Form.SetFormStyle(fsStayOnTop);
        Form.SetBounds(0, 0, 480, 300);
        Form.SetColor(Ground);
    }

    // A black-on-white label of the given place and caption, not sizing itself.
    TCountedLabel& AddLabel(TControl& Parent, int32_t Left, int32_t Top, int32_t Width,
                            int32_t Height, const std::string& Caption) {
        // The vector holds pointers, so references handed out earlier stay valid when it grows.
        Labels.push_back(std::make_unique<TCountedLabel>(nullptr));
        TCountedLabel& Label = *Labels.back();
        // Without this the caption could change the size, and the tests count on the bounds they
        // pass.
        Label.SetAutoSize(false);
        Label.SetBounds(Left, Top, Width, Height);
        Label.Font().Height = -24;
        Label.Font().Color = clBlack;
        Label.SetColor(clWhite);
        Label.SetCaption(Caption);
        Label.SetParent(&Parent);
        return Label;
    }

    // Call this after adding the labels and before reading pixels; it waits for the labels present
    // in the list.
    void ShowAndPaint() {
        Form.Show();
        ASSERT_TRUE(PumpUntil([this] {
            for (const auto& L : Labels)
                if (L->Paints == 0)
                    return false;
            return true;
        }));
    }

    TScoped<TForm> Form{nullptr};
    // Declared after Form, so the labels are destroyed before it.
    std::vector<std::unique_ptr<TCountedLabel>> Labels;
};

} // namespace

TEST_F(SmoothLabelWindowTest, CaptionHasGreyLevelsBetweenInkAndPaper) {
    TCountedLabel& Label = AddLabel(Form, 10, 10, 200, 40, "Snow");
    ShowAndPaint();
    const TShownPixels Shown(Label.Handle());
    int Ink = 0, Paper = 0, Between = 0;
    for (int32_t Y = 0; Y < Shown.Height(); ++Y)
        for (int32_t X = 0; X < Shown.Width(); ++X) {
            const TColor C = Shown.At(X, Y);
            ASSERT_TRUE(IsGrey(C)) << X << "," << Y << " " << std::hex << C;
            Ink += C == clBlack;
            Paper += C == clWhite;
            Between += C != clBlack && C != clWhite;
        }
    EXPECT_GT(Ink, 20);
    EXPECT_GT(Between, 20);
    // More than half must be paper: over 4000 of the 8000 pixels in a 200 by 40 label.
    EXPECT_GT(Paper, Ink + Between);
    // The caption starts at the left edge and ends where its glyphs do.
    const int32_t W = SmoothTextEngine().SmoothTextWidth(Label.Font(), "Snow");
    for (int32_t Y = 0; Y < Shown.Height(); ++Y)
        for (int32_t X = W; X < Shown.Width(); ++X)
            ASSERT_EQ(Shown.At(X, Y), clWhite) << X << "," << Y;
}

TEST_F(SmoothLabelWindowTest, AcceleratorMarksDrawTheShownTextAndUnderlineOneCharacter) {
    // With accelerators on, a doubled mark shows as one, so this matches the plain caption whose
    // marks are taken literally.
    TCountedLabel& Doubled = AddLabel(Form, 10, 10, 220, 40, "Save && Exit");
    TCountedLabel& Plain = AddLabel(Form, 240, 10, 220, 40, "Save & Exit");
    Plain.SetShowAccelChar(false);
    TCountedLabel& Marked = AddLabel(Form, 10, 60, 220, 40, "&Save");
    TCountedLabel& Unmarked = AddLabel(Form, 240, 60, 220, 40, "Save");
    ShowAndPaint();

    // Character by character or as one run, the same glyphs at the same places.
    EXPECT_EQ(TShownPixels(Doubled.Handle()).Columns(0, 220),
              TShownPixels(Plain.Handle()).Columns(0, 220));

    // The width of the S splits the label: right of it nothing may differ, left of it the
    // underline must show.
    const int32_t S = SmoothTextEngine().SmoothTextWidth(Marked.Font(), "S");
    const TShownPixels WithMark(Marked.Handle());
    const TShownPixels WithoutMark(Unmarked.Handle());
    EXPECT_EQ(WithMark.Columns(S, 220), WithoutMark.Columns(S, 220));
    const auto UnderS = WithMark.Columns(0, S);
    const auto PlainS = WithoutMark.Columns(0, S);
    int Darker = 0;
    // The pixels are grey, so the low byte alone gives the brightness. Places where the letter is
    // already black don't count.
    for (std::size_t I = 0; I < UnderS.size(); ++I)
        Darker += (UnderS[I] & 0xFF) < (PlainS[I] & 0xFF);
    EXPECT_GE(Darker, S / 2); // an underline at least half as long as the S is wide
}

TEST_F(SmoothLabelWindowTest, WordWrapPutsWordsThatDoNotFitOnTheNextLine) {
    const std::string Caption = "Snow falls softly";
    TCountedLabel& Wrapped = AddLabel(Form, 10, 10, 120, 120, Caption);
    Wrapped.SetWordWrap(true);
    TCountedLabel& OneLine = AddLabel(Form, 140, 10, 330, 120, Caption);
    ShowAndPaint();

    const int32_t Line = SmoothTextEngine().SmoothTextHeight(Wrapped.Font(), Caption);
    // Counts pixels from the second line down. The wide label with the same caption must give 0,
    // which shows that the ink comes from wrapping and not from letters reaching below their line.
    const auto InkBelow = [Line](const TShownPixels& Shown) {
        int Ink = 0;
        for (int32_t Y = Line; Y < Shown.Height(); ++Y)
            for (int32_t X = 0; X < Shown.Width(); ++X)
                Ink += Shown.At(X, Y) != clWhite;
        return Ink;
    };
    EXPECT_GT(InkBelow(TShownPixels(Wrapped.Handle())), 50);
    EXPECT_EQ(InkBelow(TShownPixels(OneLine.Handle())), 0);
}

TEST_F(SmoothLabelWindowTest, TransparentLabelShowsItsParentsPaintingBeneathIt) {
    TScoped<TPanel> Panel(nullptr);
    Panel.SetBounds(0, 150, 480, 150);
    Panel.SetColor(PanelColour);
    Panel.SetOpaque(true);
    Panel.SetParent(&Form);
    TCountedLabel& Clear = AddLabel(Panel, 10, 10, 200, 40, "Snow");
    Clear.SetTransparent(true);
    TCountedLabel& Opaque = AddLabel(Panel, 240, 10, 200, 40, "Snow");
    ShowAndPaint();

    const TShownPixels Shown(Clear.Handle());
    int Ink = 0, Mixed = 0;
    for (int32_t Y = 0; Y < Shown.Height(); ++Y)
        for (int32_t X = 0; X < Shown.Width(); ++X) {
            // Black over red can only darken the red.
            const TColor C = Shown.At(X, Y);
            // The mask keeps green and blue. Black half over 0x0000C0 gives 0x000060 and passes,
            // while a white or form-coloured pixel fails.
            ASSERT_EQ(C & 0xFFFF00, 0u) << X << "," << Y << " " << std::hex << C;
            Ink += C == clBlack;
            Mixed += C != clBlack && C != PanelColour;
        }
    EXPECT_GT(Ink, 20);
    EXPECT_GT(Mixed, 20);
    // The last pixel of the label lies clear of the caption, so it shows the bare background: the
    // panel's here, white in the opaque label.
    EXPECT_EQ(Shown.At(199, 39), PanelColour);
    EXPECT_EQ(TShownPixels(Opaque.Handle()).At(199, 39), clWhite);
}
