#include "platform/win32/WindowTestSupport.h"

#include "platform/controls/Form.h"
#include "platform/controls/Timer.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <vector>

using namespace nivora;
using namespace nivora::test;

namespace {

constexpr UINT WM_PROBE = WM_APP + 7;

// Records the probe messages its window receives.
class TProbeForm : public TForm {
public:
    using TForm::TForm;
    std::vector<uint64_t> Received;
    bool WindowMessage(TMessage& M) override {
        if (M.Native.Message != WM_PROBE)
            return false;
        Received.push_back(M.Native.WParam);
        return true;
    }
};

class ApplicationLoopTest : public testing::Test {
protected:
    void SetUp() override {
        Form.SetBorderStyle(bsNone);
        Form.SetBounds(0, 0, 200, 150);
        Application().SetMainForm(&Form);
    }
    void TearDown() override {
        Application().OnMessage = nullptr;
        Application().SetMainForm(nullptr);
    }
    HWND Window() { return static_cast<HWND>(Form.Handle()); }

    TScoped<TProbeForm> Form{nullptr};
    TErrorBoxes Errors;
};

} // namespace

TEST_F(ApplicationLoopTest, HookSeesPostedMessagesAndMayDropThem) {
    Form.Show();
    std::vector<TMsg> Seen;
    Application().OnMessage = [&](TMsg& Msg, bool& Handled) {
        if (Msg.Native.message != WM_PROBE)
            return;
        Seen.push_back(Msg);
        Handled = Msg.Native.wParam == 1;
    };
    PostMessageA(Window(), WM_PROBE, 1, -5);
    PostMessageA(Window(), WM_PROBE, 2, 0);
    ASSERT_TRUE(PumpUntil([&] { return Seen.size() == 2 && !Form.Received.empty(); }));
    EXPECT_EQ(Seen[0].Native.hwnd, Form.Handle());
    EXPECT_EQ(Seen[0].Native.lParam, -5);
    EXPECT_EQ(Seen[0].Kind, mkOther);
    EXPECT_EQ(Form.Received, (std::vector<uint64_t>{2}));
}

// The kinds portable code sees; a system command counts only as given exactly.
TEST_F(ApplicationLoopTest, HookSeesKeysHotKeysAndTheSystemsCommandsSorted) {
    Form.Show();
    struct {
        UINT Message;
        WPARAM WParam;
        TMessageKind Kind;
        TSystemCommand Command;
    } const Cases[] = {
        {WM_KEYDOWN, 'A', mkKeyDown, scOther},
        {WM_HOTKEY, 101, mkHotKey, scOther},
        {WM_SYSCOMMAND, SC_SCREENSAVE, mkSystemCommand, scScreenSave},
        {WM_SYSCOMMAND, SC_MONITORPOWER, mkSystemCommand, scMonitorPower},
        {WM_SYSCOMMAND, SC_SCREENSAVE + 1, mkSystemCommand, scOther},
        {WM_SYSCOMMAND, SC_MONITORPOWER + 3, mkSystemCommand, scOther},
        {WM_SYSCOMMAND, SC_CLOSE, mkSystemCommand, scOther},
        {WM_PROBE, 0, mkOther, scOther},
    };
    for (const auto& Case : Cases) {
        std::vector<TMsg> Seen;
        // Dropped: none of them is meant to act on the form.
        Application().OnMessage = [&](TMsg& Msg, bool& Handled) {
            Handled = Msg.Native.message == Case.Message;
            if (Handled)
                Seen.push_back(Msg);
        };
        PostMessageA(Window(), Case.Message, Case.WParam, 0);
        ASSERT_TRUE(PumpUntil([&] { return !Seen.empty(); })) << Case.Message;
        EXPECT_EQ(Seen[0].Kind, Case.Kind) << std::hex << Case.Message << " " << Case.WParam;
        EXPECT_EQ(Seen[0].Command, Case.Command) << std::hex << Case.Message << " " << Case.WParam;
    }
}

TEST_F(ApplicationLoopTest, FreeProcessMessagesGoesThroughTheHook) {
    Form.Show();
    int Seen = 0;
    Application().OnMessage = [&](TMsg& Msg, bool&) { Seen += Msg.Native.message == WM_PROBE; };
    PostMessageA(Window(), WM_PROBE, 3, 0);
    ProcessMessages();
    EXPECT_EQ(Seen, 1);
}

TEST_F(ApplicationLoopTest, ExceptionInAHandlerIsShownAndTheLoopGoesOn) {
    TScoped<TControl> Child(nullptr);
    Child.SetParent(&Form);
    Child.SetBounds(0, 0, 50, 50);
    Form.Show();
    int Clicks = 0;
    Child.OnMouseDown = [&](TObject*, TMouseButton, TShiftState, int32_t, int32_t) {
        if (++Clicks == 1)
            throw std::runtime_error("Surface lost");
    };
    // Sent straight to the window and posted through the loop: both end in the box.
    SendMessageA(static_cast<HWND>(Child.Handle()), WM_LBUTTONDOWN, 0, 0);
    EXPECT_EQ(Errors.Texts, (std::vector<std::string>{"Surface lost"}));
    Application().OnMessage = [](TMsg& Msg, bool&) {
        if (Msg.Native.message == WM_PROBE)
            throw std::runtime_error("Hook failed");
    };
    PostMessageA(Window(), WM_PROBE, 9, 0);
    PostMessageA(static_cast<HWND>(Child.Handle()), WM_LBUTTONDOWN, 0, 0);
    ASSERT_TRUE(PumpUntil([&] { return Clicks == 2; }));
    ReleaseCapture();
    EXPECT_EQ(Errors.Texts, (std::vector<std::string>{"Surface lost", "Hook failed"}));
    EXPECT_EQ(Form.Received, (std::vector<uint64_t>{9})); // the hook did not handle it
}

TEST_F(ApplicationLoopTest, ExceptionInPaintValidatesTheWindow) {
    struct TBadPainter : TControl {
        using TControl::TControl;
        int Paints = 0;
        void Paint() override {
            ++Paints;
            throw std::runtime_error("Cannot paint");
        }
    } Painter(nullptr);
    Painter.SetParent(&Form);
    Painter.SetBounds(0, 0, 40, 40);
    Form.Show();
    Painter.Update();
    Application().ProcessMessages();
    Application().ProcessMessages();
    EXPECT_EQ(Painter.Paints, 1);
    EXPECT_EQ(Errors.Texts, (std::vector<std::string>{"Cannot paint"}));
}

TEST_F(ApplicationLoopTest, TimerTicksThroughTheLoopUntilDisabled) {
    TScoped<TTimer> Timer(nullptr);
    Timer.SetInterval(15);
    int Ticks = 0;
    Timer.OnTimer = [&](TObject*) {
        if (++Ticks == 3)
            Timer.SetEnabled(false);
    };
    ASSERT_TRUE(PumpUntil([&] { return Ticks == 3; }));
    Sleep(60);
    Application().ProcessMessages();
    EXPECT_EQ(Ticks, 3);
}

TEST_F(ApplicationLoopTest, FreedTimerNeverTicks) {
    int Ticks = 0;
    {
        TScoped<TTimer> Timer(nullptr);
        Timer.SetInterval(1);
        Timer.OnTimer = [&](TObject*) { ++Ticks; };
        Sleep(30); // due, perhaps already queued
    }
    Application().ProcessMessages();
    EXPECT_EQ(Ticks, 0);
}

TEST_F(ApplicationLoopTest, ShowModalReturnsWhenATimerSetsTheResult) {
    Form.Show();
    TScoped<TForm> Dialog(nullptr);
    Dialog.SetBorderStyle(bsDialog);
    Dialog.SetPosition(poScreenCenter);
    bool MainFormEnabledMeanwhile = true;
    TScoped<TTimer> Timer(nullptr);
    Timer.SetInterval(30);
    Timer.OnTimer = [&](TObject*) {
        MainFormEnabledMeanwhile = IsWindowEnabled(Window()) != FALSE;
        Dialog.SetModalResult(mrOk);
    };
    // Bounds the test should the result never come.
    TScoped<TTimer> Watchdog(nullptr);
    Watchdog.SetInterval(5000);
    Watchdog.OnTimer = [&](TObject*) { Dialog.SetModalResult(mrAbort); };

    EXPECT_EQ(Dialog.ShowModal(), mrOk);
    EXPECT_FALSE(Dialog.Visible());
    EXPECT_FALSE(IsWindowVisible(static_cast<HWND>(Dialog.Handle())));
    EXPECT_FALSE(MainFormEnabledMeanwhile);
    EXPECT_TRUE(IsWindowEnabled(Window()));
}

TEST_F(ApplicationLoopTest, ClosingTheModalWindowCancelsIt) {
    TScoped<TForm> Dialog(nullptr);
    Dialog.OnShow = [&](TObject*) {
        PostMessageA(static_cast<HWND>(Dialog.Handle()), WM_CLOSE, 0, 0);
    };
    TScoped<TTimer> Watchdog(nullptr);
    Watchdog.SetInterval(5000);
    Watchdog.OnTimer = [&](TObject*) { Dialog.SetModalResult(mrAbort); };
    EXPECT_EQ(Dialog.ShowModal(), mrCancel);
}

TEST_F(ApplicationLoopTest, RunEndsWhenTheMainWindowIsClosed) {
    bool Shown = false;
    Form.OnShow = [&](TObject*) {
        Shown = true;
        PostMessageA(Window(), WM_CLOSE, 0, 0);
    };
    TScoped<TTimer> Watchdog(nullptr);
    Watchdog.SetInterval(5000);
    bool TimedOut = false;
    Watchdog.OnTimer = [&](TObject*) {
        TimedOut = true;
        Application().Terminate();
    };
    Application().Run();
    EXPECT_TRUE(Shown);
    EXPECT_FALSE(TimedOut);
    EXPECT_TRUE(Application().Terminated());
}

TEST_F(ApplicationLoopTest, ActivationFiresOnActivateAndFocusesTheActiveControl) {
    TScoped<TControl> Child(nullptr);
    Child.SetParent(&Form);
    Form.SetActiveControl(&Child);
    int Activations = 0;
    Form.OnActivate = [&](TObject*) { ++Activations; };
    Form.Show();
    ASSERT_TRUE(PumpUntil([&] { return Activations > 0; }));
    EXPECT_TRUE(Form.Active());
    EXPECT_TRUE(Child.Focused());
}
