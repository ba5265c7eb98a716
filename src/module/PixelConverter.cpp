#include "module/PixelConverter.h"

#include <bit>
#include <cstring>

namespace nivora {

namespace {

// The pixel's bytes in memory order, packed into a word read back in the host's order.
uint32_t MemoryOrder(uint32_t Pixel, const TVisualFormat& Format) {
    uint8_t Bytes[4] = {};
    const int32_t N = Format.BytesPerPixel();
    for (int32_t I = 0; I < N; ++I) {
        const int32_t Shift = 8 * (Format.MsbFirst ? N - 1 - I : I);
        Bytes[I] = static_cast<uint8_t>(Pixel >> Shift);
    }
    uint32_t Word;
    std::memcpy(&Word, Bytes, 4);
    return Word;
}

template <int N>
void ConvertRows(const uint32_t* Table, const uint8_t* Source, std::ptrdiff_t SourceStride,
                 uint8_t* Dest, std::ptrdiff_t DestStride, int32_t Width, int32_t Height) {
    for (int32_t Y = 0; Y < Height; ++Y) {
        const uint8_t* S = Source + Y * SourceStride;
        uint8_t* D = Dest + Y * DestStride;
        for (int32_t X = 0; X < Width; ++X) {
            const uint32_t Word = Table[S[2 * X] | (S[2 * X + 1] << 8)];
            std::memcpy(D + N * X, &Word, N);
        }
    }
}

// Where a byte-wide channel lies in the pixel's memory word; -1 for any other mask.
int32_t ByteShift(uint32_t Mask, const TVisualFormat& Format) {
    const int32_t Shift = std::countr_zero(Mask);
    if (Format.BitsPerPixel != 32 || Mask >> Shift != 0xFF || Shift % 8 != 0)
        return -1;
    const int32_t Byte = Format.MsbFirst ? 3 - Shift / 8 : Shift / 8;
    return 8 * (std::endian::native == std::endian::little ? Byte : 3 - Byte);
}

// A multiply and a shift widen 5 and 6 bits exactly as v * 255 / max, rounded, does (the
// tests check every colour); with no table the loop is plain arithmetic the compiler
// vectorises.
#if defined(__GNUC__) && defined(__x86_64__) && defined(__linux__)
__attribute__((target_clones("avx2", "default")))
#endif
void ConvertByteChannels(const int32_t Shifts[3], const uint8_t* Source,
                         std::ptrdiff_t SourceStride, uint8_t* Dest, std::ptrdiff_t DestStride,
                         int32_t Width, int32_t Height) {
    const uint32_t RS = Shifts[0], GS = Shifts[1], BS = Shifts[2];
    for (int32_t Y = 0; Y < Height; ++Y) {
        const uint8_t* S = Source + Y * SourceStride;
        uint8_t* D = Dest + Y * DestStride;
        for (int32_t X = 0; X < Width; ++X) {
            uint16_t P;
            std::memcpy(&P, S + 2 * X, 2);
            if constexpr (std::endian::native == std::endian::big)
                P = static_cast<uint16_t>(P << 8 | P >> 8);
            // Sixteen bits hold every intermediate, so the vectors hold twice the pixels.
            const auto R = static_cast<uint16_t>(((P >> 11) * 527 + 23) >> 6);
            const auto G = static_cast<uint16_t>((((P >> 5) & 63u) * 259 + 33) >> 6);
            const auto B = static_cast<uint16_t>(((P & 31u) * 527 + 23) >> 6);
            const uint32_t Word = uint32_t{R} << RS | uint32_t{G} << GS | uint32_t{B} << BS;
            std::memcpy(D + 4 * X, &Word, 4);
        }
    }
}

} // namespace

TPixelConverter::TPixelConverter(const TVisualFormat& Format)
    : FFormat(Format), FShifts{ByteShift(Format.RedMask, Format),
                               ByteShift(Format.GreenMask, Format),
                               ByteShift(Format.BlueMask, Format)} {
    if (ByteChannels())
        return;
    FTable.resize(65536);
    for (uint32_t C = 0; C < 65536; ++C)
        FTable[C] = MemoryOrder(VisualPixel(static_cast<uint16_t>(C), Format), Format);
}

bool TPixelConverter::ByteChannels() const {
    return FShifts[0] >= 0 && FShifts[1] >= 0 && FShifts[2] >= 0;
}

void TPixelConverter::Convert(const uint8_t* Source, std::ptrdiff_t SourceStride, uint8_t* Dest,
                              std::ptrdiff_t DestStride, int32_t Width, int32_t Height) const {
    if (ByteChannels()) {
        ConvertByteChannels(FShifts, Source, SourceStride, Dest, DestStride, Width, Height);
        return;
    }
    switch (FFormat.BytesPerPixel()) {
    case 4:
        ConvertRows<4>(FTable.data(), Source, SourceStride, Dest, DestStride, Width, Height);
        break;
    case 3:
        ConvertRows<3>(FTable.data(), Source, SourceStride, Dest, DestStride, Width, Height);
        break;
    default:
        ConvertRows<2>(FTable.data(), Source, SourceStride, Dest, DestStride, Width, Height);
        break;
    }
}

} // namespace nivora
