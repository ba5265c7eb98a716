/*
 * Checks point tests, intersection and offset of rectangles whose right and bottom edges lie
 * outside them.
 */
#include "platform/core/Rect.h"

#include <gtest/gtest.h>

#include <climits>

using namespace nivora;

TEST(RectTest, PointInRectTreatsRightAndBottomAsOutside) {
    const TRect R = Rect(0, 0, 10, 5);
    struct Case {
        TPoint P;
        bool In;
    };
    // The last point inside is 9, 4, one short of both far edges.
    const Case Cases[] = {{{0, 0}, true},  {{9, 4}, true},   {{10, 4}, false},
                          {{9, 5}, false}, {{-1, 0}, false}, {{0, -1}, false}};
    for (const Case& C : Cases)
        EXPECT_EQ(PtInRect(R, C.P), C.In) << C.P.X << "," << C.P.Y;
}

TEST(RectTest, IntersectionIsEmptyUnlessAreasOverlap) {
    struct Case {
        TRect A, B, Expected;
        bool NonEmpty;
    };
    // Each empty result is all zeros, not the leftover edges. In the last row a width would
    // overflow int, so edges have to be compared directly.
    const Case Cases[] = {
        {Rect(0, 0, 10, 10), Rect(5, 5, 20, 20), Rect(5, 5, 10, 10), true},
        {Rect(0, 0, 10, 10), Rect(10, 0, 20, 10), Rect(0, 0, 0, 0), false}, // touching edges
        {Rect(0, 0, 10, 10), Rect(3, 3, 3, 8), Rect(0, 0, 0, 0), false},    // zero width
        {Rect(5, 5, 1, 1), Rect(0, 0, 10, 10), Rect(0, 0, 0, 0), false},    // inverted
        {Rect(INT_MIN, INT_MIN, INT_MAX, INT_MAX), Rect(1, 2, 3, 4), Rect(1, 2, 3, 4), true},
    };
    for (const Case& C : Cases) {
        // Starts as neither zero nor an expected result, so an untouched D fails.
        TRect D = Rect(7, 7, 7, 7);
        EXPECT_EQ(IntersectRect(D, C.A, C.B), C.NonEmpty);
        EXPECT_EQ(D, C.Expected);
    }
}

TEST(RectTest, OffsetMovesAllEdges) {
    TRect R = Rect(1, 2, 3, 4);
    OffsetRect(R, 10, -20);
    EXPECT_EQ(R, Rect(11, -18, 13, -16));
}
