/*
 * Checks that radio buttons exclude each other within one parent and when they report a click. A
 * check may come from the program, from the system's button or from Click, and each way unchecks
 * the siblings. The program's checks must stay silent, while Click fires OnClick after the checks
 * have changed.
 */
#include "platform/controls/RadioButton.h"

#include <gtest/gtest.h>

#include <vector>

using namespace nivora;

namespace {

// Two groups: three buttons on one parent, one on another.
class RadioButtonTest : public testing::Test {
protected:
    void SetUp() override {
        for (TRadioButton* B : {&A, &B, &C})
            B->SetParent(&Group);
        Other.SetParent(&OtherGroup);
        // Stays checked through the group tests, as the last value in Checks, to show that the
        // first group does not reach it.
        Other.SetChecked(true);
        for (TRadioButton* B : {&A, &B, &C, &Other})
            B->OnClick = [this](TObject* Sender) { Clicks.push_back(Sender); };
    }
    std::vector<bool> Checks() const {
        return {A.Checked(), B.Checked(), C.Checked(), Other.Checked()};
    }

    TScoped<TControl> Group{nullptr};
    TScoped<TControl> OtherGroup{nullptr};
    // Declared after the groups, so the buttons are destroyed first, while their parents still
    // exist.
    TScoped<TRadioButton> A{nullptr}, B{nullptr}, C{nullptr}, Other{nullptr};
    std::vector<TObject*> Clicks;
};

} // namespace

TEST_F(RadioButtonTest, CheckingOneUnchecksTheOthersOfItsParentOnly) {
    A.SetChecked(true);
    EXPECT_EQ(Checks(), (std::vector<bool>{true, false, false, true}));
    C.SetChecked(true);
    EXPECT_EQ(Checks(), (std::vector<bool>{false, false, true, true}));
    // Unchecking chooses no replacement, so a group may end up with nothing checked.
    C.SetChecked(false);
    EXPECT_EQ(Checks(), (std::vector<bool>{false, false, false, true}));
    EXPECT_TRUE(Clicks.empty()) << "the program's checks are no clicks";
}

TEST_F(RadioButtonTest, TheWindowsCheckIsTakenWithItsGroup) {
    A.SetChecked(true);
    B.TakeWindowChecked(true);
    EXPECT_EQ(Checks(), (std::vector<bool>{false, true, false, true}));
    B.TakeWindowChecked(false);
    EXPECT_EQ(Checks(), (std::vector<bool>{false, false, false, true}));
}

TEST_F(RadioButtonTest, AClickChecksThenFires) {
    A.SetChecked(true);
    // Looks at both buttons during the event, when the change must already be complete.
    B.OnClick = [this](TObject* Sender) {
        EXPECT_TRUE(B.Checked());
        EXPECT_FALSE(A.Checked());
        Clicks.push_back(Sender);
    };
    B.Click();
    // B is already checked, and the click is still reported.
    B.Click();
    EXPECT_EQ(Clicks, (std::vector<TObject*>{&B, &B}));
    // Its click comes from the system's button, not from the mouse handlers.
    C.MouseDown(mbLeft, 0, 2, 2);
    C.MouseUp(mbLeft, 0, 2, 2);
    EXPECT_FALSE(C.Checked());
    EXPECT_EQ(Clicks.size(), 2u);
}
