// Where settling snow stops on the built-in scene, against the picture the tool paints: on
// the cabin's roof its columns lie on the roof's snow, with the night above it; elsewhere
// on the near ground, a pine's tier or the fence, never on the far hills.
#include "Pictures.h"

#include <gtest/gtest.h>

#include <vector>

namespace nivora::pictures {
namespace {

double Light(const TRgb& C) {
    return 0.3 * C.R + 0.59 * C.G + 0.11 * C.B;
}

TEST(SceneProfileTest, TheRoofsColumnsLieOnTheRoof) {
    const std::vector<int16_t> Rows = SceneProfile();
    ASSERT_EQ(Rows.size(), static_cast<std::size_t>(SceneWidth));
    const TRgbImage Scene = PaintScene();
    // Columns across the gable's slope, the apex, the ridge and the side roof's far end:
    // the profile's row, as the roof's geometry gives it, with the roof's snow just under it
    // and something darker a few rows over it.
    struct TCase {
        int32_t Column;
        int32_t Row;
    };
    const TCase Cases[] = {{320, 482}, {345, 457}, {364, 441}, {420, 439}, {480, 437}, {530, 485}};
    for (const TCase& C : Cases) {
        SCOPED_TRACE(C.Column);
        const int32_t Row = Rows[static_cast<std::size_t>(C.Column)];
        EXPECT_NEAR(Row, C.Row, 2);
        const double Under = Light(Scene.At(C.Column, Row + 2));
        const double Over = Light(Scene.At(C.Column, Row - 5));
        EXPECT_GT(Under, 0.65) << "snow on the roof under the profile";
        EXPECT_LT(Over, Under - 0.1) << "the night over it";
    }
    // Every column holds snow somewhere on the picture, none above the far hills' top.
    for (int32_t X = 0; X < SceneWidth; ++X) {
        ASSERT_LE(Rows[static_cast<std::size_t>(X)], SceneHeight) << X;
        ASSERT_GT(Rows[static_cast<std::size_t>(X)], 300) << X;
    }
}

} // namespace
} // namespace nivora::pictures
