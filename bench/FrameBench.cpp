// One whole frame of the saver without a window: blank, the scene stretched over the
// buffer, the snow moved and drawn.
#include "platform/Bitmap.h"
#include "platform/MemoryBuffer.h"
#include "sprites/SpriteEngine.h"
#include "sprites/SpriteSurface.h"
#include "sprites/StormSpriteFactory.h"

#include <benchmark/benchmark.h>

#include <cstring>
#include <memory>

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

    TSpriteSurface Surface(nullptr);
    Surface.SetBitDepth(bd16);
    Surface.SetBuffer(std::make_unique<TMemoryBuffer>());
    Surface.SetAutoBlank(true);
    Surface.SetBounds(0, 0, Width, Height);
    Surface.BeforeSpriteRender = [&](TObject*, TCanvas* Canvas, TDIBCanvas*) {
        Canvas->StretchDraw(Canvas->ClipRect(), *Scene);
    };
    TSpriteEngine Snow(nullptr);
    Snow.SetSpriteSurface(&Surface);
    TStormSpriteFactory Storm(nullptr);
    Storm.SetParticles(700);
    Storm.SetStormType(stSnow);
    Storm.SetStormWidth(Width);
    Storm.SetStormHeight(Height);
    Storm.SetColorIndexSnow(65503);
    Snow.AddSprite(Storm.CreateSprite());
    Surface.RenderFrame(); // builds the buffer

    for (auto _ : State)
        Surface.RenderFrame();
    State.counters["fps"] =
        benchmark::Counter(static_cast<double>(State.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_SaverFrame)->Args({1920, 1080})->Args({3840, 2160})->Unit(benchmark::kMillisecond);

} // namespace
