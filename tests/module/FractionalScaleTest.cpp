#include "module/FractionalScale.h"

#include <gtest/gtest.h>

#include <cstdint>

namespace nivora {
namespace {

// A 1920 x 1080 surface at the compositor's preferred scales: the buffer it takes, and the
// snow's scale, the one a screen of that density gets on X11 and Windows.
struct TCase {
    uint32_t Scale120;
    int32_t Width, Height, Snow;
};

TEST(FractionalScaleTest, BufferAndSnowScaleForEachPreferredScale) {
    const TCase Cases[] = {
        {120, 1920, 1080, 1},         // 1: 96 DPI
        {150, 2400, 1350, 1},         // 1.25: 120 DPI, still 1
        {179, 2864, 1611, 1},         // just under 1.5: 143 DPI rounds down
        {180, 2880, 1620, 2},         // 1.5: 144 DPI rounds half up
        {210, 3360, 1890, 2},         // 1.75
        {240, 3840, 2160, 2},         // 2
        {300, 4800, 2700, 3},         // 2.5: 240 DPI rounds half up
        {90, 1440, 810, 1},           // below 1: never less than 1
        {1, 16, 9, 1},                // the least a compositor can send
        {100000, 1600000, 900000, 8}, // absurdly large: the largest snow scale
    };
    for (const TCase& C : Cases) {
        SCOPED_TRACE(C.Scale120);
        EXPECT_EQ(TFractionalScale::DeviceSize(1920, C.Scale120), C.Width);
        EXPECT_EQ(TFractionalScale::DeviceSize(1080, C.Scale120), C.Height);
        EXPECT_EQ(TFractionalScale::SnowScale(C.Scale120), C.Snow);
    }
}

TEST(FractionalScaleTest, SizesRoundHalfAwayFromZeroAndNeverOverflow) {
    // 1366 x 1.25 = 1707.5, 683 x 1.5 = 1024.5: both up.
    EXPECT_EQ(TFractionalScale::DeviceSize(1366, 150), 1708);
    EXPECT_EQ(TFractionalScale::DeviceSize(683, 180), 1025);
    EXPECT_EQ(TFractionalScale::DeviceSize(0, 180), 0);
    EXPECT_EQ(TFractionalScale::DeviceSize(-5, 180), 0);
    EXPECT_EQ(TFractionalScale::DeviceSize(1 << 30, 0xFFFFFFFFu), INT32_MAX);
}

} // namespace
} // namespace nivora
