#include "GifWriter.h"
#include "LittleEndian.h"

#include <algorithm>

namespace nivora::pictures {

namespace {

constexpr int RootBits = 8;
constexpr uint32_t ClearCode = 1u << RootBits;
constexpr uint32_t EndCode = ClearCode + 1;
constexpr uint32_t FirstFree = ClearCode + 2;
constexpr uint32_t CodeLimit = 4096;
constexpr int MaxBits = 12;

// Codes packed from the least significant bit up.
class TBitPacker {
public:
    void Put(uint32_t Code, int Bits) {
        FBuffer |= uint64_t{Code} << FCount;
        FCount += Bits;
        while (FCount >= 8) {
            FBytes.push_back(static_cast<uint8_t>(FBuffer));
            FBuffer >>= 8;
            FCount -= 8;
        }
    }
    std::vector<uint8_t> Finish() {
        if (FCount > 0)
            FBytes.push_back(static_cast<uint8_t>(FBuffer));
        FBuffer = 0;
        FCount = 0;
        return std::move(FBytes);
    }

private:
    uint64_t FBuffer = 0;
    int FCount = 0;
    std::vector<uint8_t> FBytes;
};

std::vector<uint8_t> Compress(const std::vector<uint8_t>& Indexes) {
    TBitPacker Packer;
    // Table[Prefix * 256 + Byte] is the code for Prefix followed by Byte, 0 when not yet known
    // (0 is a root and never a composite code).
    std::vector<uint16_t> Table(CodeLimit * 256, 0);
    uint32_t Next = FirstFree;
    int Bits = RootBits + 1;
    Packer.Put(ClearCode, Bits);
    if (Indexes.empty()) {
        Packer.Put(EndCode, Bits);
        return Packer.Finish();
    }
    uint32_t Prefix = Indexes[0];
    for (std::size_t I = 1; I < Indexes.size(); ++I) {
        const uint8_t K = Indexes[I];
        const std::size_t Key = std::size_t{Prefix} * 256 + K;
        if (Table[Key] != 0) {
            Prefix = Table[Key];
            continue;
        }
        Packer.Put(Prefix, Bits);
        if (Next < CodeLimit) {
            Table[Key] = static_cast<uint16_t>(Next++);
            // The decoder learns each code one step later, and widens when its next code
            // reaches the power of two.
            if (Next == (1u << Bits) + 1 && Bits < MaxBits)
                ++Bits;
        } else {
            Packer.Put(ClearCode, Bits);
            std::fill(Table.begin(), Table.end(), 0);
            Next = FirstFree;
            Bits = RootBits + 1;
        }
        Prefix = K;
    }
    Packer.Put(Prefix, Bits);
    // Reading the last code makes the decoder add one more entry, which may widen its codes.
    if (Next == (1u << Bits) && Bits < MaxBits)
        ++Bits;
    Packer.Put(EndCode, Bits);
    return Packer.Finish();
}

} // namespace

std::vector<uint8_t> WriteGif(const TIndexedImage& Image) {
    std::vector<uint8_t> Out = {'G', 'I', 'F', '8', '9', 'a'};
    Put16(Out, static_cast<uint32_t>(Image.Width));
    Put16(Out, static_cast<uint32_t>(Image.Height));
    Out.push_back(0xF7); // global table of 2^(7+1) entries, 8 bits of colour resolution
    Out.push_back(0);    // background index
    Out.push_back(0);    // square pixels
    for (const TColor8& C : Image.Palette) {
        Out.push_back(C.R);
        Out.push_back(C.G);
        Out.push_back(C.B);
    }
    Out.push_back(0x2C);
    Put16(Out, 0);
    Put16(Out, 0);
    Put16(Out, static_cast<uint32_t>(Image.Width));
    Put16(Out, static_cast<uint32_t>(Image.Height));
    Out.push_back(0); // no local table, not interlaced
    Out.push_back(RootBits);
    const std::vector<uint8_t> Data = Compress(Image.Indexes);
    for (std::size_t I = 0; I < Data.size(); I += 255) {
        const std::size_t Count = std::min<std::size_t>(255, Data.size() - I);
        Out.push_back(static_cast<uint8_t>(Count));
        Out.insert(Out.end(), Data.begin() + static_cast<std::ptrdiff_t>(I),
                   Data.begin() + static_cast<std::ptrdiff_t>(I + Count));
    }
    Out.push_back(0);
    Out.push_back(0x3B);
    return Out;
}

} // namespace nivora::pictures
