// The 16-bit frame in every TrueColor layout an X server hands over: the table path against
// the per-pixel reference over all 65536 colours, and the bytes of a few known colours.
#include "module/PixelConverter.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace nivora {
namespace {

struct TFormatCase {
    const char* Name;
    TVisualFormat Format;
    // Bytes in memory of white, pure red, and 0x8410 (the grey 132, 130, 132).
    std::vector<uint8_t> White, Red, Grey;
};

const TFormatCase Formats[] = {
    {"32 bit x8r8g8b8, LSB first",
     {32, 0xFF0000, 0x00FF00, 0x0000FF, false},
     {0xFF, 0xFF, 0xFF, 0x00},
     {0x00, 0x00, 0xFF, 0x00},
     {0x84, 0x82, 0x84, 0x00}},
    {"32 bit x8r8g8b8, MSB first",
     {32, 0xFF0000, 0x00FF00, 0x0000FF, true},
     {0x00, 0xFF, 0xFF, 0xFF},
     {0x00, 0xFF, 0x00, 0x00},
     {0x00, 0x84, 0x82, 0x84}},
    {"32 bit x8b8g8r8, LSB first",
     {32, 0x0000FF, 0x00FF00, 0xFF0000, false},
     {0xFF, 0xFF, 0xFF, 0x00},
     {0xFF, 0x00, 0x00, 0x00},
     {0x84, 0x82, 0x84, 0x00}},
    {"32 bit r8g8b8x8, MSB first",
     {32, 0xFF000000, 0x00FF0000, 0x0000FF00, true},
     {0xFF, 0xFF, 0xFF, 0x00},
     {0xFF, 0x00, 0x00, 0x00},
     {0x84, 0x82, 0x84, 0x00}},
    {"30 bit x2r10g10b10, LSB first",
     {32, 0x3FF00000, 0x000FFC00, 0x000003FF, false},
     {0xFF, 0xFF, 0xFF, 0x3F},
     {0x00, 0x00, 0xF0, 0x3F},
     {0x12, 0x2A, 0x28, 0x21}},
    {"24 bit r8g8b8, LSB first",
     {24, 0xFF0000, 0x00FF00, 0x0000FF, false},
     {0xFF, 0xFF, 0xFF},
     {0x00, 0x00, 0xFF},
     {0x84, 0x82, 0x84}},
    {"24 bit r8g8b8, MSB first",
     {24, 0xFF0000, 0x00FF00, 0x0000FF, true},
     {0xFF, 0xFF, 0xFF},
     {0xFF, 0x00, 0x00},
     {0x84, 0x82, 0x84}},
    {"16 bit r5g6b5, LSB first",
     {16, 0xF800, 0x07E0, 0x001F, false},
     {0xFF, 0xFF},
     {0x00, 0xF8},
     {0x10, 0x84}},
    {"16 bit r5g6b5, MSB first",
     {16, 0xF800, 0x07E0, 0x001F, true},
     {0xFF, 0xFF},
     {0xF8, 0x00},
     {0x84, 0x10}},
    {"15 bit x1r5g5b5, LSB first",
     {16, 0x7C00, 0x03E0, 0x001F, false},
     {0xFF, 0x7F},
     {0x00, 0x7C},
     {0x10, 0x42}},
};

std::vector<uint8_t> Words(std::initializer_list<uint16_t> Values) {
    std::vector<uint8_t> Bytes;
    for (const uint16_t V : Values) {
        Bytes.push_back(static_cast<uint8_t>(V));
        Bytes.push_back(static_cast<uint8_t>(V >> 8));
    }
    return Bytes;
}

// The reference's pixel value stored byte by byte in the format's order.
void StoreReference(uint32_t Pixel, const TVisualFormat& F, uint8_t* Dest) {
    const int N = F.BytesPerPixel();
    for (int I = 0; I < N; ++I)
        Dest[I] = static_cast<uint8_t>(Pixel >> (8 * (F.MsbFirst ? N - 1 - I : I)));
}

TEST(PixelConverterTest, KnownColoursLandAsTheLayoutSays) {
    for (const TFormatCase& C : Formats) {
        SCOPED_TRACE(C.Name);
        ASSERT_TRUE(C.Format.Supported());
        const TPixelConverter Converter(C.Format);
        const std::vector<uint8_t> Source = Words({0xFFFF, 0xF800, 0x8410});
        const int N = C.Format.BytesPerPixel();
        std::vector<uint8_t> Dest(3 * N, 0xEE);
        Converter.Convert(Source.data(), 6, Dest.data(), 3 * N, 3, 1);
        EXPECT_EQ(std::vector<uint8_t>(Dest.begin(), Dest.begin() + N), C.White);
        EXPECT_EQ(std::vector<uint8_t>(Dest.begin() + N, Dest.begin() + 2 * N), C.Red);
        EXPECT_EQ(std::vector<uint8_t>(Dest.begin() + 2 * N, Dest.end()), C.Grey);
    }
}

// Every colour, in rows with padding on both sides that must stay untouched.
TEST(PixelConverterTest, TablePathMatchesTheReferenceForEveryColour) {
    constexpr int32_t Width = 250, Height = 263; // 65750 pixels: every colour and more
    for (const TFormatCase& C : Formats) {
        SCOPED_TRACE(C.Name);
        const TPixelConverter Converter(C.Format);
        const int N = C.Format.BytesPerPixel();
        const std::ptrdiff_t SourceStride = Width * 2 + 6, DestStride = Width * N + 5;
        std::vector<uint8_t> Source(SourceStride * Height, 0xAB);
        for (int32_t I = 0; I < Width * Height; ++I) {
            const auto V = static_cast<uint16_t>(I * 40503u); // odd: visits every colour
            uint8_t* P = Source.data() + (I / Width) * SourceStride + (I % Width) * 2;
            P[0] = static_cast<uint8_t>(V);
            P[1] = static_cast<uint8_t>(V >> 8);
        }
        std::vector<uint8_t> Fast(DestStride * Height, 0x5A), Reference = Fast;
        Converter.Convert(Source.data(), SourceStride, Fast.data(), DestStride, Width, Height);
        for (int32_t Y = 0; Y < Height; ++Y)
            for (int32_t X = 0; X < Width; ++X) {
                const uint8_t* P = Source.data() + Y * SourceStride + X * 2;
                StoreReference(VisualPixel(static_cast<uint16_t>(P[0] | (P[1] << 8)), C.Format),
                               C.Format, Reference.data() + Y * DestStride + X * N);
            }
        ASSERT_EQ(Fast, Reference);
    }
}

TEST(PixelConverterTest, OnlyTrueColorLayoutsThatFitAreSupported) {
    EXPECT_FALSE((TVisualFormat{8, 0xE0, 0x1C, 0x03, false}.Supported()));
    EXPECT_FALSE((TVisualFormat{16, 0xFF0000, 0x00FF00, 0x0000FF, false}.Supported()));
    EXPECT_FALSE((TVisualFormat{32, 0xFF0000, 0xFF0000, 0x0000FF, false}.Supported()));
    EXPECT_FALSE((TVisualFormat{32, 0xF0F000, 0x000F00, 0x0000FF, false}.Supported()));
    EXPECT_FALSE((TVisualFormat{32, 0, 0x00FF00, 0x0000FF, false}.Supported()));
}

} // namespace
} // namespace nivora
