/*
 * Checks how a whole-number display scale is chosen, first from a DPI alone, then from a screen's
 * pixel size with an optional DPI.
 */
#include "scene/DisplayScale.h"

#include <gtest/gtest.h>

namespace nivora {
namespace {

TEST(DisplayScaleTest, DpiRoundsToAWholeScale) {
    // Scale is DPI over 96 with halves rounded up, held within 1 to 8: 143 / 96 = 1.49 gives 1,
    // 144 / 96 = 1.5 gives 2. Zero and negative values give 1.
    const struct {
        int32_t Dpi, Scale;
    } Cases[] = {{0, 1},   {72, 1},  {96, 1},  {120, 1}, {143, 1},    {144, 2}, {168, 2},
                 {192, 2}, {240, 3}, {288, 3}, {384, 4}, {100000, 8}, {-5, 1}};
    for (const auto& C : Cases)
        EXPECT_EQ(TDisplayScale::ForDpi(C.Dpi), C.Scale) << C.Dpi;
}

TEST(DisplayScaleTest, AScreenLargerThan2560IsDenseUnlessItsDpiSaysMore) {
    // The larger answer wins: 3840 at 96 DPI gives 2 for its size, at 288 DPI 3. Either side can
    // pass the limit, so an upright screen counts too.
    const struct {
        int32_t Width, Height;
        std::optional<int32_t> Dpi;
        int32_t Scale;
    } Cases[] = {
        {1366, 768, std::nullopt, 1},  {2560, 1440, std::nullopt, 1}, {2561, 1440, std::nullopt, 2},
        {1440, 2561, std::nullopt, 2}, {3840, 2160, std::nullopt, 2}, {3840, 2160, 96, 2},
        {1920, 1080, 192, 2},          {3840, 2160, 288, 3},          {1920, 1080, 96, 1},
    };
    for (const auto& C : Cases)
        EXPECT_EQ(TDisplayScale::ForScreen(C.Width, C.Height, C.Dpi), C.Scale)
            << C.Width << "x" << C.Height << " at " << C.Dpi.value_or(0);
}

} // namespace
} // namespace nivora
