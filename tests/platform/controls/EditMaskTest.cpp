#include "platform/controls/EditMask.h"
#include "platform/controls/MaskEdit.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace nivora;

namespace {

struct TApplyCase {
    const char* Mask;
    const char* Text;
    const char* Applied;
    bool Fits;
};

class EditMaskApplyTest : public testing::TestWithParam<TApplyCase> {};

} // namespace

TEST_P(EditMaskApplyTest, KeepsTheDigitsThatHavePlaces) {
    const TEditMask Mask(GetParam().Mask);
    EXPECT_EQ(Mask.Apply(GetParam().Text), GetParam().Applied);
    EXPECT_EQ(Mask.Fits(GetParam().Text), GetParam().Fits);
}

INSTANTIATE_TEST_SUITE_P(Cases, EditMaskApplyTest,
                         testing::Values(TApplyCase{"99999;0", "700", "700", true},
                                         TApplyCase{"99999;0", "", "", true},
                                         TApplyCase{"99999;0", "99999", "99999", true},
                                         TApplyCase{"99999;0", "123456", "12345", false},
                                         TApplyCase{"99999;0", "7a0", "70", false},
                                         TApplyCase{"99999;0", "-12", "12", false},
                                         TApplyCase{"99999;0", " 12", "12", false},
                                         TApplyCase{"99999;0", "n/a", "", false},
                                         // Literals take no place: "00-00" holds four digits.
                                         TApplyCase{"00-00;0", "12345", "1234", false},
                                         TApplyCase{"\\9\\09;0", "12", "1", false},
                                         // No mask: any text.
                                         TApplyCase{"", "n/a", "n/a", true}));

TEST(EditMaskTest, PlacesAndKeys) {
    struct TCase {
        const char* Mask;
        bool Masked;
        int32_t MaxLength;
    };
    for (const TCase& Case :
         {TCase{"99999;0", true, 5}, TCase{"99999", true, 5}, TCase{"(999) 999;1;_", true, 6},
          TCase{";0", false, 0}, TCase{"", false, 0}}) {
        const TEditMask Mask(Case.Mask);
        EXPECT_EQ(Mask.IsMasked(), Case.Masked) << Case.Mask;
        EXPECT_EQ(Mask.MaxLength(), Case.MaxLength) << Case.Mask;
    }
    const TEditMask Digits("99999;0");
    for (const char Ch : std::string("0123456789\b\x03\x16\x18\x1a\x7f"))
        EXPECT_TRUE(Digits.AcceptsKey(Ch)) << int(Ch);
    for (const char Ch : std::string("aZ -+.,/:;_\xe4"))
        EXPECT_FALSE(Digits.AcceptsKey(Ch)) << int(Ch);
    EXPECT_TRUE(TEditMask("").AcceptsKey('a'));
}

namespace {

class MaskEditTest : public testing::Test {
protected:
    void SetUp() override {
        Edit.SetEditMask("99999;0");
        Edit.OnChange = [this](TObject* Sender) {
            EXPECT_EQ(Sender, &Edit);
            Changes.push_back(Edit.Text());
        };
    }
    // What the window would do with a typed character: the control may refuse it first.
    bool Type(char Ch) {
        Edit.DispatchKeyPress(Ch);
        return Ch != 0;
    }

    TScoped<TMaskEdit> Edit{nullptr};
    std::vector<std::string> Changes;
};

} // namespace

TEST_F(MaskEditTest, TheMaskLimitsTheLengthAndRefusesTypedNonDigits) {
    EXPECT_EQ(Edit.MaxLength(), 5);
    for (const char Ch : std::string("0123456789\b\x16"))
        EXPECT_TRUE(Type(Ch)) << int(Ch);
    for (const char Ch : std::string("a-. "))
        EXPECT_FALSE(Type(Ch)) << Ch;

    // The control's own handler sees the key first and may change it.
    Edit.OnKeyPress = [](TObject*, char& Key) {
        if (Key == 'o')
            Key = '0';
    };
    EXPECT_TRUE(Type('o'));
}

TEST_F(MaskEditTest, ProgramTextKeepsWhatFitsAndReportsChanges) {
    Edit.SetText("700");
    Edit.SetText("700");
    Edit.SetText("12a345678");
    Edit.SetText("n/a");
    EXPECT_EQ(Changes, (std::vector<std::string>{"700", "12345", ""}));
    EXPECT_EQ(Edit.Text(), "");
}

TEST_F(MaskEditTest, WindowTextThatDoesNotFitIsTakenOut) {
    Edit.SetText("12");
    Changes.clear();
    Edit.TakeWindowText("123");
    Edit.TakeWindowText("123"); // the window repeats what it shows: no change
    Edit.TakeWindowText("1x23");
    EXPECT_EQ(Edit.Text(), "123");
    EXPECT_EQ(Changes, (std::vector<std::string>{"123"}));
}

TEST_F(MaskEditTest, PastesAreTakenWholeOrNotAtAll) {
    EXPECT_TRUE(Edit.CanPaste("4711"));
    EXPECT_TRUE(Edit.CanPaste("")); // the window cuts what is too long
    EXPECT_FALSE(Edit.CanPaste("47a11"));
    EXPECT_FALSE(Edit.CanPaste("4711\r\n"));
    Edit.SetEditMask("");
    EXPECT_TRUE(Edit.CanPaste("any text"));
}

TEST_F(MaskEditTest, ANewMaskRefitsTheTextAndShortensMaxLength) {
    Edit.SetText("12345");
    Edit.SetEditMask("999;0");
    EXPECT_EQ(Edit.Text(), "123");
    EXPECT_EQ(Edit.MaxLength(), 3);
    // A longer mask leaves a shorter limit set by hand alone.
    Edit.SetMaxLength(2);
    Edit.SetEditMask("9999;0");
    EXPECT_EQ(Edit.MaxLength(), 2);
}

TEST(EditTest, TextChangesFireOnChangeOnce) {
    TScoped<TEdit> Edit(nullptr);
    int Changes = 0;
    Edit.OnChange = [&](TObject*) { ++Changes; };
    Edit.SetText("C:\\snow.bmp");
    Edit.SetText("C:\\snow.bmp");
    Edit.TakeWindowText("C:\\snow.bmp");
    EXPECT_EQ(Changes, 1);
    Edit.TakeWindowText("C:\\snow2.bmp");
    EXPECT_EQ(Edit.Text(), "C:\\snow2.bmp");
    EXPECT_EQ(Edit.Caption(), Edit.Text());
    EXPECT_EQ(Changes, 2);
    Edit.SetMaxLength(-3);
    EXPECT_EQ(Edit.MaxLength(), 0);
}
