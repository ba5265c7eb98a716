// One whole frame of the saver without a window: blank, the scene stretched over the
// buffer, the snow moved and drawn. Beside it, in the same run and taking turns with it, a
// memcpy of the frame's bytes: x_memcpy is the frame's time over the copy's.
#include "platform/graphics/Bitmap.h"
#include "platform/graphics/MemoryBuffer.h"
#include "scene/SaverScene.h"
#include "sprites/SpriteSurface.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstring>
#include <memory>
#include <vector>

using namespace nivora;

namespace {

// A 1024 x 709 picture in the surface's format, with enough detail that no row repeats.
std::unique_ptr<TBitmap> MakeScene() {
    auto Scene = std::make_unique<TBitmap>();
    Scene->SetPixelFormat(pf16bit);
    Scene->SetSize(1024, 709);
    for (int32_t Y = 0; Y < Scene->Height(); ++Y) {
        uint8_t* Row = Scene->ScanLine(Y);
        for (int32_t X = 0; X < Scene->Width(); ++X) {
            const uint16_t Pixel = static_cast<uint16_t>((Y * 7 + X * 3) ^ (X * Y));
            std::memcpy(Row + 2 * X, &Pixel, 2);
        }
    }
    return Scene;
}

void BM_SaverFrame(benchmark::State& State) {
    const auto Width = static_cast<int32_t>(State.range(0));
    const auto Height = static_cast<int32_t>(State.range(1));
    const auto Scene = MakeScene();

    TScoped<TSpriteSurface> Surface(nullptr);
    TSaverScene::SetUpSurface(Surface);
    Surface.SetBuffer(std::make_unique<TMemoryBuffer>());
    Surface.SetBounds(0, 0, Width, Height);
    TSaverScene Saver(nullptr, Surface);
    Surface.BeforeSpriteRender = [&](TObject*, TCanvas* Canvas, TDIBCanvas* Dib) {
        Saver.DrawBackdrop(*Canvas, *Dib);
    };
    Saver.SetPicture(*Scene);
    Saver.StartStorm(Width, Height);
    Surface.RenderFrame(); // builds the buffer

    using Clock = std::chrono::steady_clock;
    const auto Bytes = static_cast<std::size_t>(Surface.DIBCanvas().BufferSize());
    std::vector<uint8_t> Copy(Bytes, 1);
    Clock::duration FrameTime{}, CopyTime{};
    for (auto _ : State) {
        const auto T0 = Clock::now();
        Surface.RenderFrame();
        const auto T1 = Clock::now();
        std::memcpy(Copy.data(), Surface.DIBCanvas().Bits(), Bytes);
        benchmark::ClobberMemory();
        const auto T2 = Clock::now();
        State.SetIterationTime(std::chrono::duration<double>(T1 - T0).count());
        FrameTime += T1 - T0;
        CopyTime += T2 - T1;
    }
    State.counters["fps"] =
        benchmark::Counter(static_cast<double>(State.iterations()), benchmark::Counter::kIsRate);
    State.counters["memcpy_ms"] = std::chrono::duration<double, std::milli>(CopyTime).count() /
                                  static_cast<double>(State.iterations());
    State.counters["x_memcpy"] = std::chrono::duration<double>(FrameTime).count() /
                                 std::chrono::duration<double>(CopyTime).count();
}
BENCHMARK(BM_SaverFrame)
    ->Args({1920, 1080})
    ->Args({3840, 2160})
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

} // namespace
