#include "shell/ClipboardGuard.h"
#include "../platform/ClipboardTestSupport.h"

#ifndef _WIN32
#include "platform/portable/MemoryClipboard.h"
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
    void TearDown() override { Clipboard().Clear(); }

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

    uint32_t Html = 0;
    uint32_t Rtf = 0;
    TClipboardGuard Guard;
};

} // namespace

TEST_F(ClipboardGuardTest, EmptyAtStartIsEmptyAgainAfterRestore) {
    Guard.Save();
    EXPECT_TRUE(Guard.SavedFormats().empty());
    Copy({{cfText, ClipText("meanwhile")}});
    EXPECT_TRUE(Guard.Restore());
    EXPECT_TRUE(Clipboard().Formats().empty());
    EXPECT_FALSE(Guard.Restore());
}

TEST_F(ClipboardGuardTest, EveryFormatComesBack) {
    const std::vector<TClipboardFormat> Start = {
        {cfText, ClipText("saved text")},
        {Html, ClipText("<b>saved</b>")},
        {Rtf, ClipText("{\\rtf1 saved}")},
    };
    Copy(Start);
    Guard.Save();
    Copy({{cfText, ClipText("copied meanwhile")}});
    ASSERT_TRUE(Guard.Restore());
    ExpectOnClipboard(Start);
}

TEST_F(ClipboardGuardTest, OtherFormatsAloneComeBack) {
    const std::vector<TClipboardFormat> Start = {{Rtf, ClipText("{\\rtf1 only}")},
                                                 {Html, ClipText("<i>only</i>")}};
    Copy(Start);
    Guard.Save();
    Copy({{cfText, ClipText("copied meanwhile")}});
    ASSERT_TRUE(Guard.Restore());
    ExpectOnClipboard(Start);
    EXPECT_FALSE(Clipboard().HasFormat(cfText));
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

TEST_F(ClipboardGuardTest, RestoresAgainAfterEachChange) {
    Copy({{Html, ClipText("<p>saved</p>")}});
    Guard.Save();
    for (const char* Meanwhile : {"first", "second"}) {
        Copy({{cfText, ClipText(Meanwhile)}});
        EXPECT_TRUE(Guard.Restore()) << Meanwhile;
        ExpectOnClipboard({{Html, ClipText("<p>saved</p>")}});
        EXPECT_FALSE(Clipboard().HasFormat(cfText)) << Meanwhile;
        // Our own restore is no change.
        EXPECT_FALSE(Guard.Restore()) << Meanwhile;
    }
}

TEST_F(ClipboardGuardTest, NothingSavedNothingRestored) {
    Copy({{cfText, ClipText("someone else's")}});
    EXPECT_FALSE(Guard.HasSaved());
    EXPECT_FALSE(Guard.Restore());
    ExpectOnClipboard({{cfText, ClipText("someone else's")}});
}

TEST_F(ClipboardGuardTest, HeldClipboardFailsTheSaveAndLeavesNothingSaved) {
    {
        TOtherClipboardHolder Other;
        EXPECT_THROW(Guard.Save(), EClipboardException);
    }
    EXPECT_FALSE(Guard.HasSaved());
    Copy({{cfText, ClipText("someone else's")}});
    EXPECT_FALSE(Guard.Restore());
}

TEST_F(ClipboardGuardTest, HeldClipboardFailsTheRestoreWhichCanBeTriedAgain) {
    Copy({{cfText, ClipText("saved")}});
    Guard.Save();
    Copy({{cfText, ClipText("meanwhile")}});
    {
        TOtherClipboardHolder Other;
        EXPECT_THROW(Guard.Restore(), EClipboardException);
    }
    EXPECT_FALSE(Clipboard().IsOpen());
    EXPECT_TRUE(Guard.Restore());
    ExpectOnClipboard({{cfText, ClipText("saved")}});
}

#ifndef _WIN32
TEST_F(ClipboardGuardTest, DataOnlyItsOwnerCanReadIsNotKept) {
    Copy({{cfText, ClipText("saved")}});
    PutMemoryClipboardHandle(cfOwnerDisplay);
    Guard.Save();
    ASSERT_EQ(Guard.SavedFormats().size(), 1u);
    EXPECT_EQ(Guard.SavedFormats()[0].Format, cfText);
    Copy({{Html, ClipText("meanwhile")}});
    ASSERT_TRUE(Guard.Restore());
    EXPECT_EQ(Clipboard().Formats(), std::vector<uint32_t>{cfText});
}
#endif
