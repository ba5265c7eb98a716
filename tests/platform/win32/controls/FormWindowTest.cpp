/*
 * Runs a form and its child controls against real Win32 windows and checks that each side follows
 * the other. The fixture builds a borderless 320 x 240 form with a 14-pixel title on top and a box
 * filling the rest, but does not show it; windows exist only after Show, so a test that needs a
 * handle shows the form first. Input is fed with SendMessageA, which returns only after the window
 * procedure has run, so the handlers' effects can be checked on the next line. What the controls
 * record is then compared with what the system reports through handles, rectangles and pixels.
 */
#include "platform/win32/WindowTestSupport.h"

#include "platform/controls/Form.h"
#include "sprites/SpriteSurface.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

using namespace nivora;
using namespace nivora::test;

namespace {

// Paints its client area in its colour with a pen-coloured frame, and keeps what it saw.
class TPaintedBox : public TControl {
public:
    using TControl::TControl;
    int Paints = 0;
    TRect LastClip;
    TColor Frame = clBlack;

protected:
    // The clip box is noted on every paint, so a test can tell a partial repaint from a full one.
    // Rectangle draws its outline with the pen and fills with the brush, so pixel (0, 0) shows
    // Frame and the inside shows Color().
    void Paint() override {
        ++Paints;
        LastClip = Canvas()->ClipRect();
        Canvas()->Brush() = TBrush{Color(), bsSolid};
        Canvas()->Pen().Color = Frame;
        Canvas()->Rectangle(ClientRect());
    }
};

struct TMouseCall {
    std::string What;
    TMouseButton Button;
    TShiftState Shift;
    int32_t X, Y;
    friend bool operator==(const TMouseCall&, const TMouseCall&) = default;
};

// The test library prints values with this when a comparison fails. It must stay in the same
// namespace as TMouseCall to be found.
std::ostream& operator<<(std::ostream& S, const TMouseCall& C) {
    return S << C.What << " b" << int(C.Button) << " s" << int(C.Shift) << " (" << C.X << "," << C.Y
             << ")";
}

class FormWindowTest : public testing::Test {
protected:
    // Colours are 0x00BBGGRR: the title is red, the box green and its frame blue, so a wrong pixel
    // shows which control painted it. On the borderless form the box gets rows 14 to 240.
    void SetUp() override {
        Form.SetBorderStyle(bsNone);
        Form.SetFormStyle(fsStayOnTop);
        Form.SetBounds(0, 0, 320, 240);
        Form.SetColor(0x00204060);
        Title.SetParent(&Form);
        Title.SetHeight(14);
        Title.SetAlign(alTop);
        Title.SetColor(0x000000FF);
        Box.SetParent(&Form);
        Box.SetAlign(alClient);
        Box.SetColor(0x0000FF00);
        Box.Frame = 0x00FF0000;
    }

    // Members are destroyed in reverse order, so both children go before the form that is their
    // parent.
    TScoped<TForm> Form{nullptr};
    TScoped<TPaintedBox> Title{nullptr};
    TScoped<TPaintedBox> Box{nullptr};
};

} // namespace

TEST_F(FormWindowTest, WindowsAreMadeWhenTheFormShowsAndNestAsTheControls) {
    EXPECT_FALSE(Form.HandleAllocated());
    EXPECT_FALSE(Box.HandleAllocated());
    Form.Show();
    ASSERT_TRUE(Form.HandleAllocated());
    ASSERT_TRUE(Box.HandleAllocated());
    EXPECT_TRUE(IsWindowVisible(static_cast<HWND>(Form.Handle())));
    EXPECT_EQ(GetParent(static_cast<HWND>(Box.Handle())), Form.Handle());

    // A control joining a form that has its window gets one at once; leaving, it loses it.
    TScoped<TPaintedBox> Late(nullptr);
    Late.SetParent(&Box);
    ASSERT_TRUE(Late.HandleAllocated());
    EXPECT_EQ(GetParent(static_cast<HWND>(Late.Handle())), Box.Handle());
    // Kept before the parent is taken away, because the control has no handle afterwards and
    // IsWindow needs the old one.
    HWND LateWindow = static_cast<HWND>(Late.Handle());
    Late.SetParent(nullptr);
    EXPECT_FALSE(Late.HandleAllocated());
    EXPECT_FALSE(IsWindow(LateWindow));

    HWND BoxWindow = static_cast<HWND>(Box.Handle());
    Box.SetParent(nullptr);
    EXPECT_FALSE(IsWindow(BoxWindow));
}

// A screensaver's window is no task: neither in the taskbar nor in the task switcher.
TEST_F(FormWindowTest, FormOutOfTheTaskbarIsAToolWindow) {
    // Asks for the handle on every call, since the form may have a different window after
    // DestroyHandle and Show.
    const auto ToolWindow = [this] {
        return (GetWindowLongPtrA(static_cast<HWND>(Form.Handle()), GWL_EXSTYLE) &
                WS_EX_TOOLWINDOW) != 0;
    };
    Form.Show();
    EXPECT_FALSE(ToolWindow());
    Form.Hide();
    Form.SetShowInTaskbar(false);
    // Checked while the form is still hidden: the style must be there without waiting for the next
    // Show.
    EXPECT_TRUE(ToolWindow());
    // The new window starts from nothing, so the setting has to be remembered by the form and not
    // only in the old window's style.
    Form.DestroyHandle();
    Form.Show();
    EXPECT_TRUE(ToolWindow()) << "made again, as it was";
}

TEST_F(FormWindowTest, HotKeysReachTheFormWithTheirIdentifier) {
    std::vector<int32_t> Ids;
    Form.OnHotKey = [&Ids](TObject*, int32_t Id) { Ids.push_back(Id); };
    Form.Show();
    // The identifier travels in wParam and the key in lParam. Sending the message directly needs
    // no registered hot key, and the second one, with an lParam of 0, shows that the identifier
    // alone is enough.
    SendMessageA(static_cast<HWND>(Form.Handle()), WM_HOTKEY, 101, MAKELPARAM(0, VK_SNAPSHOT));
    SendMessageA(static_cast<HWND>(Form.Handle()), WM_HOTKEY, 7, 0);
    EXPECT_EQ(Ids, (std::vector<int32_t>{101, 7}));
}

TEST_F(FormWindowTest, DisplayChangeReachesTheForm) {
    int32_t Changes = 0;
    Form.OnDisplayChange = [&Changes](TObject*) { ++Changes; };
    Form.Show();
    // The message carries the colour depth in wParam and the new width and height in lParam; the
    // handler is given only the sender.
    SendMessageA(static_cast<HWND>(Form.Handle()), WM_DISPLAYCHANGE, 32, MAKELPARAM(2646, 1024));
    EXPECT_EQ(Changes, 1);
}

// The saver's credit line over several monitors: no longer aligned, it lies over the surface,
// which then covers the whole form, and must stay in front of it.
TEST_F(FormWindowTest, ALabelOverTheClientControlStaysInFront) {
    Form.Show();
    Title.SetAlign(alNone);
    Title.SetBounds(40, 0, 100, 14);
    // Without alignment the title gives up its strip, so the top of the box moves from 14 to 0 and
    // the two windows overlap.
    EXPECT_EQ(Box.BoundsRect(), (TRect{0, 0, 320, 240}));
    const HWND FormWindow = static_cast<HWND>(Form.Handle());
    // The system answers with the frontmost child at the point. The title spans x from 40 to 140,
    // so x = 60 lies on both windows and must give the title, while x = 20 lies on the box alone.
    EXPECT_EQ(ChildWindowFromPoint(FormWindow, POINT{60, 5}), Title.Handle());
    EXPECT_EQ(ChildWindowFromPoint(FormWindow, POINT{20, 5}), Box.Handle());
}

TEST_F(FormWindowTest, AlignedWindowsFollowAResize) {
    Form.Show();
    Form.SetBounds(0, 0, 400, 300);
    EXPECT_EQ(Title.BoundsRect(), (TRect{0, 0, 400, 14}));
    EXPECT_EQ(Box.BoundsRect(), (TRect{0, 14, 400, 300}));
    // The real window is measured as well, since correct bounds in the control would not prove
    // that its window was moved.
    const RECT Window = ClientBoundsInParent(Box.Handle());
    EXPECT_EQ(Window.left, 0);
    EXPECT_EQ(Window.top, 14);
    EXPECT_EQ(Window.right, 400);
    EXPECT_EQ(Window.bottom, 300);
}

TEST_F(FormWindowTest, BorderedFormLaysOutItsClientArea) {
    Form.SetBorderStyle(bsSizeable);
    Form.Show();
    RECT Client{};
    GetClientRect(static_cast<HWND>(Form.Handle()), &Client);
    // If the client area were as tall as the form, the next check could not tell a layout by
    // client size from one by outer size.
    ASSERT_LT(Client.bottom, 240) << "a sizeable form has a caption";
    EXPECT_EQ(Box.BoundsRect(), (TRect{0, 14, Client.right, Client.bottom}));

    // Sized by the system, not by us: the control still hears of it.
    SetWindowPos(static_cast<HWND>(Form.Handle()), nullptr, 0, 0, 360, 280,
                 SWP_NOMOVE | SWP_NOZORDER);
    EXPECT_EQ(Form.Width(), 360);
    // Read again, as the rectangle from before the resize is out of date. Form.Width() counts the
    // borders, so 360 is the outer width and the box gets less.
    GetClientRect(static_cast<HWND>(Form.Handle()), &Client);
    EXPECT_EQ(Box.BoundsRect(), (TRect{0, 14, Client.right, Client.bottom}));
}

TEST_F(FormWindowTest, MaximizedFormTakesTheSizeTheSystemGivesIt) {
    Form.SetWindowState(wsMaximized);
    Form.Show();
    RECT Window{};
    // The size depends on the screen, so the expected bounds are taken from the system and only
    // the growth beyond 320 is fixed.
    GetWindowRect(static_cast<HWND>(Form.Handle()), &Window);
    EXPECT_GT(Form.Width(), 320);
    EXPECT_EQ(Form.BoundsRect(), (TRect{Window.left, Window.top, Window.right, Window.bottom}));
    EXPECT_EQ(Box.Width(), Form.ClientWidth());
}

TEST_F(FormWindowTest, PaintDrawsThroughTheWindowCanvas) {
    Form.Show();
    // Every control has a window with its own invalid area, so each is updated by itself. This
    // also leaves nothing pending, without which the partial repaint below would have a larger
    // clip box.
    Form.Update();
    Box.Update();
    Title.Update();
    // At least one, not exactly one: the system may ask for more paints while the window is being
    // shown.
    ASSERT_GE(Box.Paints, 1);
    EXPECT_EQ(WindowPixel(Box.Handle(), 0, 0), 0x00FF0000u);   // the frame
    EXPECT_EQ(WindowPixel(Box.Handle(), 50, 50), 0x0000FF00u); // the inside
    EXPECT_EQ(WindowPixel(Title.Handle(), 50, 7), 0x000000FFu);

    // A part made invalid is painted with the clip box of that part.
    RECT Part{10, 20, 30, 40};
    InvalidateRect(static_cast<HWND>(Box.Handle()), &Part, FALSE);
    const int Before = Box.Paints;
    Box.Update();
    EXPECT_EQ(Box.Paints, Before + 1);
    EXPECT_EQ(Box.LastClip, (TRect{10, 20, 30, 40}));
}

TEST_F(FormWindowTest, WindowCanvasDrawsOutsidePaint) {
    Form.Show();
    Form.Update();
    Box.Update();
    TCanvas* Canvas = Box.Canvas();
    ASSERT_NE(Canvas, nullptr);
    // Asking twice must give the same canvas, or a brush set through one call would be lost to the
    // next.
    EXPECT_EQ(Canvas, Box.Canvas());
    Canvas->Brush() = TBrush{0x00123456, bsSolid};
    Canvas->FillRect(TRect{5, 5, 15, 15});
    // GDI may hold drawing calls back in a batch; they have to be carried out before the pixel is
    // read.
    GdiFlush();
    EXPECT_EQ(WindowPixel(Box.Handle(), 8, 8), 0x00123456u);
}

TEST_F(FormWindowTest, MouseMessagesReachTheHandlersInClientCoordinates) {
    Form.Show();
    std::vector<TMouseCall> Calls;
    Box.OnMouseDown = [&](TObject* Sender, TMouseButton B, TShiftState S, int32_t X, int32_t Y) {
        EXPECT_EQ(Sender, &Box);
        Calls.push_back({"down", B, S, X, Y});
    };
    Box.OnMouseMove = [&](TObject*, TShiftState S, int32_t X, int32_t Y) {
        // A move has no button of its own, so mbLeft is only a filler here and in the expected
        // list.
        Calls.push_back({"move", mbLeft, S, X, Y});
    };
    Box.OnMouseUp = [&](TObject*, TMouseButton B, TShiftState S, int32_t X, int32_t Y) {
        Calls.push_back({"up", B, S, X, Y});
    };
    HWND Window = static_cast<HWND>(Box.Handle());
    SendMessageA(Window, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(12, 34));
    // Coordinates are signed 16-bit halves of lParam. A captured mouse can be left of the window,
    // and -3 would arrive as 65533 if the half were read as unsigned.
    SendMessageA(Window, WM_MOUSEMOVE, MK_LBUTTON | MK_SHIFT, MAKELPARAM(-3, 40));
    // The wParam lists the buttons still down, so a release of the only button comes with an empty
    // shift state.
    SendMessageA(Window, WM_LBUTTONUP, 0, MAKELPARAM(13, 35));
    SendMessageA(Window, WM_RBUTTONDOWN, MK_RBUTTON | MK_CONTROL, MAKELPARAM(1, 2));
    SendMessageA(Window, WM_MBUTTONUP, 0, MAKELPARAM(3, 4));
    EXPECT_EQ(Calls, (std::vector<TMouseCall>{{"down", mbLeft, ssLeft, 12, 34},
                                              {"move", mbLeft, ssLeft | ssShift, -3, 40},
                                              {"up", mbLeft, 0, 13, 35},
                                              {"down", mbRight, ssRight | ssCtrl, 1, 2},
                                              {"up", mbMiddle, 0, 3, 4}}));
    // Ends any capture a press has taken, so that it does not reach into the next test.
    ReleaseCapture();
}

TEST_F(FormWindowTest, SurfaceOverridesGetTheWindowsMouseInTheVirtualArea) {
    TScoped<TSpriteSurface> Surface(nullptr);
    Surface.SetParent(&Form);
    Surface.SetBounds(0, 20, 100, 100);
    Surface.SetUseVirtualSize(true);
    Surface.SetVirtualWidth(500);
    Surface.SetOffsetX(30);
    Form.Show();
    ASSERT_TRUE(Surface.HandleAllocated());
    int32_t BaseX = -1, SurfaceX = -1;
    // The surface has an OnMouseDown of its own that hides the base class's, so the cast is needed
    // to set the base one. The base handler sees window coordinates, the surface's adds the
    // offset: 5 + 30 = 35.
    static_cast<TControl&>(Surface).OnMouseDown = [&](TObject*, TMouseButton, TShiftState,
                                                      int32_t X, int32_t) { BaseX = X; };
    Surface.OnMouseDown = [&](TObject*, TMouseButton, TShiftState, int32_t X, int32_t) {
        SurfaceX = X;
    };
    SendMessageA(static_cast<HWND>(Surface.Handle()), WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(5, 6));
    ReleaseCapture();
    EXPECT_EQ(BaseX, 5);
    EXPECT_EQ(SurfaceX, 35);
}

TEST_F(FormWindowTest, WheelTurnNobodyHandlesGoesUpToTheForm) {
    Form.Show();
    int32_t Delta = 0;
    TPoint At;
    Form.OnMouseWheel = [&](TObject*, TShiftState, int32_t WheelDelta, TPoint MousePos,
                            bool& Handled) {
        Delta = WheelDelta;
        At = MousePos;
        Handled = true;
    };
    // The turn is the signed high half of wParam; read as unsigned, -120 would become 65416. The
    // box has no wheel handler, so the message must climb to its parent.
    SendMessageA(static_cast<HWND>(Box.Handle()), WM_MOUSEWHEEL, MAKEWPARAM(0, -120),
                 MAKELPARAM(70, 80));
    EXPECT_EQ(Delta, -120);
    EXPECT_EQ(At, (TPoint{70, 80}));
}

TEST_F(FormWindowTest, KeysGoToTheFormFirstWhenItPreviewsThem) {
    Form.SetKeyPreview(true);
    Form.Show();
    std::vector<std::string> Log;
    Form.OnKeyDown = [&](TObject*, uint16_t& Key, TShiftState) {
        Log.push_back("form " + std::to_string(Key));
        // Clearing the key swallows it: the box logs 65 but never 27.
        if (Key == VK_ESCAPE)
            Key = 0;
    };
    Box.OnKeyDown = [&](TObject*, uint16_t& Key, TShiftState) {
        Log.push_back("box " + std::to_string(Key));
    };
    Box.OnKeyPress = [&](TObject*, char& Key) { Log.push_back(std::string("press ") + Key); };
    HWND Window = static_cast<HWND>(Box.Handle());
    SendMessageA(Window, WM_KEYDOWN, 'A', 0);
    SendMessageA(Window, WM_KEYDOWN, VK_ESCAPE, 0);
    SendMessageA(Window, WM_CHAR, 'q', 0);
    EXPECT_EQ(Log, (std::vector<std::string>{"form 65", "box 65", "form 27", "press q"}));
}

TEST_F(FormWindowTest, SetFocusMovesTheFocusAndMakesTheActiveControl) {
    Form.Show();
    Box.SetFocus();
    EXPECT_TRUE(Box.Focused());
    EXPECT_FALSE(Title.Focused());
    EXPECT_EQ(Form.ActiveControl(), &Box);
}

TEST_F(FormWindowTest, ControlsMessageHandlerMayTakeAnyMessage) {
    struct TProbe : TControl {
        using TControl::TControl;
        // Returning false leaves the message to the usual handling. Returning true ends it, and
        // Result becomes what SendMessageA returns, here 40 + 2 = 42.
        bool WindowMessage(TMessage& M) override {
            if (M.Native.Message != WM_APP + 3)
                return false;
            M.Result = static_cast<int64_t>(M.Native.WParam + M.Native.LParam);
            return true;
        }
    } Probe(nullptr);
    Probe.SetParent(&Form);
    Form.Show();
    EXPECT_EQ(SendMessageA(static_cast<HWND>(Probe.Handle()), WM_APP + 3, 40, 2), 42);
}

TEST_F(FormWindowTest, FreeingTheFormEndsEveryWindow) {
    auto* Owned = new TForm(nullptr);
    auto* Child = new TPaintedBox(Owned);
    Child->SetParent(Owned);
    Owned->Show();
    // Both handles are read before the delete, as neither control can be asked afterwards.
    HWND FormWindow = static_cast<HWND>(Owned->Handle());
    HWND ChildWindow = static_cast<HWND>(Child->Handle());
    delete Owned;
    EXPECT_FALSE(IsWindow(FormWindow));
    EXPECT_FALSE(IsWindow(ChildWindow));
}
