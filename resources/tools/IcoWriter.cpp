#include "IcoWriter.h"
#include "LittleEndian.h"

namespace nivora::pictures {

namespace {

constexpr uint32_t DirectoryBytes = 6;
constexpr uint32_t EntryBytes = 16;
constexpr uint32_t InfoHeaderBytes = 40;

// The mask has one bit a pixel, its rows padded to 32 bits.
uint32_t MaskBytes(int32_t Size) {
    return (static_cast<uint32_t>(Size) + 31) / 32 * 4 * static_cast<uint32_t>(Size);
}

uint32_t ImageBytes(const TIconImage& I) {
    const auto Side = static_cast<uint32_t>(I.Size);
    return InfoHeaderBytes + Side * Side * 4 + MaskBytes(I.Size);
}

} // namespace

std::vector<uint8_t> WriteIco(const std::vector<TIconImage>& Images) {
    std::vector<uint8_t> Out;
    Put16(Out, 0);
    Put16(Out, 1); // an icon, not a cursor
    Put16(Out, static_cast<uint32_t>(Images.size()));
    uint32_t Offset = DirectoryBytes + EntryBytes * static_cast<uint32_t>(Images.size());
    for (const TIconImage& I : Images) {
        // A side of 256 is written as 0.
        Out.push_back(static_cast<uint8_t>(I.Size));
        Out.push_back(static_cast<uint8_t>(I.Size));
        Out.push_back(0); // no colour table
        Out.push_back(0);
        Put16(Out, 1);
        Put16(Out, 32);
        Put32(Out, ImageBytes(I));
        Put32(Out, Offset);
        Offset += ImageBytes(I);
    }
    for (const TIconImage& I : Images) {
        Put32(Out, InfoHeaderBytes);
        Put32(Out, static_cast<uint32_t>(I.Size));
        Put32(Out, static_cast<uint32_t>(I.Size) * 2); // the colours, then the mask
        Put16(Out, 1);
        Put16(Out, 32);
        for (int N = 0; N < 6; ++N)
            Put32(Out, 0);
        for (int32_t Y = I.Size - 1; Y >= 0; --Y)
            for (int32_t X = 0; X < I.Size; ++X)
                Put32(Out, I.Pixels[static_cast<std::size_t>(Y) * I.Size + X]);
        Out.insert(Out.end(), MaskBytes(I.Size), 0);
    }
    return Out;
}

} // namespace nivora::pictures
