// The largest picture of each kind made ready to show, as the saver loads it (a band at a time
// straight into 16 bits) beside the way that held it whole (decoded in the file's format, then
// converted): the part of the 2 s a load has that the decode takes.
#include "platform/graphics/Bitmap.h"
#include "platform/graphics/BitmapFile.h"
#include "platform/system/FileBytes.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <vector>

using namespace nivora;

namespace {

constexpr int32_t Side = 16384;
// Rows just under 256 MB at 24 bits, and as many as 16 bits hold at 8.
constexpr int32_t Rows24 = 5461, Rows16 = 8192;

void Put(std::vector<uint8_t>& Out, uint32_t V, int Bytes) {
    for (int I = 0; I < Bytes; ++I)
        Out.push_back(static_cast<uint8_t>(V >> (8 * I)));
}

// A file of W x H pixels with a pattern in every pixel; run-length data as runs of a colour.
std::vector<uint8_t> PictureFile(uint16_t Bits, int32_t H, bool RunLength) {
    const uint32_t Colours = Bits <= 8 ? 1u << Bits : 0;
    std::vector<uint8_t> Pixels;
    if (RunLength) {
        for (int32_t Y = 0; Y < H; ++Y) {
            for (int32_t X = 0; X < Side; X += 128)
                Pixels.insert(Pixels.end(), {128, static_cast<uint8_t>(X / 128 + Y)});
            Pixels.insert(Pixels.end(), {0, 0});
        }
        Pixels.insert(Pixels.end(), {0, 1});
    } else {
        const std::size_t Row = (static_cast<std::size_t>(Side) * Bits + 31) / 32 * 4;
        Pixels.resize(Row * static_cast<std::size_t>(H));
        for (std::size_t I = 0; I < Pixels.size(); ++I)
            Pixels[I] = static_cast<uint8_t>(I * 37 + I / Row);
    }
    std::vector<uint8_t> File = {'B', 'M'};
    const uint32_t Offset = 14 + 40 + 4 * Colours;
    Put(File, Offset + static_cast<uint32_t>(Pixels.size()), 4);
    Put(File, 0, 4);
    Put(File, Offset, 4);
    Put(File, 40, 4);
    Put(File, Side, 4);
    Put(File, static_cast<uint32_t>(H), 4);
    Put(File, 1, 2);
    Put(File, Bits, 2);
    Put(File, RunLength ? bcRle8 : bcRgb, 4);
    Put(File, static_cast<uint32_t>(Pixels.size()), 4);
    Put(File, 2835, 4);
    Put(File, 2835, 4);
    Put(File, Colours, 4);
    Put(File, 0, 4);
    for (uint32_t C = 0; C < Colours; ++C)
        Put(File, C * 0x010305 & 0xFFFFFF, 4);
    File.insert(File.end(), Pixels.begin(), Pixels.end());
    return File;
}

class TMemoryFile : public TByteSource {
public:
    explicit TMemoryFile(const std::vector<uint8_t>& Bytes) : FBytes(Bytes) {}
    uint64_t Size() const override { return FBytes.size(); }
    std::size_t Read(uint8_t* To, std::size_t Bytes) override {
        const std::size_t Count = std::min(Bytes, FBytes.size() - FAt);
        std::memcpy(To, FBytes.data() + FAt, Count);
        FAt += Count;
        return Count;
    }

private:
    const std::vector<uint8_t>& FBytes;
    std::size_t FAt = 0;
};

const std::vector<uint8_t>& Kind(int64_t Index) {
    static const std::vector<uint8_t> Files[] = {
        PictureFile(1, Rows24, false),
        PictureFile(24, Rows24, false),
        PictureFile(8, Rows16, true),
    };
    return Files[Index];
}

const char* const KindNames[] = {"1-bit 16384x5461", "24-bit 16384x5461",
                                 "8-bit run-length 16384x8192"};

void BM_BandsInto16Bits(benchmark::State& State) {
    const std::vector<uint8_t>& File = Kind(State.range(0));
    const TGivenUp Never{false};
    for (auto _ : State) {
        TMemoryFile Source(File);
        TBitmap Shown;
        Shown.SetPixelFormat(pf16bit);
        DecodePictureFile(Source, Never, Shown);
        benchmark::DoNotOptimize(Shown.Bits());
    }
    State.SetLabel(KindNames[State.range(0)]);
}

void BM_WholeThenConverted(benchmark::State& State) {
    const std::vector<uint8_t>& File = Kind(State.range(0));
    for (auto _ : State) {
        // The whole file's bytes were held too.
        const std::vector<uint8_t> Bytes(File);
        TBitmap Decoded;
        DecodeBitmapFile(Bytes.data(), Bytes.size(), Decoded);
        TBitmap Shown;
        Shown.SetPixelFormat(pf16bit);
        Shown.SetSize(Decoded.Width(), Decoded.Height());
        Shown.Draw(0, 0, Decoded);
        benchmark::DoNotOptimize(Shown.Bits());
    }
    State.SetLabel(KindNames[State.range(0)]);
}

} // namespace

BENCHMARK(BM_BandsInto16Bits)->DenseRange(0, 2)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_WholeThenConverted)->DenseRange(0, 2)->Unit(benchmark::kMillisecond)->Iterations(3);
