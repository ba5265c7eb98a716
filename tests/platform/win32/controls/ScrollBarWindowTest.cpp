#include "platform/win32/WindowTestSupport.h"

#include "platform/controls/Form.h"
#include "platform/controls/ScrollBar.h"

#include <gtest/gtest.h>

using namespace nivora;

namespace {

class ScrollBarWindowTest : public testing::Test {
protected:
    void SetUp() override {
        Form.SetBorderStyle(bsNone);
        Form.SetBounds(0, 0, 200, 200);
        Bar.SetKind(sbVertical);
        Bar.SetParent(&Form);
        Bar.SetMax(200);
        Bar.SetPosition(10);
        Form.Show();
    }
    HWND BarWindow() { return static_cast<HWND>(Bar.Handle()); }
    SCROLLINFO Info() {
        SCROLLINFO I{};
        I.cbSize = sizeof I;
        I.fMask = SIF_RANGE | SIF_POS;
        GetScrollInfo(BarWindow(), SB_CTL, &I);
        return I;
    }
    void SendScroll(WORD Code, WORD Pos) {
        SendMessageA(static_cast<HWND>(Form.Handle()), WM_VSCROLL, MAKEWPARAM(Code, Pos),
                     reinterpret_cast<LPARAM>(BarWindow()));
    }

    TScoped<TForm> Form{nullptr};
    TScoped<TScrollBar> Bar{nullptr};
};

} // namespace

TEST_F(ScrollBarWindowTest, TheSystemBarShowsKindRangePositionAndEnabled) {
    char ClassName[32] = {};
    GetClassNameA(BarWindow(), ClassName, sizeof ClassName);
    EXPECT_STRCASEEQ(ClassName, "ScrollBar");
    EXPECT_NE(GetWindowLongPtrA(BarWindow(), GWL_STYLE) & SBS_VERT, 0);
    EXPECT_EQ(Info().nMax, 200);
    EXPECT_EQ(Info().nPos, 10);
    Bar.SetMax(50);
    Bar.SetPosition(25);
    EXPECT_EQ(Info().nMax, 50);
    EXPECT_EQ(Info().nPos, 25);
    Bar.SetEnabled(false);
    EXPECT_FALSE(IsWindowEnabled(BarWindow()));

    Bar.SetKind(sbHorizontal);
    EXPECT_EQ(GetWindowLongPtrA(BarWindow(), GWL_STYLE) & SBS_VERT, 0);
    EXPECT_EQ(Info().nPos, 25);
}

TEST_F(ScrollBarWindowTest, ScrollMessagesReachOnScrollWithTheNewPositionFirst) {
    std::vector<std::pair<int32_t, int32_t>> Seen; // new position, bar's position then
    Bar.OnScroll = [&](TObject* Sender, TScrollCode, int32_t& Pos) {
        EXPECT_EQ(Sender, &Bar);
        Seen.push_back({Pos, Bar.Position()});
    };
    SendScroll(SB_THUMBPOSITION, 40);
    SendScroll(SB_LINEDOWN, 0);
    SendScroll(SB_BOTTOM, 0);
    EXPECT_EQ(Seen, (std::vector<std::pair<int32_t, int32_t>>{{40, 10}, {41, 40}, {200, 41}}));
    EXPECT_EQ(Bar.Position(), 200);
    EXPECT_EQ(Info().nPos, 200);
}
