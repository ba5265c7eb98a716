// The damage record of a frame: what each step puts back, and the rectangles the window
// gets, which must cover every pixel written since the last copy and as few others as the
// tiles allow.
#include "sprites/FrameDamage.h"

#include <gtest/gtest.h>

#include <vector>

namespace nivora {
namespace {

using Rects = std::vector<TRect>;

// A record past its first whole copy, so what comes next is only what is added.
TFrameDamage Settled(int32_t Width, int32_t Height) {
    TFrameDamage D;
    D.Reset(Width, Height);
    Rects Ignored;
    D.NextStep();
    D.TakePresent(Ignored);
    D.NextStep();
    return D;
}

TEST(FrameDamageTest, DrawnRectanglesGoToTheWindowAsTilesMergedAlongRowsAndDown) {
    struct TCase {
        const char* Name;
        int32_t Width, Height;
        Rects Drawn;
        Rects Shown;
    };
    const TCase Cases[] = {
        {"nothing", 64, 64, {}, {}},
        {"one pixel is its tile", 64, 64, {{9, 9, 10, 10}}, {{8, 8, 16, 16}}},
        {"a box over four tiles", 64, 64, {{5, 5, 20, 12}}, {{0, 0, 24, 16}}},
        {"apart on one row",
         64,
         64,
         {{0, 0, 2, 2}, {40, 1, 41, 3}},
         {{0, 0, 8, 8}, {40, 0, 48, 8}}},
        {"touching tiles join", 64, 64, {{0, 0, 2, 2}, {9, 1, 10, 3}}, {{0, 0, 16, 8}}},
        {"the same columns below join", 64, 64, {{1, 1, 2, 2}, {3, 9, 4, 18}}, {{0, 0, 8, 24}}},
        {"a row between stays apart",
         64,
         64,
         {{1, 1, 2, 2}, {3, 17, 4, 18}},
         {{0, 0, 8, 8}, {0, 16, 8, 24}}},
        {"other columns below stay apart",
         64,
         64,
         {{1, 1, 2, 2}, {3, 9, 12, 10}},
         {{0, 0, 8, 8}, {0, 8, 16, 16}}},
        {"the frame's edge cuts the last tiles", 13, 10, {{12, 9, 20, 20}}, {{8, 8, 13, 10}}},
        {"outside draws nothing", 64, 64, {{-5, -5, 0, 0}, {64, 3, 70, 9}, {3, 3, 3, 9}}, {}},
        {"part outside is cut", 64, 64, {{-5, -5, 2, 2}}, {{0, 0, 8, 8}}},
        {"a run across a word of tiles", 1100, 20, {{500, 3, 531, 4}}, {{496, 0, 536, 8}}},
        {"the last tile of a word alone", 1100, 20, {{511, 3, 512, 4}}, {{504, 0, 512, 8}}},
    };
    for (const TCase& C : Cases) {
        SCOPED_TRACE(C.Name);
        TFrameDamage D = Settled(C.Width, C.Height);
        D.Add(C.Drawn.data(), C.Drawn.size());
        Rects Shown{{1, 2, 3, 4}};
        EXPECT_TRUE(D.TakePresent(Shown));
        EXPECT_EQ(Shown, C.Shown);
    }
}

TEST(FrameDamageTest, MoreRectanglesThanTheWindowTakesWellMakeItWhole) {
    // One pixel in each other tile along a row: as many rectangles.
    Rects Drawn;
    for (int32_t X = 3; X < 128; X += 16)
        Drawn.push_back({X, 3, X + 1, 4});
    for (const std::size_t Most : {std::size_t{8}, std::size_t{7}, std::size_t{0}}) {
        SCOPED_TRACE(Most);
        TFrameDamage D = Settled(128, 64);
        D.Add(Drawn.data(), Drawn.size());
        Rects Shown;
        EXPECT_EQ(D.TakePresent(Shown, Most), Most >= 8);
        EXPECT_EQ(Shown.size(), Most >= 8 ? 8u : 0u);
        // What it drew is put back all the same, and shows with the next copy.
        D.NextStep();
        EXPECT_EQ(D.Restore(), Drawn);
        EXPECT_TRUE(D.TakePresent(Shown, Most >= 8 ? Most : 100));
        EXPECT_EQ(Shown.size(), 8u);
    }
}

TEST(FrameDamageTest, EachStepPutsBackWhatTheLastDrewAndTheWindowGetsBoth) {
    TFrameDamage D = Settled(64, 64);
    EXPECT_FALSE(D.RestoreWhole());
    D.Add({1, 1, 2, 2});
    D.Add({3, 30, 4, 31});
    D.NextStep();
    EXPECT_EQ(D.Restore(), (Rects{{1, 1, 2, 2}, {3, 30, 4, 31}}));
    EXPECT_TRUE(D.Drawn().empty());
    D.Add({50, 50, 52, 52});
    Rects Shown;
    ASSERT_TRUE(D.TakePresent(Shown));
    EXPECT_EQ(Shown, (Rects{{0, 0, 8, 8}, {0, 24, 8, 32}, {48, 48, 56, 56}}));

    // Shown now, put back by the next step: the copy after that takes it away again.
    D.NextStep();
    EXPECT_EQ(D.Restore(), (Rects{{50, 50, 52, 52}}));
    D.Add({20, 0, 21, 1});
    ASSERT_TRUE(D.TakePresent(Shown));
    EXPECT_EQ(Shown, (Rects{{16, 0, 24, 8}, {48, 48, 56, 56}}));
    ASSERT_TRUE(D.TakePresent(Shown));
    EXPECT_EQ(Shown, (Rects{{16, 0, 24, 8}})) << "still drawn: the next step puts it back";
}

TEST(FrameDamageTest, WholeFramesWhenNobodyCanTell) {
    Rects Shown;
    {
        SCOPED_TRACE("new pixels");
        TFrameDamage D;
        D.Reset(64, 64);
        D.NextStep();
        EXPECT_TRUE(D.RestoreWhole());
        EXPECT_FALSE(D.TakePresent(Shown));
        EXPECT_TRUE(Shown.empty());
        D.NextStep();
        EXPECT_FALSE(D.RestoreWhole());
        EXPECT_TRUE(D.TakePresent(Shown));
    }
    {
        SCOPED_TRACE("drawing nobody told of");
        TFrameDamage D = Settled(64, 64);
        D.AddWhole();
        EXPECT_FALSE(D.TakePresent(Shown));
        D.NextStep();
        EXPECT_TRUE(D.RestoreWhole());
        EXPECT_FALSE(D.TakePresent(Shown)) << "putting back everything rewrites the frame";
        D.NextStep();
        EXPECT_FALSE(D.RestoreWhole());
        EXPECT_TRUE(D.TakePresent(Shown));
    }
    {
        SCOPED_TRACE("the window lost its picture");
        TFrameDamage D = Settled(64, 64);
        D.Add({1, 1, 2, 2});
        D.PresentWhole();
        EXPECT_FALSE(D.TakePresent(Shown));
        D.NextStep();
        EXPECT_FALSE(D.RestoreWhole()) << "the frame itself is as it was";
        EXPECT_EQ(D.Restore(), (Rects{{1, 1, 2, 2}}));
        EXPECT_TRUE(D.TakePresent(Shown));
        EXPECT_EQ(Shown, (Rects{{0, 0, 8, 8}}));
    }
}

} // namespace
} // namespace nivora
