// Whether an input ends the saver: the grace period by the clock, the pointer's slack and
// the moves a window reports for itself.
#include "scene/EndRules.h"

#include <gtest/gtest.h>

namespace nivora {
namespace {

TEST(EndRulesTest, PressesEndItOnlyAfterTheGracePeriod) {
    struct TCase {
        const char* Name;
        bool Shown;
        uint32_t ShownAt;
        bool Drawn;
        uint32_t DrawnAt;
        uint32_t Now;
        bool Ends;
    };
    const TCase Cases[] = {
        {"not shown yet", false, 0, false, 0, 100000, false},
        {"shown, no frame, 1.999 s", true, 1000, false, 0, 2999, false},
        {"shown, no frame, 2 s", true, 1000, false, 0, 3000, true},
        {"frames for 1 s of 5 s up", true, 1000, true, 5000, 6000, false},
        {"frames for 2 s", true, 1000, true, 5000, 7000, true},
        {"clock wrapped", true, 0xFFFFFF00u, false, 0, 2000, true},
    };
    for (const TCase& C : Cases) {
        SCOPED_TRACE(C.Name);
        TEndRules Rules;
        if (C.Shown)
            Rules.Shown(C.ShownAt);
        if (C.Drawn) {
            EXPECT_TRUE(Rules.FrameDrawn(C.DrawnAt));
        }
        EXPECT_EQ(Rules.Press(C.Now), C.Ends);
    }
}

TEST(EndRulesTest, OnlyTheFirstFrameStartsTheDrawingPart) {
    TEndRules Rules;
    Rules.Shown(0);
    EXPECT_TRUE(Rules.FrameDrawn(100));
    EXPECT_FALSE(Rules.FrameDrawn(1500));
    EXPECT_TRUE(Rules.Press(2100));
}

TEST(EndRulesTest, MovesBeyondTheSlackCount) {
    TEndRules Rules;
    Rules.Shown(0);
    Rules.Reset({100, 100});
    // Inside the grace period a move only moves the resting point.
    EXPECT_FALSE(Rules.SurfaceMove({120, 100}, 1000));
    EXPECT_FALSE(Rules.SurfaceMove({124, 104}, 3000));
    EXPECT_TRUE(Rules.SurfaceMove({125, 100}, 3000));
    // The window's own reports: seventeen are ignored, the eighteenth ends it.
    Rules.Reset({0, 0});
    for (int I = 0; I <= TEndRules::IgnoredMoves; ++I)
        EXPECT_FALSE(Rules.WindowMove({50, 50})) << I;
    EXPECT_EQ(Rules.Moves(), TEndRules::IgnoredMoves + 1);
    EXPECT_TRUE(Rules.WindowMove({50, 50}));
    EXPECT_FALSE(Rules.WindowMove({3, -4})); // within the slack
}

TEST(EndRulesTest, WithoutAGracePeriodAPressEndsItOnceShown) {
    TEndRules Rules(0);
    EXPECT_FALSE(Rules.Press(10));
    Rules.Shown(10);
    EXPECT_TRUE(Rules.Press(10));
}

} // namespace
} // namespace nivora
