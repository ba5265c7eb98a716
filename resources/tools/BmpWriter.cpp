/*
 * Builds uncompressed Windows bitmap files in memory. Both writers emit the headers first, and
 * these promise an offset to the pixels that counts the table bytes. Each writer must therefore
 * append exactly that many bytes, 12 of masks or 1024 of palette, before its first row. The rows
 * then go out from last to first, each padded to the stride.
 */
#include "BmpWriter.h"
#include "LittleEndian.h"

namespace nivora::pictures {

namespace {

constexpr uint32_t FileHeaderSize = 14;
constexpr uint32_t InfoHeaderSize = 40;
constexpr uint32_t BiRgb = 0;
constexpr uint32_t BiBitfields = 3;

uint32_t Stride(int32_t Width, int BitCount) {
    // Rounds the row up to whole 32-bit units: 247 pixels of 8 bits are 1976 bits, which gives 62
    // units or 248 bytes.
    return (static_cast<uint32_t>(Width) * BitCount + 31) / 32 * 4;
}

void PutHeaders(std::vector<uint8_t>& Out, int32_t Width, int32_t Height, int BitCount,
                uint32_t Compression, uint32_t TableBytes, uint32_t ColorsUsed) {
    const uint32_t ImageSize = Stride(Width, BitCount) * static_cast<uint32_t>(Height);
    // That is 66 with the three masks and 1078 with the 256-entry table.
    const uint32_t Offset = FileHeaderSize + InfoHeaderSize + TableBytes;
    Out.push_back('B');
    Out.push_back('M');
    Put32(Out, Offset + ImageSize);
    Put32(Out, 0);
    Put32(Out, Offset);
    Put32(Out, InfoHeaderSize);
    Put32(Out, static_cast<uint32_t>(Width));
    // A positive height declares bottom-up rows, so the writers' loops have to run Y downwards.
    Put32(Out, static_cast<uint32_t>(Height));
    Put16(Out, 1);
    Put16(Out, static_cast<uint32_t>(BitCount));
    Put32(Out, Compression);
    Put32(Out, ImageSize);
    Put32(Out, 3780); // 96 pixels per inch
    Put32(Out, 3780);
    Put32(Out, ColorsUsed);
    Put32(Out, 0);
}

} // namespace

std::vector<uint8_t> WriteBmp565(int32_t Width, int32_t Height,
                                 const std::vector<uint16_t>& Words) {
    std::vector<uint8_t> Out;
    PutHeaders(Out, Width, Height, 16, BiBitfields, 12, 0);
    // Red, green and blue masks, matching the way Quantize565 packs its words.
    Put32(Out, 0xF800);
    Put32(Out, 0x07E0);
    Put32(Out, 0x001F);
    const uint32_t Padding = Stride(Width, 16) - static_cast<uint32_t>(Width) * 2;
    for (int32_t Y = Height - 1; Y >= 0; --Y) {
        for (int32_t X = 0; X < Width; ++X)
            Put16(Out, Words[static_cast<std::size_t>(Y) * Width + X]);
        Out.insert(Out.end(), Padding, 0);
    }
    return Out;
}

std::vector<uint8_t> WriteBmp8(const TIndexedImage& Image) {
    std::vector<uint8_t> Out;
    PutHeaders(Out, Image.Width, Image.Height, 8, BiRgb, 1024, 256);
    for (const TColor8& C : Image.Palette) {
        // Table entries are stored blue first and end in a reserved zero byte.
        Out.push_back(C.B);
        Out.push_back(C.G);
        Out.push_back(C.R);
        Out.push_back(0);
    }
    const uint32_t Padding = Stride(Image.Width, 8) - static_cast<uint32_t>(Image.Width);
    for (int32_t Y = Image.Height - 1; Y >= 0; --Y) {
        const auto Row = Image.Indexes.begin() + static_cast<std::ptrdiff_t>(Y) * Image.Width;
        Out.insert(Out.end(), Row, Row + Image.Width);
        Out.insert(Out.end(), Padding, 0);
    }
    return Out;
}

} // namespace nivora::pictures
