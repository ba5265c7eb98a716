#include "shell/ClipboardGuard.h"
#include "../platform/ClipboardTestSupport.h"

#ifndef _WIN32
#include "platform/headless/system/MemoryClipboard.h"
#endif

#include <gtest/gtest.h>

using namespace nivora;
using namespace nivora::test;

namespace {

// Under Wine the real clipboard, which also offers converted forms of what was put there;
// the checks look only at the formats each test put.
class ClipboardGuardTest : public ::testing::Test {
protected:
    void SetUp() override {
        Html = TClipboard::RegisterFormat("HTML Format");
        Rtf = TClipboard::RegisterFormat("Rich Text Format");
        Clipboard().Clear();
    }
    void TearDown() override {
#ifndef _WIN32
        SetMemoryClipboardOwnerHung(false);
#endif
        Clipboard().Clear();
    }

    // What another program does when it copies something.
    static void Copy(const std::vector<TClipboardFormat>& Formats) {
        Clipboard().Open();
        Clipboard().Clear();
        for (const TClipboardFormat& F : Formats)
            Clipboard().SetData(F.Format, F.Data);
        Clipboard().Close();
    }

    static void ExpectOnClipboard(const std::vector<TClipboardFormat>& Formats) {
        for (const TClipboardFormat& F : Formats)
            EXPECT_EQ(Clipboard().GetData(F.Format), F.Data) << F.Format;
    }

    // What Print Screen leaves: a bitmap's device-independent form.
    const std::vector<TClipboardFormat> Screenshot = {{cfDib, {40, 0, 0, 0, 1, 2, 3}}};

    uint32_t Html = 0;
    uint32_t Rtf = 0;
    TClipboardGuard Guard;
};

} // namespace

TEST_F(ClipboardGuardTest, OnlyAPictureIsUndone) {
    const std::vector<TClipboardFormat> Start = {{cfText, ClipText("saved text")},
                                                 {Html, ClipText("<b>saved</b>")}};
    const std::vector<TClipboardFormat> Text = {{cfText, ClipText("copied meanwhile")}};
    const std::vector<TClipboardFormat> PictureAndText = {{cfDib, {1, 2}},
                                                          {cfText, ClipText("caption")}};
    const std::vector<TClipboardFormat> PictureAndPalette = {{cfDibV5, {1, 2}},
                                                             {cfPalette, {0, 0, 0, 0}}};
    struct {
        const char* Name;
        const std::vector<TClipboardFormat>* Meanwhile; // nullptr: cleared
        bool Undone;
    } const Cases[] = {
        {"text copied", &Text, false},
        {"cleared", nullptr, false}, // a password manager's clearing holds
        {"a screenshot", &Screenshot, true},
        {"a picture and its palette", &PictureAndPalette, true},
        {"a picture with text", &PictureAndText, false},
    };
    for (const auto& Case : Cases) {
        Copy(Start);
        TClipboardGuard Guard;
        ASSERT_TRUE(Guard.Save());
        if (Case.Meanwhile != nullptr)
            Copy(*Case.Meanwhile);
        else
            Clipboard().Clear();
        EXPECT_EQ(Guard.Restore(), Case.Undone) << Case.Name;
        if (Case.Undone) {
            ExpectOnClipboard(Start);
        } else if (Case.Meanwhile != nullptr) {
            ExpectOnClipboard(*Case.Meanwhile);
        } else {
            EXPECT_TRUE(Clipboard().Formats().empty()) << Case.Name;
        }
    }
}

TEST_F(ClipboardGuardTest, EmptyAtStartIsEmptyAgainAfterAScreenshot) {
    EXPECT_TRUE(Guard.Save());
    EXPECT_TRUE(Guard.SavedFormats().empty());
    Copy(Screenshot);
    EXPECT_TRUE(Guard.Restore());
    EXPECT_TRUE(Clipboard().Formats().empty());
    EXPECT_FALSE(Guard.Restore());
}

TEST_F(ClipboardGuardTest, OtherFormatsAloneComeBack) {
    const std::vector<TClipboardFormat> Start = {{Rtf, ClipText("{\\rtf1 only}")},
                                                 {Html, ClipText("<i>only</i>")}};
    Copy(Start);
    Guard.Save();
    Copy(Screenshot);
    ASSERT_TRUE(Guard.Restore());
    ExpectOnClipboard(Start);
    EXPECT_FALSE(Clipboard().HasFormat(cfDib));
}

TEST_F(ClipboardGuardTest, UnchangedClipboardIsLeftAlone) {
    Copy({{cfText, ClipText("kept")}});
    Guard.Save();
    const uint32_t Sequence = TClipboard::SequenceNumber();
    EXPECT_FALSE(Guard.Restore());
    EXPECT_FALSE(Guard.Restore());
    EXPECT_EQ(TClipboard::SequenceNumber(), Sequence);
    ExpectOnClipboard({{cfText, ClipText("kept")}});
}

TEST_F(ClipboardGuardTest, RestoresAgainAfterEachScreenshot) {
    Copy({{Html, ClipText("<p>saved</p>")}});
    Guard.Save();
    for (const char* Round : {"first", "second"}) {
        Copy(Screenshot);
        EXPECT_TRUE(Guard.Restore()) << Round;
        ExpectOnClipboard({{Html, ClipText("<p>saved</p>")}});
        EXPECT_FALSE(Clipboard().HasFormat(cfDib)) << Round;
        // Our own restore is no change.
        EXPECT_FALSE(Guard.Restore()) << Round;
    }
}

TEST_F(ClipboardGuardTest, NothingSavedNothingRestored) {
    Copy(Screenshot);
    EXPECT_FALSE(Guard.HasSaved());
    EXPECT_FALSE(Guard.Restore());
    ExpectOnClipboard(Screenshot);
}

// The saver runs all the same: it goes without its copy rather than fail or wait.
TEST_F(ClipboardGuardTest, ClipboardHeldByAnotherProgramIsGoneWithout) {
    {
        TOtherClipboardHolder Other;
        EXPECT_FALSE(Guard.Save());
    }
    EXPECT_FALSE(Clipboard().IsOpen());
    EXPECT_FALSE(Guard.HasSaved());
    Copy(Screenshot);
    EXPECT_FALSE(Guard.Restore());
}

TEST_F(ClipboardGuardTest, HeldClipboardSkipsTheRestoreWhichCanBeTriedAgain) {
    Copy({{cfText, ClipText("saved")}});
    Guard.Save();
    Copy(Screenshot);
    {
        TOtherClipboardHolder Other;
        EXPECT_FALSE(Guard.Restore());
    }
    EXPECT_FALSE(Clipboard().IsOpen());
    EXPECT_TRUE(Guard.Restore());
    ExpectOnClipboard({{cfText, ClipText("saved")}});
}

#ifndef _WIN32
TEST_F(ClipboardGuardTest, OwnerThatDoesNotAnswerIsNotWaitedFor) {
    Copy({{cfText, ClipText("rendered on request")}});
    SetMemoryClipboardOwnerHung(true);
    EXPECT_FALSE(Guard.Save());
    EXPECT_FALSE(Clipboard().IsOpen());
    SetMemoryClipboardOwnerHung(false);

    ASSERT_TRUE(Guard.Save());
    Copy(Screenshot);
    SetMemoryClipboardOwnerHung(true);
    EXPECT_FALSE(Guard.Restore()) << "clearing would wait on the owner";
    SetMemoryClipboardOwnerHung(false);
    ExpectOnClipboard(Screenshot);
    EXPECT_TRUE(Guard.Restore());
}

TEST_F(ClipboardGuardTest, DataOnlyItsOwnerCanReadIsNotKept) {
    Copy({{cfText, ClipText("saved")}});
    PutMemoryClipboardHandle(cfOwnerDisplay);
    Guard.Save();
    ASSERT_EQ(Guard.SavedFormats().size(), 1u);
    EXPECT_EQ(Guard.SavedFormats()[0].Format, cfText);
    Copy(Screenshot);
    ASSERT_TRUE(Guard.Restore());
    EXPECT_EQ(Clipboard().Formats(), std::vector<uint32_t>{cfText});
}
#endif
