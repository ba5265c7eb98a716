#include "platform/graphics/MemoryBuffer.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <vector>

namespace nivora {
namespace {

// Rows of a DIB, 4-byte aligned: no buffer when they do not fit 32 bits or ImageSize is too
// small to hold them.
TEST(MemoryBufferTest, BuildsOnlyWhatImageSizeHolds) {
    struct Case {
        TPixelFormat Format;
        int32_t Width, Height, ImageSize;
        bool Built;
    };
    const std::vector<Case> Cases = {
        {pf16bit, 8, 4, 64, true},
        {pf16bit, 8, 4, 63, false},
        {pf8bit, 6, 2, 16, true},
        {pf8bit, 6, 2, 12, false},
        {pf16bit, 8, 0, 64, false},
        {pf16bit, 0, 4, 64, false},
        {pf16bit, 65536, 16384, INT32_MAX, false},
    };
    for (const Case& K : Cases) {
        SCOPED_TRACE(::testing::Message()
                     << K.Width << " x " << K.Height << " in " << K.ImageSize << " bytes");
        TMemoryBuffer Buffer;
        void* Bits = Buffer.Build(K.Format, K.Width, K.Height, K.ImageSize, nullptr);
        EXPECT_EQ(Bits != nullptr, K.Built);
        EXPECT_EQ(Buffer.Canvas() != nullptr, K.Built);
    }
}

} // namespace
} // namespace nivora
