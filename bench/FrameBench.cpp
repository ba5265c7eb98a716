// One whole frame of the saver without a window: blank, the scene stretched over the
// buffer, the snow moved and drawn. Beside it, in the same run and taking turns with it, a
// memcpy of the frame's bytes: x_memcpy is the frame's time over the copy's.
//
// BM_SaverStep: one 5 ms step with damage tracking (the backdrop put back only where the last
// step drew, the changed rectangles handed to the buffer) and, beside it, the whole redraw.
// 700 flakes; at 3840 x 2160 the storm runs at scale 2 over 1920 x 1080. The steps run on a
// clock of their own, 5 ms apart, and a 60 Hz display takes the frame of every third or
// fourth, as in the saver. present_px is the pixels a copy to the window takes. kind 0 is the
// classic snow, kind 2 the settling snow, in the same run: a settling step costs at most
// 1.3 times a classic one.
#include "platform/graphics/Bitmap.h"
#include "platform/graphics/MemoryBuffer.h"
#include "platform/system/ScreenPresence.h"
#include "scene/SaverScene.h"
#include "sprites/SettlingStorm.h"
#include "sprites/SpriteSurface.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <ctime>
#include <fstream>
#include <memory>
#include <unistd.h>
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

class TSixtyHertz : public IScreenPresence {
public:
    bool Seen() override { return true; }
    int32_t RefreshRate() override { return 60; }
};

// The saver's scene on a surface of its own, stepped on its own clock, 5 ms a step.
struct TStepRig {
    TStepRig(int32_t Width, int32_t Height, int32_t Scale, bool Tracking, TStormType Kind,
             int WarmSteps = 12000)
        : Surface(nullptr) {
        TSaverScene::SetUpSurface(Surface);
        Surface.SetDamageTracking(Tracking);
        auto Owned = std::make_unique<TMemoryBuffer>();
        Buffer = Owned.get();
        Surface.SetBuffer(std::move(Owned));
        Surface.SetPresence(std::make_unique<TSixtyHertz>());
        Surface.SetClock([this] { return Now; });
        Surface.SetBounds(0, 0, Width, Height);
        Saver = std::make_unique<TSaverScene>(nullptr, Surface);
        Surface.BeforeSpriteRender = [this](TObject*, TCanvas* Canvas, TDIBCanvas* Dib) {
            Saver->DrawBackdrop(*Canvas, *Dib);
        };
        Saver->SetPicture(*Scene);
        Settling = dynamic_cast<TSettlingStorm*>(
            Saver->StartStorm(TStormSetup{Width / Scale, Height / Scale, Scale, 700, Kind}));
        // The first steps build the buffer and stretch the scene; a minute of steps lets the
        // settling snow's pack grow as it lies in the saver after a while.
        for (int I = 0; I < WarmSteps; ++I)
            Step();
    }
    ~TStepRig() {
        Saver.reset();
        Surface.BeforeSpriteRender = nullptr;
    }
    void Step() {
        Surface.RenderFrame();
        Now += 5;
    }

    const std::unique_ptr<TBitmap> Scene = MakeScene();
    uint32_t Now = 0;
    TScoped<TSpriteSurface> Surface;
    const TMemoryBuffer* Buffer = nullptr;
    std::unique_ptr<TSaverScene> Saver;
    TSettlingStorm* Settling = nullptr;
};

void BM_SaverStep(benchmark::State& State) {
    const auto Width = static_cast<int32_t>(State.range(0));
    const auto Height = static_cast<int32_t>(State.range(1));
    const auto Scale = static_cast<int32_t>(State.range(2));
    const bool Tracking = State.range(3) != 0;
    const auto Kind = static_cast<TStormType>(State.range(4));
    TStepRig Rig(Width, Height, Scale, Tracking, Kind);
    const TMemoryBuffer& Buffer = *Rig.Buffer;

    double Presented = 0;
    double PresentedRects = 0;
    int32_t Copies = Buffer.PresentCount();
    const int32_t FirstCopy = Copies;
    for (auto _ : State) {
        Rig.Step();
        if (Buffer.PresentCount() == Copies)
            continue;
        Copies = Buffer.PresentCount();
        PresentedRects += double(Buffer.PresentedRects().size());
        for (const TRect& R : Buffer.PresentedRects())
            Presented += double(R.Right - R.Left) * double(R.Bottom - R.Top);
    }
    State.counters["present_px"] = Presented / std::max(1, Copies - FirstCopy);
    State.counters["present_rects"] = PresentedRects / std::max(1, Copies - FirstCopy);
}
BENCHMARK(BM_SaverStep)
    ->ArgNames({"w", "h", "scale", "damage", "kind"})
    ->Args({1366, 768, 1, 1, stSnow})
    ->Args({1366, 768, 1, 1, stSettling})
    ->Args({1366, 768, 1, 0, stSnow})
    ->Args({3840, 2160, 2, 1, stSnow})
    ->Args({3840, 2160, 2, 1, stSettling})
    ->Args({3840, 2160, 2, 0, stSnow})
    ->Unit(benchmark::kMicrosecond);

double ThreadSeconds() {
    timespec T{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &T);
    return double(T.tv_sec) + double(T.tv_nsec) * 1e-9;
}

double Median(std::vector<double> V) {
    std::sort(V.begin(), V.end());
    return V.empty() ? 0 : V[V.size() / 2];
}

// Two rigs stepped in turns of 50 steps each, on this thread's CPU clock, so that load from
// other programs falls on both alike; reported as each one's median µs a step and B's over
// A's.
struct TTurns {
    static constexpr int Block = 50;
    std::vector<double> ATimes, BTimes;

    void Take(TStepRig& A, TStepRig& B) {
        for (TStepRig* Rig : {&A, &B}) {
            const double T0 = ThreadSeconds();
            for (int I = 0; I < Block; ++I)
                Rig->Step();
            (Rig == &A ? ATimes : BTimes).push_back((ThreadSeconds() - T0) * 1e6 / Block);
        }
    }
    void Report(benchmark::State& State, const char* AName, const char* BName,
                const char* RatioName) const {
        const double A = Median(ATimes), B = Median(BTimes);
        State.counters[AName] = A;
        State.counters[BName] = B;
        State.counters[RatioName] = A > 0 ? B / A : 0;
    }
};

// The classic and the settling snow side by side, damage on: blocks of 50 steps of each in
// turn, on this thread's CPU clock, so that load from other programs falls on both alike.
// classic_us and settling_us are the median step of each, x_classic their ratio (the goal:
// at most 1.3).
void BM_StylePair(benchmark::State& State) {
    const auto Width = static_cast<int32_t>(State.range(0));
    const auto Height = static_cast<int32_t>(State.range(1));
    const auto Scale = static_cast<int32_t>(State.range(2));
    TStepRig Classic(Width, Height, Scale, true, stSnow);
    TStepRig Settling(Width, Height, Scale, true, stSettling);
    TTurns Turns;
    for (auto _ : State)
        Turns.Take(Classic, Settling);
    Turns.Report(State, "classic_us", "settling_us", "x_classic");
}
BENCHMARK(BM_StylePair)
    ->ArgNames({"w", "h", "scale"})
    ->Args({1366, 768, 1})
    ->Args({3840, 2160, 2})
    ->Unit(benchmark::kMillisecond);

// The process's resident memory, in KiB.
double ResidentKiB() {
    std::ifstream Statm("/proc/self/statm");
    long Size = 0, Resident = 0;
    Statm >> Size >> Resident;
    return double(Resident) * double(sysconf(_SC_PAGESIZE)) / 1024;
}

// Half an hour of the saver at 1366 x 768, 5 ms steps run as fast as they go. The process's
// resident memory after minute one and after minute thirty (rss_kib_1, rss_kib_30), and the
// pack's deepest column over the half hour (by 1000 steps) beside its bound (settling only).
// Then the step's cost late in the run beside a fresh storm's minute one, in blocks of 50
// steps of each in turn on the thread's CPU clock, so that the machine's load falls on both:
// step_us_1 and step_us_31 are their median steps, x_minute_1 the ratio (the goal: within
// 10 %).
void BM_HalfHour(benchmark::State& State) {
    const auto Kind = static_cast<TStormType>(State.range(0));
    constexpr int32_t StepsAMinute = 60 * 200;
    for (auto _ : State) {
        TStepRig Old(1366, 768, 1, true, Kind, 0);
        int32_t Deepest = 0;
        double Rss1 = 0;
        for (int32_t Step = 1; Step <= 30 * StepsAMinute; ++Step) {
            Old.Step();
            if (Step % 1000 == 0 && Old.Settling != nullptr)
                for (const int32_t Depth : Old.Settling->Pack())
                    Deepest = std::max(Deepest, Depth);
            if (Step == StepsAMinute)
                Rss1 = ResidentKiB();
        }
        State.counters["rss_kib_1"] = Rss1;
        State.counters["rss_kib_30"] = ResidentKiB();
        if (Old.Settling != nullptr) {
            State.counters["depth_max"] = Deepest;
            State.counters["depth_bound"] = Old.Settling->DepthBound();
        }

        TStepRig Young(1366, 768, 1, true, Kind, 0);
        TTurns Turns;
        for (int32_t Done = 0; Done < StepsAMinute; Done += TTurns::Block)
            Turns.Take(Young, Old);
        Turns.Report(State, "step_us_1", "step_us_31", "x_minute_1");
    }
}
BENCHMARK(BM_HalfHour)
    ->ArgNames({"kind"})
    ->Arg(stSnow)
    ->Arg(stSettling)
    ->Iterations(1)
    ->Unit(benchmark::kSecond);

} // namespace
