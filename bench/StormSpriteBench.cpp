// One storm frame of 100 000 particles over a full-HD 16-bit canvas. Items are particles, so
// the rate reads as time per particle.
#include "platform/core/Random.h"
#include "sprites/SpriteEngine.h"
#include "sprites/SpriteSurface.h"
#include "sprites/StormSprite.h"

#include <benchmark/benchmark.h>

#include <cstddef>
#include <memory>
#include <vector>

using namespace nivora;

namespace {

constexpr int32_t Width = 1920, Height = 1080, Particles = 100000;

void RenderStorm(benchmark::State& State, TStormType Type, uint16_t Color) {
    std::vector<uint32_t> Storage(static_cast<std::size_t>(Width) * Height / 2);
    TDIBCanvas Canvas;
    Canvas.SetBitDepth(bd16);
    Canvas.SetWidth(Width);
    Canvas.SetHeight(Height);
    Canvas.SetBottomUp(true);
    Canvas.SetBits(Storage.data());

    TScoped<TSpriteSurface> Surface(nullptr);
    TScoped<TSpriteEngine> Engine(nullptr);
    Engine.SetSpriteSurface(&Surface);
    SetRandSeed(0);
    TSprite* Storm =
        Engine.AddSprite(std::make_unique<TStormSprite>(Width, Height, Color, Particles, Type));

    for (auto _ : State) {
        Storm->Render(nullptr, Canvas);
        benchmark::ClobberMemory();
    }
    State.SetItemsProcessed(State.iterations() * Particles);
}

void BM_SnowRender(benchmark::State& State) {
    RenderStorm(State, stSnow, 65503);
}
BENCHMARK(BM_SnowRender);

void BM_RainRender(benchmark::State& State) {
    RenderStorm(State, stRain, 33808);
}
BENCHMARK(BM_RainRender);

} // namespace
