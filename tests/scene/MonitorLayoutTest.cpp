// Where the saver puts things over desktops of one and several monitors: a table of monitor
// lists as the system reports them, in virtual-desktop coordinates.
#include "scene/MonitorLayout.h"

#include <gtest/gtest.h>

#include <vector>

namespace nivora {
namespace {

// Height of the credit line in pixels at scale 1. The layout multiplies it by the primary's scale.
constexpr int32_t Credit = 14;
// Upper bound handed to SnowCount, which clamps to it after scaling the stored number.
constexpr int32_t MaxCount = 99999;

// Takes edges, not a width and height, in desktop coordinates, which can be negative. The DPI is
// left at its default, and the tables built with these two helpers expect a credit line of 14
// rows, so scale 1.
TMonitor Primary(int32_t L, int32_t T, int32_t R, int32_t B) {
    return TMonitor{TRect{L, T, R, B}, true};
}
TMonitor Other(int32_t L, int32_t T, int32_t R, int32_t B) {
    return TMonitor{TRect{L, T, R, B}, false};
}

// Each row gives one desktop and its monitors, then what every query of the layout must return for
// it. The rectangles are compared as ordered lists, so the order of the entries is part of what is
// tested.
TEST(MonitorLayoutTest, EachMonitorTheCreditLineAndTheSnow) {
    struct {
        const char* What;
        TRect Desktop;
        std::vector<TMonitor> Monitors;
        // Window coordinates start at the desktop's upper left corner: with a desktop from -1280,
        // a primary at 0 lands at 1280. The reported order and any duplicates are kept here.
        std::vector<TRect> InWindow; // each monitor, in the window's coordinates
        // Runs along the top of the primary and is as wide as that monitor, so it moves down with
        // it: a primary 1024 rows below the desktop's top has its line at 1024 to 1038.
        TRect CreditLine;
        // Starts below the credit line only where that line is as wide as the window and at its
        // top. Otherwise the surface covers the whole window from row 0, and the primary's scene
        // area begins 14 rows lower instead.
        TRect Surface;
        // Relative to the surface's own corner: in the stacked case the surface starts at 14, so
        // the lower monitor's 768 to 1536 becomes 754 to 1522. The primary comes last whatever its
        // place in the input, and a mirrored area appears once.
        std::vector<TRect> SceneAreas; // on the surface
        // The count grows with the covered area over the primary's area, rounded to nearest. Half
        // overlapped, 1500 x 600 over 1000 x 600 gives 700 x 1.5 = 1050; clipped to 768 rows, 700
        // x 2646 / 1366 = 1355.9 gives 1356.
        int32_t Snow700;               // the default count over the whole desktop
    } const Cases[] = {
        {"one monitor: as it always was",
         {0, 0, 1366, 768},
         {Primary(0, 0, 1366, 768)},
         {{0, 0, 1366, 768}},
         {0, 0, 1366, 14},
         {0, 14, 1366, 768},
         {{0, 0, 1366, 754}},
         700},
        {"side by side, the other one taller",
         {0, 0, 2646, 1024},
         {Primary(0, 0, 1366, 768), Other(1366, 0, 2646, 1024)},
         {{0, 0, 1366, 768}, {1366, 0, 2646, 1024}},
         {0, 0, 1366, 14},
         {0, 0, 2646, 1024},
         {{1366, 0, 2646, 1024}, {0, 14, 1366, 768}},
         // 700 x (1366 x 768 + 1280 x 1024) / (1366 x 768) = 1574.6
         1575},
        {"the other one left of the primary: the desktop starts left of 0",
         {-1280, 0, 1366, 1024},
         {Primary(0, 0, 1366, 768), Other(-1280, 0, 0, 1024)},
         {{1280, 0, 2646, 768}, {0, 0, 1280, 1024}},
         {1280, 0, 2646, 14},
         {0, 0, 2646, 1024},
         {{0, 0, 1280, 1024}, {1280, 14, 2646, 768}},
         1575},
        {"the other one above the primary",
         {0, -1024, 1366, 768},
         {Other(0, -1024, 1280, 0), Primary(0, 0, 1366, 768)},
         {{0, 0, 1280, 1024}, {0, 1024, 1366, 1792}},
         {0, 1024, 1366, 1038},
         {0, 0, 1366, 1792},
         {{0, 0, 1280, 1024}, {0, 1038, 1366, 1792}},
         1575},
        {"stacked, the primary on top and as wide: the credit line spans the window",
         {0, 0, 1366, 1536},
         {Primary(0, 0, 1366, 768), Other(0, 768, 1366, 1536)},
         {{0, 0, 1366, 768}, {0, 768, 1366, 1536}},
         {0, 0, 1366, 14},
         {0, 14, 1366, 1536},
         {{0, 754, 1366, 1522}, {0, 0, 1366, 754}},
         1400},
        {"mirrored: one picture, the same snow",
         {0, 0, 1366, 768},
         {Other(0, 0, 1366, 768), Primary(0, 0, 1366, 768)},
         {{0, 0, 1366, 768}, {0, 0, 1366, 768}},
         {0, 0, 1366, 14},
         {0, 14, 1366, 768},
         {{0, 0, 1366, 754}},
         700},
        {"overlapping by half: the overlap counts once, the primary is drawn last",
         {0, 0, 1500, 600},
         {Primary(0, 0, 1000, 600), Other(500, 0, 1500, 600)},
         {{0, 0, 1000, 600}, {500, 0, 1500, 600}},
         {0, 0, 1000, 14},
         {0, 0, 1500, 600},
         {{500, 0, 1500, 600}, {0, 14, 1000, 600}},
         1050},
        {"no monitor named primary: the first one is",
         {0, 0, 2646, 1024},
         {Other(0, 0, 1366, 768), Other(1366, 0, 2646, 1024)},
         {{0, 0, 1366, 768}, {1366, 0, 2646, 1024}},
         {0, 0, 1366, 14},
         {0, 0, 2646, 1024},
         {{1366, 0, 2646, 1024}, {0, 14, 1366, 768}},
         1575},
        {"no monitors reported: the desktop is the one",
         {0, 0, 1366, 768},
         {},
         {{0, 0, 1366, 768}},
         {0, 0, 1366, 14},
         {0, 14, 1366, 768},
         {{0, 0, 1366, 754}},
         700},
        {"a monitor outside the desktop is dropped, one over its edge clipped",
         {0, 0, 2646, 768},
         {Primary(0, 0, 1366, 768), Other(1366, 0, 2646, 1024), Other(5000, 0, 6000, 768)},
         {{0, 0, 1366, 768}, {1366, 0, 2646, 768}},
         {0, 0, 1366, 14},
         {0, 0, 2646, 768},
         {{1366, 0, 2646, 768}, {0, 14, 1366, 768}},
         1356},
    };
    for (const auto& Case : Cases) {
        const TMonitorLayout Layout(Case.Desktop, Case.Monitors, Credit);
        EXPECT_EQ(Layout.Monitors(), Case.InWindow) << Case.What;
        EXPECT_EQ(Layout.CreditLine(), Case.CreditLine) << Case.What;
        EXPECT_EQ(Layout.Surface(), Case.Surface) << Case.What;
        // Takes the surface as an argument because the real one can be smaller than the layout's
        // own; here the two are the same.
        EXPECT_EQ(Layout.SceneAreas(Layout.Surface()), Case.SceneAreas) << Case.What;
        EXPECT_EQ(Layout.SnowCount(700, MaxCount), Case.Snow700) << Case.What;
    }
}

// One monitor leaves the stored number as it is. Three equal ones triple it, so 1 becomes 3 and
// 700 becomes 2100, while 40000 would be 120000 and is held at 99999. Zero stays zero, with no
// minimum forced on it.
TEST(MonitorLayoutTest, SnowCountStaysWithinItsRange) {
    const TMonitorLayout One({0, 0, 1366, 768}, {Primary(0, 0, 1366, 768)}, Credit);
    const TMonitorLayout Three(
        {0, 0, 4098, 768},
        {Primary(0, 0, 1366, 768), Other(1366, 0, 2732, 768), Other(2732, 0, 4098, 768)}, Credit);
    struct {
        const TMonitorLayout* Layout;
        int32_t Stored;
        int32_t Shown;
    } const Cases[] = {
        {&One, 0, 0},        {&One, 99999, 99999},      {&Three, 0, 0}, {&Three, 1, 3},
        {&Three, 700, 2100}, {&Three, 40000, MaxCount}, // held at the storm's largest
    };
    for (const auto& Case : Cases)
        EXPECT_EQ(Case.Layout->SnowCount(Case.Stored, MaxCount), Case.Shown) << Case.Stored;
}

// The surface keeps its width a multiple of 4, so it can end short of the window's edge: the
// last monitor's scene shrinks to what the surface shows rather than being cut.
TEST(MonitorLayoutTest, SceneAreasStayOnTheSurface) {
    // The window is 2646 wide, and 2646 / 4 * 4 = 2644, so the surface passed below ends two
    // columns early.
    const TMonitorLayout Layout({0, 0, 2646, 1024},
                                {Primary(0, 0, 1366, 768), Other(1366, 0, 2646, 1024)}, Credit);
    // Only the right monitor loses those two columns. The primary ends at 1366, well inside the
    // surface, and keeps its full width.
    EXPECT_EQ(Layout.SceneAreas(TRect{0, 0, 2644, 1024}),
              (std::vector<TRect>{{1366, 0, 2644, 1024}, {0, 14, 1366, 768}}));
}

// The area of the union, not the sum: two 10 x 10 squares sharing a 5 x 5 corner give 100 + 100 -
// 25 = 175. Separate squares simply add up, the gap between them counts for nothing, and an empty
// list gives 0.
TEST(MonitorLayoutTest, CoveredAreaCountsOverlapsOnce) {
    EXPECT_EQ(CoveredArea({}), 0);
    EXPECT_EQ(CoveredArea({{0, 0, 10, 10}}), 100);
    EXPECT_EQ(CoveredArea({{0, 0, 10, 10}, {0, 0, 10, 10}}), 100);
    EXPECT_EQ(CoveredArea({{0, 0, 10, 10}, {5, 5, 15, 15}}), 175);
    EXPECT_EQ(CoveredArea({{0, 0, 10, 10}, {20, 0, 30, 10}}), 200);
}

} // namespace
} // namespace nivora

namespace nivora {
namespace {

// Storms by the monitors' scales: one over the window while every monitor has the same,
// else one per monitor with the stored density over its logical area.
TEST(MonitorLayoutTest, StormsFollowEachMonitorsScale) {
    struct TCase {
        const char* Name;
        TRect Desktop;
        std::vector<TMonitor> Monitors;
        // Each entry holds the area in window pixels, the scale and the number of flakes. The area
        // is not divided by the scale, though the number is worked out from the divided size.
        std::vector<TStormArea> Storms;
        int32_t CreditHeight;
    };
    // A storm of its own gets 700 x its logical area / the primary's logical area. The 3840 x 2160
    // monitor at scale 2 is 1920 x 1080 logically, so beside a 1366 x 768 primary it gets 700 x
    // 2073600 / 1049088 = 1383.6, rounded to 1384. Beside a 1920 x 1080 monitor at scale 1 the
    // logical areas are equal, and both get 700.
    const TCase Cases[] = {
        {"one 96-DPI monitor, as always",
         {0, 0, 1366, 768},
         {{{0, 0, 1366, 768}, true, 96}},
         {{{0, 0, 1366, 768}, 1, 700}},
         14},
        {"one 4K monitor at 200 %",
         {0, 0, 3840, 2160},
         {{{0, 0, 3840, 2160}, true, 192}},
         {{{0, 0, 3840, 2160}, 2, 700}},
         28},
        {"two at 150 %: one storm, the primary's density",
         {0, 0, 5120, 1440},
         {{{0, 0, 2560, 1440}, true, 144}, {{2560, 0, 5120, 1440}, false, 144}},
         {{{0, 0, 5120, 1440}, 2, 1400}},
         28},
        {"a 4K monitor at 200 % beside a 96-DPI primary",
         {0, 0, 5206, 2160},
         {{{0, 0, 1366, 768}, true, 96}, {{1366, 0, 5206, 2160}, false, 192}},
         {{{0, 0, 1366, 768}, 1, 700}, {{1366, 0, 5206, 2160}, 2, 1384}},
         14},
        {"a 200 % primary beside a 96-DPI one, left of it",
         {-1920, 0, 3840, 2160},
         {{{0, 0, 3840, 2160}, true, 192}, {{-1920, 0, 0, 1080}, false, 96}},
         {{{1920, 0, 5760, 2160}, 2, 700}, {{0, 0, 1920, 1080}, 1, 700}},
         28},
        {"a mirror of the primary at another scale adds no storm",
         {0, 0, 1920, 1080},
         {{{0, 0, 1920, 1080}, true, 96}, {{0, 0, 1920, 1080}, false, 192}},
         {{{0, 0, 1920, 1080}, 1, 700}},
         14},
    };
    for (const TCase& C : Cases) {
        SCOPED_TRACE(C.Name);
        const TMonitorLayout Layout(C.Desktop, C.Monitors, 14);
        EXPECT_EQ(Layout.Storms(700, 99999), C.Storms);
        // The 14 passed in is for scale 1, and only the primary's scale counts: a 192-DPI primary
        // gives 28 rows, while a 192-DPI neighbour of a 96-DPI primary leaves it at 14.
        EXPECT_EQ(Layout.CreditLine().Bottom - Layout.CreditLine().Top, C.CreditHeight);
    }
}

} // namespace
} // namespace nivora
