#include "platform/controls/Button.h"
#include "platform/controls/Edit.h"
#include "platform/controls/Form.h"
#include "platform/controls/Image.h"
#include "platform/controls/Label.h"

#include <gtest/gtest.h>

#include <string>

using namespace nivora;

namespace {

// A form described at 96 pixels per inch like the settings dialog: a banner picture along
// the top, an edit with a browse button beside it (overlapping it by one pixel, as there),
// a button below that touches neither, and a text along the bottom.
class FormScaleTest : public testing::Test {
protected:
    void SetUp() override {
        Form.SetScaled(true);
        Form.SetClientSize(450, 384);
        Banner->SetParent(&Form);
        Banner->Picture().SetPixelFormat(pf24bit);
        Banner->Picture().SetSize(247, 86);
        Banner->SetAlign(alTop);
        Banner->SetAutoSize(true);
        Banner->PictureChanged();
        for (TControl* C : {static_cast<TControl*>(Edit), static_cast<TControl*>(Browse),
                            static_cast<TControl*>(Save)})
            C->SetParent(&Form);
        Edit->SetBounds(88, 256, 313, 21);
        Browse->SetBounds(400, 256, 25, 21);
        Save->SetBounds(168, 312, 113, 33);
        Save->Font().Height = -11;
        Footer->SetParent(&Form);
        Footer->SetAlign(alBottom);
        Footer->SetCaption("Nivora Screensaver");
    }

    TScoped<TForm> Form{nullptr};
    TImage* Banner = new TImage(&Form);
    TEdit* Edit = new TEdit(&Form);
    TButton* Browse = new TButton(&Form);
    TButton* Save = new TButton(&Form);
    TLabel* Footer = new TLabel(&Form);
};

std::string Bounds(const TControl& C) {
    return std::to_string(C.Left()) + "," + std::to_string(C.Top()) + " " +
           std::to_string(C.Width()) + "x" + std::to_string(C.Height());
}

bool Overlap(const TRect& A, const TRect& B) {
    return A.Left < B.Right && B.Left < A.Right && A.Top < B.Bottom && B.Top < A.Bottom;
}

} // namespace

// Edges are scaled, not sizes: what does not meet at 96 does not meet at any DPI, and what
// overlaps there overlaps by no more than scaled.
TEST_F(FormScaleTest, TheDescriptionScalesToEachDpi) {
    const struct {
        int32_t Dpi;
        const char* Client;
        const char* Banner;
        const char* Edit;
        const char* Browse;
        const char* Save;
        int32_t FontHeight;
    } Cases[] = {
        {96, "450x384", "0,0 450x86", "88,256 313x21", "400,256 25x21", "168,312 113x33", -11},
        {120, "563x480", "0,0 563x108", "110,320 391x26", "500,320 31x26", "210,390 141x41", -14},
        {144, "675x576", "0,0 675x129", "132,384 470x32", "600,384 38x32", "252,468 170x50", -17},
        {192, "900x768", "0,0 900x172", "176,512 626x42", "800,512 50x42", "336,624 226x66", -22},
    };
    for (const auto& Case : Cases) {
        SCOPED_TRACE(Case.Dpi);
        Form.ScaleTo(Case.Dpi);
        EXPECT_EQ(Form.PixelsPerInch(), Case.Dpi);
        EXPECT_EQ(std::to_string(Form.ClientWidth()) + "x" + std::to_string(Form.ClientHeight()),
                  Case.Client);
        // The picture is shown as large as the rest: stretched by the same factor.
        EXPECT_EQ(Bounds(*Banner), Case.Banner);
        EXPECT_EQ(Banner->DestRect().Right - Banner->DestRect().Left, MulDiv(247, Case.Dpi, 96));
        EXPECT_EQ(Bounds(*Edit), Case.Edit);
        EXPECT_EQ(Bounds(*Browse), Case.Browse);
        EXPECT_EQ(Bounds(*Save), Case.Save);
        EXPECT_EQ(Save->Font().Height, Case.FontHeight);
        EXPECT_EQ(Save->Font().PixelsPerInch, Case.Dpi);
        EXPECT_EQ(Footer->Top() + Footer->Height(), Form.ClientHeight());
        EXPECT_FALSE(Overlap(Save->BoundsRect(), Edit->BoundsRect()));
        EXPECT_FALSE(Overlap(Save->BoundsRect(), Footer->BoundsRect()));
        EXPECT_LE(Edit->Left() + Edit->Width() - Browse->Left(), MulDiv(1, Case.Dpi, 96) + 1);
        // Back at 96 the description is what it was (every DPI here halves or doubles back
        // exactly).
        Form.ScaleTo(96);
        EXPECT_EQ(Bounds(*Browse), "400,256 25x21");
        EXPECT_EQ(Save->Font().Height, -11);
    }
}

TEST_F(FormScaleTest, AnUnscaledFormKeepsItsPixels) {
    Form.SetScaled(false);
    Form.ScaleTo(192);
    EXPECT_EQ(Form.PixelsPerInch(), 96);
    EXPECT_EQ(Bounds(*Browse), "400,256 25x21");
    EXPECT_EQ(Save->Font().Height, -11);
}
