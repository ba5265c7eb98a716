#include "platform/controls/ColorButton.h"
#include "platform/controls/Control.h"
#include "platform/controls/Form.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace nivora;

namespace {

struct TPress {
    TMouseButton Button;
    TPoint Down;
    TPoint Up;
    bool Clicks;
};

class ControlClickTest : public testing::TestWithParam<TPress> {};

} // namespace

TEST_P(ControlClickTest, ALeftButtonPressedAndReleasedOverTheControlClicks) {
    TScoped<TControl> Control(nullptr);
    Control.SetBounds(10, 10, 40, 20);
    std::vector<std::string> Log;
    Control.OnMouseUp = [&](TObject*, TMouseButton, TShiftState, int32_t, int32_t) {
        Log.push_back("up");
    };
    Control.OnClick = [&](TObject* Sender) {
        EXPECT_EQ(Sender, &Control);
        Log.push_back("click");
    };
    const TPress& P = GetParam();
    Control.MouseDown(P.Button, 0, P.Down.X, P.Down.Y);
    Control.MouseUp(P.Button, 0, P.Up.X, P.Up.Y);
    const std::vector<std::string> Expected =
        P.Clicks ? std::vector<std::string>{"up", "click"} : std::vector<std::string>{"up"};
    EXPECT_EQ(Log, Expected);
}

INSTANTIATE_TEST_SUITE_P(Presses, ControlClickTest,
                         testing::Values(TPress{mbLeft, {5, 5}, {6, 7}, true},
                                         TPress{mbLeft, {0, 0}, {39, 19}, true},
                                         // Released off the control: no click.
                                         TPress{mbLeft, {5, 5}, {40, 5}, false},
                                         TPress{mbLeft, {5, 5}, {5, -1}, false},
                                         TPress{mbRight, {5, 5}, {5, 5}, false},
                                         TPress{mbMiddle, {5, 5}, {5, 5}, false}));

TEST(ControlInputTest, AReleaseWithoutItsPressIsNoClick) {
    TScoped<TControl> Control(nullptr);
    Control.SetBounds(0, 0, 40, 20);
    int Clicks = 0;
    Control.OnClick = [&](TObject*) { ++Clicks; };
    Control.MouseUp(mbLeft, 0, 5, 5);
    Control.MouseDown(mbLeft, 0, 5, 5);
    Control.MouseUp(mbLeft, 0, 5, 5);
    Control.MouseUp(mbLeft, 0, 5, 5);
    EXPECT_EQ(Clicks, 1);
}

TEST(ControlInputTest, EnterAndLeaveFireOncePerVisit) {
    TScoped<TControl> Control(nullptr);
    std::vector<std::string> Log;
    Control.OnMouseEnter = [&](TObject*) { Log.push_back("enter"); };
    Control.OnMouseLeave = [&](TObject*) { Log.push_back("leave"); };
    Control.MouseLeave();
    Control.MouseEnter();
    EXPECT_TRUE(Control.MouseInControl());
    Control.MouseEnter();
    Control.MouseLeave();
    Control.MouseLeave();
    Control.MouseEnter();
    EXPECT_EQ(Log, (std::vector<std::string>{"enter", "leave", "enter"}));
}

TEST(ControlInputTest, ParentColorFollowsTheParentUntilAColorIsSet) {
    TScoped<TControl> Parent(nullptr);
    TScoped<TControl> Child(nullptr);
    TScoped<TControl> GrandChild(nullptr);
    Parent.SetColor(clBtnFace);
    Child.SetParentColor(true);
    GrandChild.SetParentColor(true);
    GrandChild.SetParent(&Child);
    Child.SetParent(&Parent);
    EXPECT_EQ(Child.Color(), clBtnFace);
    EXPECT_EQ(GrandChild.Color(), clBtnFace);

    Parent.SetColor(clWhite);
    EXPECT_EQ(GrandChild.Color(), clWhite);

    Child.SetColor(clBlack);
    EXPECT_FALSE(Child.ParentColor());
    Parent.SetColor(clGray);
    EXPECT_EQ(Child.Color(), clBlack);
    EXPECT_EQ(GrandChild.Color(), clBlack);

    Child.SetParentColor(true);
    EXPECT_EQ(GrandChild.Color(), clGray);
}

TEST(ControlInputTest, WithoutAWindowTheClientSizeIsTheSize) {
    TScoped<TForm> Form(nullptr);
    Form.SetClientWidth(450);
    Form.SetClientHeight(384);
    EXPECT_EQ(Form.Width(), 450);
    EXPECT_EQ(Form.Height(), 384);
    EXPECT_EQ(Form.ClientWidth(), 450);
}

TEST(ColorButtonTest, ShowsButtonFaceAtFirstAndTakesItsClicksFromTheSystem) {
    TScoped<TColorButton> Button(nullptr);
    Button.SetBounds(168, 312, 113, 33);
    EXPECT_EQ(Button.Color(), clBtnFace);
    EXPECT_FALSE(Button.ParentColor());
    int Clicks = 0;
    Button.OnClick = [&](TObject*) { ++Clicks; };
    // The system's button reports its clicks, so the mouse handlers must not.
    Button.MouseDown(mbLeft, 0, 5, 5);
    Button.MouseUp(mbLeft, 0, 5, 5);
    EXPECT_EQ(Clicks, 0);
    Button.Click();
    EXPECT_EQ(Clicks, 1);

    // The hover colours as a handler sets them.
    Button.OnMouseEnter = [&](TObject*) { Button.SetColor(0x0000FF00); };
    Button.OnMouseLeave = [&](TObject*) { Button.SetColor(clBtnFace); };
    Button.MouseEnter();
    EXPECT_EQ(Button.Color(), 0x0000FF00u);
    Button.MouseLeave();
    EXPECT_EQ(Button.Color(), clBtnFace);
}
