/*
 * Checks when a timer fires and how a scroll bar turns a request into a position. Direct calls to
 * Fire and ScrollRequest stand for the system's messages, so nothing has to wait. A request works
 * out a position within the range, offers it to OnScroll by reference and moves the bar only
 * afterwards.
 */
#include "platform/controls/Timer.h"
#include "platform/controls/ScrollBar.h"

#include <gtest/gtest.h>

using namespace nivora;

TEST(TimerTest, FiresOnlyWhileEnabledWithAnInterval) {
    TScoped<TTimer> Timer(nullptr);
    EXPECT_EQ(Timer.Interval(), 1000u);
    EXPECT_TRUE(Timer.Enabled());
    int Ticks = 0;
    Timer.OnTimer = [&](TObject* Sender) {
        EXPECT_EQ(Sender, &Timer);
        ++Ticks;
    };
    // Of the three calls only this one counts: the second finds the timer disabled, the third an
    // interval of 0.
    Timer.Fire();
    Timer.SetEnabled(false);
    Timer.Fire();
    Timer.SetEnabled(true);
    Timer.SetInterval(0);
    Timer.Fire();
    EXPECT_EQ(Ticks, 1);
}

TEST(ScrollBarTest, RequestsMoveThePositionWithinTheRange) {
    struct TCase {
        TScrollCode Code;
        int32_t Thumb;
        int32_t Expected;
    };
    // From 20, a line moves by 2 and a page by 8. Thumb matters only for scPosition and scTrack,
    // where 70 is cut to 50 and -5 raised to 10. scEndScroll ignores its 99 and stays at 20, but
    // still raises the event.
    const TCase Cases[] = {
        {scLineUp, 0, 18},     {scLineDown, 0, 22},  {scPageUp, 0, 12}, {scPageDown, 0, 28},
        {scPosition, 35, 35},  {scTrack, 70, 50},    {scTop, 0, 10},    {scBottom, 0, 50},
        {scEndScroll, 99, 20}, {scPosition, -5, 10},
    };
    for (const TCase& Case : Cases) {
        TScoped<TScrollBar> Bar(nullptr);
        Bar.SetMin(10);
        Bar.SetMax(50);
        Bar.SetSmallChange(2);
        Bar.SetLargeChange(8);
        Bar.SetPosition(20);
        // Outside the range of 10 to 50, so an event that never came cannot pass.
        int32_t SeenInEvent = -1;
        int32_t PositionDuringEvent = -1;
        Bar.OnScroll = [&](TObject*, TScrollCode Code, int32_t& Pos) {
            EXPECT_EQ(Code, Case.Code);
            SeenInEvent = Pos;
            PositionDuringEvent = Bar.Position();
        };
        Bar.ScrollRequest(Case.Code, Case.Thumb);
        EXPECT_EQ(SeenInEvent, Case.Expected) << "code " << int(Case.Code);
        EXPECT_EQ(PositionDuringEvent, 20) << "the bar moves after the event";
        EXPECT_EQ(Bar.Position(), Case.Expected);
    }
}

TEST(ScrollBarTest, EventMayChangeTheNewPosition) {
    TScoped<TScrollBar> Bar(nullptr);
    Bar.OnScroll = [](TObject*, TScrollCode, int32_t& Pos) { Pos = 7; };
    Bar.ScrollRequest(scTrack, 60);
    EXPECT_EQ(Bar.Position(), 7);
}

TEST(ScrollBarTest, TurningTheBarSwapsItsSides) {
    TScoped<TScrollBar> Bar(nullptr);
    Bar.SetBounds(3, 4, 121, 16);
    Bar.SetKind(sbVertical);
    EXPECT_EQ(Bar.Width(), 16);
    EXPECT_EQ(Bar.Height(), 121);
}
