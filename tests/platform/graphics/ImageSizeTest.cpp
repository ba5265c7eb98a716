/*
 * Checks the arithmetic behind pixel memory with two tables: bytes in one padded row, then bytes
 * in a block of such rows. A row size is 64-bit and may be more than a block can hold; the 32-bit
 * limit appears only in the second step, as an empty optional.
 */
#include "platform/graphics/ImageSize.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <optional>
#include <vector>

namespace nivora {
namespace {

TEST(ImageSizeTest, RowsRoundUpToTheirAlignment) {
    struct Case {
        int64_t Width;
        int32_t Bits, Align;
        int64_t Bytes;
    };
    // Bits round up to whole bytes first, then bytes to the alignment: 33 one-bit pixels need 5
    // bytes, padded to 8.
    const std::vector<Case> Cases = {
        {0, 24, 4, 0},
        {1, 1, 4, 4},
        {33, 1, 4, 8},
        {3, 4, 1, 2},
        {1, 8, 4, 4},
        {4, 8, 4, 4},
        {5, 8, 1, 5},
        {3, 16, 4, 8},
        {3, 16, 1, 6},
        {1, 24, 4, 4},
        {5, 24, 4, 16},
        {7, 32, 4, 28},
        {INT32_MAX, 32, 4, int64_t{INT32_MAX} * 4},
        {UINT32_MAX, 32, 4, int64_t{UINT32_MAX} * 4},
        {UINT32_MAX, 1, 4, 536870912},
    };
    for (const Case& K : Cases) {
        SCOPED_TRACE(::testing::Message()
                     << K.Width << " x " << K.Bits << " bits, align " << K.Align);
        EXPECT_EQ(PixelRowBytes(K.Width, K.Bits, K.Align), K.Bytes);
    }
}

// The one limit every owner of pixel memory applies: int32_t bytes, a single row included.
TEST(ImageSizeTest, MemoryFitsUpTo32Bits) {
    struct Case {
        int64_t Row, Rows;
        std::optional<int32_t> Bytes;
    };
    // A row over INT32_MAX fails even with no rows. 65536 * 32767 still fits, while one row more
    // makes 2^31. The INT64_MAX pair must be refused without overflowing the product.
    const std::vector<Case> Cases = {
        {0, 0, 0},
        {16, 3, 48},
        {INT32_MAX, 1, INT32_MAX},
        {1, INT32_MAX, INT32_MAX},
        {INT32_MAX, 0, 0},
        {int64_t{INT32_MAX} + 1, 0, std::nullopt},
        {int64_t{INT32_MAX} + 1, 1, std::nullopt},
        {65536, 32768, std::nullopt},
        {65536, 32767, 2147418112},
        {46341, 46341, std::nullopt},
        {INT64_MAX, INT64_MAX, std::nullopt},
        {-4, 2, std::nullopt},
        {4, -2, std::nullopt},
    };
    for (const Case& K : Cases) {
        SCOPED_TRACE(::testing::Message() << K.Row << " x " << K.Rows);
        EXPECT_EQ(PixelMemoryBytes(K.Row, K.Rows), K.Bytes);
    }
}

} // namespace
} // namespace nivora
