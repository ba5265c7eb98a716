#include "module/PixelConverter.h"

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

} // namespace

TPixelConverter::TPixelConverter(const TVisualFormat& Format) : FFormat(Format), FTable(65536) {
    for (uint32_t C = 0; C < 65536; ++C)
        FTable[C] = MemoryOrder(VisualPixel(static_cast<uint16_t>(C), Format), Format);
}

void TPixelConverter::Convert(const uint8_t* Source, std::ptrdiff_t SourceStride, uint8_t* Dest,
                              std::ptrdiff_t DestStride, int32_t Width, int32_t Height) const {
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
