// Canvas fill and block transfer beside the C library's memset and memcpy of the same
// number of bytes, so the ratios hold on whatever machine runs them.
#include "raster/DIBCanvas.h"

#include <benchmark/benchmark.h>

#include <cstring>
#include <vector>

using namespace nivora;

namespace {

struct TPixelBuffer {
    TPixelBuffer(int32_t Width, int32_t Height, bool BottomUp)
        : Storage(static_cast<std::size_t>(Width) * Height / 2) {
        Canvas.SetBitDepth(bd16);
        Canvas.SetWidth(Width);
        Canvas.SetHeight(Height);
        Canvas.SetBottomUp(BottomUp);
        Canvas.SetBits(Storage.data());
    }
    std::vector<uint32_t> Storage;
    TDIBCanvas Canvas;
};

void SetBytes(benchmark::State& State, int64_t BytesPerIteration) {
    State.SetBytesProcessed(State.iterations() * BytesPerIteration);
}

void BM_Fill(benchmark::State& State) {
    TPixelBuffer Screen(static_cast<int32_t>(State.range(0)), static_cast<int32_t>(State.range(1)),
                        false);
    uint16_t Color = 65503;
    for (auto _ : State) {
        Screen.Canvas.Fill(Color++);
        benchmark::ClobberMemory();
    }
    SetBytes(State, Screen.Canvas.BufferSize());
}
BENCHMARK(BM_Fill)->Args({1920, 1080})->Args({3840, 2160});

void BM_Memset(benchmark::State& State) {
    std::vector<uint8_t> Buffer(static_cast<std::size_t>(State.range(0)) * State.range(1) * 2);
    int Value = 0;
    for (auto _ : State) {
        std::memset(Buffer.data(), Value++, Buffer.size());
        benchmark::ClobberMemory();
    }
    SetBytes(State, static_cast<int64_t>(Buffer.size()));
}
BENCHMARK(BM_Memset)->Args({1920, 1080})->Args({3840, 2160});

// The scene's size, copied upright from a bottom-up picture as a bitmap sprite does.
void BM_CopyRectOpaque(benchmark::State& State) {
    TPixelBuffer Screen(1920, 1080, false);
    TPixelBuffer Scene(1024, 709, true);
    Scene.Canvas.Fill(0x1234);
    const TRect Cell = Rect(0, 0, 1024, 709);
    for (auto _ : State) {
        Screen.Canvas.CopyRect(100, 50, Scene.Canvas, Cell, false);
        benchmark::ClobberMemory();
    }
    SetBytes(State, int64_t{1024} * 709 * 2);
}
BENCHMARK(BM_CopyRectOpaque);

void BM_Memcpy(benchmark::State& State) {
    const std::size_t Bytes = std::size_t{1024} * 709 * 2;
    std::vector<uint8_t> From(Bytes, 0x34), To(std::size_t{1920} * 1080 * 2);
    for (auto _ : State) {
        std::memcpy(To.data(), From.data(), Bytes);
        benchmark::ClobberMemory();
    }
    SetBytes(State, static_cast<int64_t>(Bytes));
}
BENCHMARK(BM_Memcpy);

void BM_CopyRectTransparent(benchmark::State& State) {
    TPixelBuffer Screen(1920, 1080, false);
    TPixelBuffer Scene(1024, 709, true);
    for (int32_t Y = 0; Y < 709; ++Y)
        for (int32_t X = 0; X < 1024; ++X)
            Scene.Canvas.SetPixels(X, Y, static_cast<uint16_t>((X ^ Y) & 1 ? 0 : 0xFFDF));
    Scene.Canvas.SetTransparentIndex(0);
    const TRect Cell = Rect(0, 0, 1024, 709);
    for (auto _ : State) {
        Screen.Canvas.CopyRect(100, 50, Scene.Canvas, Cell, true);
        benchmark::ClobberMemory();
    }
    SetBytes(State, int64_t{1024} * 709 * 2);
}
BENCHMARK(BM_CopyRectTransparent);

// Rain streaks: short clipped lines, most of them on the canvas.
void BM_LineTo(benchmark::State& State) {
    TPixelBuffer Screen(1920, 1080, false);
    Screen.Canvas.SetPenColor(33808);
    int32_t X = 0;
    for (auto _ : State) {
        X = (X + 37) % 2000 - 40;
        Screen.Canvas.MoveTo(X, (X * 7) % 1100 - 10);
        Screen.Canvas.LineTo(X + 3, (X * 7) % 1100 + 8);
    }
    State.SetItemsProcessed(State.iterations());
}
BENCHMARK(BM_LineTo);

} // namespace
