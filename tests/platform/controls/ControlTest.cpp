#include "platform/controls/Control.h"
#include "platform/graphics/MemoryBuffer.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

using namespace nivora;

namespace {

TRect Bounds(const TControl& C) {
    return TRect{C.Left(), C.Top(), C.Width(), C.Height()}; // left, top, width, height
}

struct TChildSetup {
    TAlign Align;
    int32_t Width;
    int32_t Height;
    bool Visible;
};

struct TAlignCase {
    const char* Name;
    std::vector<TChildSetup> Children;
    std::vector<TRect> Expected; // left, top, width, height per child
};

class AlignLayoutTest : public testing::TestWithParam<TAlignCase> {};

} // namespace

TEST_P(AlignLayoutTest, ChildrenTakeTheEdgesInOrderAndTheClientTakesTheRest) {
    TScoped<TControl> Parent(nullptr);
    Parent.SetBounds(5, 7, 200, 100);
    std::vector<std::unique_ptr<TControl>> Children;
    for (const TChildSetup& Setup : GetParam().Children) {
        auto Child = std::make_unique<TControl>(nullptr);
        Child->SetBounds(1, 2, Setup.Width, Setup.Height);
        Child->SetVisible(Setup.Visible);
        Child->SetAlign(Setup.Align);
        Child->SetParent(&Parent);
        Children.push_back(std::move(Child));
    }
    for (std::size_t I = 0; I < Children.size(); ++I)
        EXPECT_EQ(Bounds(*Children[I]), GetParam().Expected[I]) << "child " << I;
}

INSTANTIATE_TEST_SUITE_P(
    Layouts, AlignLayoutTest,
    testing::Values(TAlignCase{"TopThenClient",
                               {{alTop, 50, 14, true}, {alClient, 10, 10, true}},
                               {{0, 0, 200, 14}, {0, 14, 200, 86}}},
                    // The client is laid out last even when it comes first.
                    TAlignCase{"ClientBeforeTop",
                               {{alClient, 10, 10, true}, {alTop, 50, 14, true}},
                               {{0, 14, 200, 86}, {0, 0, 200, 14}}},
                    TAlignCase{"AllEdges",
                               {{alTop, 0, 10, true},
                                {alBottom, 0, 20, true},
                                {alLeft, 30, 0, true},
                                {alRight, 40, 0, true},
                                {alClient, 0, 0, true}},
                               {{0, 0, 200, 10},
                                {0, 80, 200, 20},
                                {0, 10, 30, 70},
                                {160, 10, 40, 70},
                                {30, 10, 130, 70}}},
                    TAlignCase{
                        "TopsStack",
                        {{alTop, 0, 10, true},
                         {alTop, 0, 15, true},
                         {alBottom, 0, 5, true},
                         {alBottom, 0, 6, true}},
                        {{0, 0, 200, 10}, {0, 10, 200, 15}, {0, 95, 200, 5}, {0, 89, 200, 6}}},
                    TAlignCase{"HiddenTakesNoRoom",
                               {{alTop, 0, 10, false}, {alClient, 0, 0, true}},
                               {{1, 2, 0, 10}, {0, 0, 200, 100}}},
                    TAlignCase{"UnalignedStays",
                               {{alNone, 20, 30, true}, {alLeft, 25, 0, true}},
                               {{1, 2, 20, 30}, {0, 0, 25, 100}}},
                    TAlignCase{"OverfullLeavesTheClientEmpty",
                               {{alTop, 0, 150, true}, {alClient, 9, 9, true}},
                               {{0, 0, 200, 150}, {0, 150, 200, 0}}}),
    [](const testing::TestParamInfo<TAlignCase>& Info) { return Info.param.Name; });

class ControlTreeTest : public testing::Test {
protected:
    void SetUp() override {
        Parent.SetBounds(0, 0, 300, 200);
        Top.SetHeight(20);
        Top.SetAlign(alTop);
        Top.SetParent(&Parent);
        Client.SetAlign(alClient);
        Client.SetParent(&Parent);
    }
    TScoped<TControl> Parent{nullptr};
    TScoped<TControl> Top{nullptr};
    TScoped<TControl> Client{nullptr};
};

TEST_F(ControlTreeTest, ParentResizeRealigns) {
    Parent.SetBounds(0, 0, 400, 250);
    EXPECT_EQ(Bounds(Top), (TRect{0, 0, 400, 20}));
    EXPECT_EQ(Bounds(Client), (TRect{0, 20, 400, 230}));
}

TEST_F(ControlTreeTest, ChangesOfAnAlignedChildRealignItsSiblings) {
    Top.SetHeight(50);
    EXPECT_EQ(Bounds(Client), (TRect{0, 50, 300, 150}));
    Top.SetVisible(false);
    EXPECT_EQ(Bounds(Client), (TRect{0, 0, 300, 200}));
    Top.SetVisible(true);
    Top.SetAlign(alBottom);
    EXPECT_EQ(Bounds(Top), (TRect{0, 150, 300, 50}));
    EXPECT_EQ(Bounds(Client), (TRect{0, 0, 300, 150}));
}

TEST_F(ControlTreeTest, AlignedChildMovedByHandGoesBack) {
    Client.SetBounds(7, 7, 10, 10);
    EXPECT_EQ(Bounds(Client), (TRect{0, 20, 300, 180}));
}

TEST_F(ControlTreeTest, ChildLeavingOrFreedGivesItsRoomBack) {
    Top.SetParent(nullptr);
    EXPECT_EQ(Parent.ControlCount(), 1);
    EXPECT_EQ(Bounds(Client), (TRect{0, 0, 300, 200}));

    auto Bottom = std::make_unique<TControl>(nullptr);
    Bottom->SetHeight(30);
    Bottom->SetAlign(alBottom);
    Bottom->SetParent(&Parent);
    EXPECT_EQ(Bounds(Client), (TRect{0, 0, 300, 170}));
    Bottom.reset();
    EXPECT_EQ(Parent.ControlCount(), 1);
    EXPECT_EQ(Bounds(Client), (TRect{0, 0, 300, 200}));
}

TEST_F(ControlTreeTest, ReparentingMovesTheChild) {
    TScoped<TControl> Other(nullptr);
    Other.SetBounds(0, 0, 50, 60);
    Client.SetParent(&Other);
    ASSERT_EQ(Parent.ControlCount(), 1);
    EXPECT_EQ(Parent.Controls(0), &Top);
    ASSERT_EQ(Other.ControlCount(), 1);
    EXPECT_EQ(Other.Controls(0), &Client);
    EXPECT_EQ(Client.Parent(), &Other);
    EXPECT_EQ(Bounds(Client), (TRect{0, 0, 50, 60}));
}

TEST(ControlTest, FreedParentLeavesItsChildrenWithoutParent) {
    TScoped<TControl> Child(nullptr);
    {
        TScoped<TControl> Parent(nullptr);
        Child.SetParent(&Parent);
        EXPECT_EQ(Parent.Controls(0), &Child);
    }
    EXPECT_EQ(Child.Parent(), nullptr);
}

TEST(ControlTest, OwnedChildrenAreFreedByTheOwnerNotTheParent) {
    TScoped<TControl> Panel(nullptr);
    {
        TScoped<TControl> Owner(nullptr);
        auto* Child = new TControl(&Owner);
        Child->SetParent(&Panel);
        EXPECT_EQ(Panel.ControlCount(), 1);
    }
    EXPECT_EQ(Panel.ControlCount(), 0);
}

namespace {

class TPaintProbe : public TControl {
public:
    using TControl::TControl;
    TCanvas* SeenCanvas = nullptr;

protected:
    void Paint() override {
        SeenCanvas = Canvas();
        Canvas()->Rectangle(TRect{0, 0, Width(), Height()});
    }
};

} // namespace

TEST(ControlTest, PaintDrawsOnTheCanvasItIsGiven) {
    TScoped<TPaintProbe> Probe(nullptr);
    Probe.SetBounds(0, 0, 8, 4);
    uint16_t Pixels[4 * 8] = {};
    TMemoryCanvas Canvas(TPixelTarget{reinterpret_cast<uint8_t*>(Pixels), 16, 8, 4, pf16bit});
    Probe.PaintWith(Canvas);
    EXPECT_EQ(Probe.SeenCanvas, &Canvas);
    ASSERT_EQ(Canvas.RectangleCalls().size(), 1u);
    EXPECT_EQ(Canvas.RectangleCalls()[0].R, (TRect{0, 0, 8, 4}));
    // No window natively: no canvas outside painting.
    EXPECT_EQ(Probe.Canvas(), nullptr);
}

namespace {

struct TKeyLog {
    std::vector<std::string> Calls;
    TKeyEvent Record(const std::string& Who, bool Consume) {
        return [this, Who, Consume](TObject*, uint16_t& Key, TShiftState) {
            Calls.push_back(Who + ":" + std::to_string(Key));
            if (Consume)
                Key = 0;
        };
    }
};

class TPreviewingForm : public TControl {
public:
    using TControl::TControl;
    bool Preview = false;

protected:
    bool PreviewsKeys() const override { return Preview; }
};

} // namespace

TEST(ControlTest, KeysReachTheFormFirstOnlyWhenItPreviewsThem) {
    struct TCase {
        bool Preview;
        bool FormConsumes;
        std::vector<std::string> Expected;
    };
    const TCase Cases[] = {
        {false, false, {"child:65"}},
        {true, false, {"form:65", "child:65"}},
        {true, true, {"form:65"}},
    };
    for (const TCase& Case : Cases) {
        TScoped<TPreviewingForm> Form(nullptr);
        TScoped<TControl> Panel(nullptr), Child(nullptr);
        Panel.SetParent(&Form);
        Child.SetParent(&Panel);
        Form.Preview = Case.Preview;
        TKeyLog Log;
        Form.OnKeyDown = Log.Record("form", Case.FormConsumes);
        Form.OnKeyUp = Log.Record("form", Case.FormConsumes);
        Child.OnKeyDown = Log.Record("child", false);
        Child.OnKeyUp = Log.Record("child", false);
        uint16_t Key = 65;
        Child.DispatchKeyDown(Key, 0);
        EXPECT_EQ(Log.Calls, Case.Expected) << "key down, preview " << Case.Preview;
        Log.Calls.clear();
        Key = 65;
        Child.DispatchKeyUp(Key, 0);
        EXPECT_EQ(Log.Calls, Case.Expected) << "key up, preview " << Case.Preview;
    }
}

TEST(ControlTest, PreviewingFormSeesKeyPressesOnceWhenItHasTheFocusItself) {
    TScoped<TPreviewingForm> Form(nullptr);
    Form.Preview = true;
    int Seen = 0;
    Form.OnKeyPress = [&](TObject*, char&) { ++Seen; };
    char Key = 'x';
    Form.DispatchKeyPress(Key);
    EXPECT_EQ(Seen, 1);
}

TEST(ControlTest, WheelGoesToOnMouseWheelThenToTheTurnsOwnEvent) {
    struct TCase {
        int32_t Delta;
        bool WheelHandles;
        const char* Expected;
        bool Handled;
    };
    const TCase Cases[] = {
        {120, false, "wheel up ", true},
        {-240, false, "wheel down ", true},
        {120, true, "wheel ", true},
    };
    for (const TCase& Case : Cases) {
        TScoped<TControl> C(nullptr);
        std::string Log;
        C.OnMouseWheel = [&](TObject*, TShiftState, int32_t, TPoint, bool& Handled) {
            Log += "wheel ";
            Handled = Case.WheelHandles;
        };
        C.OnMouseWheelUp = [&](TObject*, TShiftState, TPoint, bool& Handled) {
            Log += "up ";
            Handled = true;
        };
        C.OnMouseWheelDown = [&](TObject*, TShiftState, TPoint, bool& Handled) {
            Log += "down ";
            Handled = true;
        };
        EXPECT_EQ(C.DoMouseWheel(0, Case.Delta, TPoint{}), Case.Handled);
        EXPECT_EQ(Log, Case.Expected);
    }
    TScoped<TControl> Bare(nullptr);
    EXPECT_FALSE(Bare.DoMouseWheel(0, 120, TPoint{}));
}
