// The native saver's one extra cost per shown frame: the 16-bit frame turned into the
// display's pixels. Beside it, taking turns with it in the same run, a memcpy of the bytes it
// writes: x_memcpy is the conversion's time over the copy's.
#include "module/PixelConverter.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstring>
#include <vector>

using namespace nivora;

namespace {

constexpr int32_t Width = 1364, Height = 754;

void BM_ConvertFrame(benchmark::State& State) {
    const TVisualFormat Format{static_cast<int32_t>(State.range(0)),
                               State.range(0) == 16 ? 0xF800u : 0xFF0000u,
                               State.range(0) == 16 ? 0x07E0u : 0x00FF00u,
                               State.range(0) == 16 ? 0x001Fu : 0x0000FFu, State.range(1) != 0};
    const TPixelConverter Converter(Format);
    std::vector<uint8_t> Frame(std::size_t{Width} * Height * 2);
    for (std::size_t I = 0; I < Frame.size(); ++I)
        Frame[I] = static_cast<uint8_t>(I * 2654435761u >> 13);
    const std::size_t Out = std::size_t{Width} * Height * Format.BytesPerPixel();
    std::vector<uint8_t> Image(Out), Copy(Out);
    double Converting = 0, Copying = 0;
    for (auto _ : State) {
        const auto T0 = std::chrono::steady_clock::now();
        Converter.Convert(Frame.data(), Width * 2, Image.data(), Width * Format.BytesPerPixel(),
                          Width, Height);
        benchmark::DoNotOptimize(Image.data());
        const auto T1 = std::chrono::steady_clock::now();
        std::memcpy(Copy.data(), Image.data(), Out);
        benchmark::DoNotOptimize(Copy.data());
        const auto T2 = std::chrono::steady_clock::now();
        Converting += std::chrono::duration<double>(T1 - T0).count();
        Copying += std::chrono::duration<double>(T2 - T1).count();
        State.SetIterationTime(std::chrono::duration<double>(T1 - T0).count());
    }
    State.counters["x_memcpy"] = Copying > 0 ? Converting / Copying : 0;
}

} // namespace

BENCHMARK(BM_ConvertFrame)
    ->ArgNames({"bits", "msb"})
    ->Args({32, 0})
    ->Args({32, 1})
    ->Args({24, 0})
    ->Args({16, 0})
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond);

namespace {

// What a present converts with damage tracking: a few hundred 8 x 8 tiles spread over the
// frame, each converted on its own (as the window buffer does), rather than whole rows.
void BM_ConvertTiles(benchmark::State& State) {
    const TVisualFormat Format{32, 0xFF0000u, 0x00FF00u, 0x0000FFu, false};
    const TPixelConverter Converter(Format);
    std::vector<uint8_t> Frame(std::size_t{Width} * Height * 2);
    for (std::size_t I = 0; I < Frame.size(); ++I)
        Frame[I] = static_cast<uint8_t>(I * 2654435761u >> 13);
    std::vector<uint8_t> Image(std::size_t{Width} * Height * 4);
    constexpr int32_t Tiles = 660, Tile = 8;
    std::vector<std::pair<int32_t, int32_t>> Places;
    for (int32_t I = 0; I < Tiles; ++I)
        Places.emplace_back((I * 7919 % (Width / Tile)) * Tile,
                            (I * 104729 % (Height / Tile)) * Tile);
    for (auto _ : State) {
        for (const auto& [X, Y] : Places)
            Converter.Convert(Frame.data() + (std::size_t{Width} * Y + X) * 2, Width * 2,
                              Image.data() + (std::size_t{Width} * Y + X) * 4, Width * 4, Tile,
                              Tile);
        benchmark::DoNotOptimize(Image.data());
    }
    State.counters["ns_per_px"] = benchmark::Counter(double(Tiles) * Tile * Tile,
                                                     benchmark::Counter::kIsIterationInvariantRate |
                                                         benchmark::Counter::kInvert);
}

} // namespace

BENCHMARK(BM_ConvertTiles)->Unit(benchmark::kMicrosecond);
