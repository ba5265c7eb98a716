// Frames reach the window at most once a display refresh and not at all while nobody can
// see them, yet the snow is the same: every frame copied to the window is the frame its step
// would have drawn had every step been copied, and a pause takes up the sequence where it
// stopped.
#include "platform/core/Random.h"
#include "platform/graphics/MemoryBuffer.h"
#include "raster/CanvasTestSupport.h"
#include "sprites/AnimateThread.h"
#include "sprites/SceneBackdrop.h"
#include "sprites/SpriteEngine.h"
#include "sprites/SpriteSurface.h"
#include "sprites/StormSpriteFactory.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <vector>

namespace nivora {
namespace {

// Both answers are plain public fields the test sets. The defaults, seen and a rate of 0, let
// every step be copied, which Described relies on for its full list of frames.
class TFakePresence : public IScreenPresence {
public:
    bool Seen() override { return FSeen; }
    int32_t RefreshRate() override { return FRate; }
    bool FSeen = true;
    int32_t FRate = 0;
};

// Notes the frame on its way to the window: at which step, and its pixels' hash.
class TRecordingBuffer : public TMemoryBuffer {
public:
    struct TShown {
        int32_t Step;
        uint64_t Hash;
    };
    // Keeps references, not copies, so each record reads the step and the pixels as they are at
    // the moment of the copy. Both must stay alive as long as the buffer is used; TSnowRun
    // declares Step ahead of the surface, so it is destroyed after it.
    explicit TRecordingBuffer(const int32_t& Step, const TDIBCanvas& Canvas)
        : FStep(Step), FCanvas(Canvas) {}
    void Present(int32_t Width, int32_t Height) override {
        TMemoryBuffer::Present(Width, Height);
        Shown.push_back({FStep, canvastest::CanvasHash(FCanvas)});
    }
    std::vector<TShown> Shown;

private:
    const int32_t& FStep;
    const TDIBCanvas& FCanvas;
};

std::unique_ptr<TBitmap> Scene() {
    auto B = std::make_unique<TBitmap>();
    B->SetPixelFormat(pf16bit);
    B->SetSize(128, 90);
    for (int32_t Y = 0; Y < B->Height(); ++Y)
        for (int32_t X = 0; X < B->Width(); ++X) {
            // Mixes row and column so the value changes both ways: row 1, column 2 gives 64 ^ 10 =
            // 74.
            const auto V = static_cast<uint16_t>((Y << 6) ^ (X * 5));
            std::memcpy(B->ScanLine(Y) + 2 * X, &V, 2);
        }
    return B;
}

// The saver's frame, small: the scene stretched behind 700 flakes, one step every 5 ms on
// a clock of its own, from the random sequence's start.
class TSnowRun {
public:
    static constexpr int32_t Width = 320;
    static constexpr int32_t Height = 200;

    explicit TSnowRun(int32_t RefreshRate) {
        // Seeding comes first, so every run draws the same random sequence and step n of one run
        // can be compared with step n of another. Presence and Buffer, set below, are plain
        // pointers to objects the surface then owns, good only while Surface lives.
        SetRandSeed(0);
        auto Owned = std::make_unique<TFakePresence>();
        Presence = Owned.get();
        Presence->FRate = RefreshRate;
        Surface.SetPresence(std::move(Owned));
        auto Recorder = std::make_unique<TRecordingBuffer>(Step, Surface.DIBCanvas());
        Buffer = Recorder.get();
        Surface.SetBuffer(std::move(Recorder));
        Surface.SetClock([this] { return Now; });
        Surface.SetBitDepth(bd16);
        Surface.SetAutoBlank(true);
        Surface.SetBounds(0, 0, Width, Height);
        // Step counts from 1: it is raised before the copy records it, so the frame of step n lies
        // at index n - 1 of Described.
        Surface.BeforeRender = [this](TObject*) { ++Step; };
        Surface.BeforeSpriteRender = [this](TObject*, TCanvas* Canvas, TDIBCanvas* Dib) {
            Backdrop.Draw(*Canvas, *Dib, *Picture);
        };
        Snow.SetSpriteSurface(&Surface);
        Storm.SetSpriteSurface(&Surface);
        Storm.SetParticles(700);
        Storm.SetStormType(stSnow);
        Storm.SetStormWidth(Width);
        Storm.SetStormHeight(Height);
        Storm.SetColorIndexSnow(65503);
        Snow.AddSprite(Storm.CreateSprite());
    }

    // One pass of the pacing loop.
    void Tick() {
        // Renders at the present time and only then moves the clock, so step n of an unpaused run
        // sees 1000 + 5 * (n - 1) ms: step 1 at 1000, step 300 at 2495.
        Surface.RenderFrame();
        Now += 5;
    }

    // The frame of every step, each copied to the window.
    static std::vector<uint64_t> Described(int Steps) {
        // A rate of 0 gives no refresh to wait for, so each tick leaves one record. The runs share
        // one global random sequence, so this one must be finished before the run under test is
        // built.
        TSnowRun Run(0);
        for (int I = 0; I < Steps; ++I)
            Run.Tick();
        std::vector<uint64_t> Hashes;
        for (const auto& S : Run.Buffer->Shown)
            Hashes.push_back(S.Hash);
        return Hashes;
    }

    // Members are destroyed from the last up: factory, engine and surface go before the picture,
    // backdrop, clock and step counter that the surface's callbacks and buffer use.
    int32_t Step = 0;
    uint32_t Now = 1000;
    TFakePresence* Presence = nullptr;
    TRecordingBuffer* Buffer = nullptr;
    std::unique_ptr<TBitmap> Picture = Scene();
    TSceneBackdrop Backdrop;
    TScoped<TSpriteSurface> Surface{nullptr};
    TScoped<TSpriteEngine> Snow{nullptr};
    TScoped<TStormSpriteFactory> Storm{nullptr};
};

// The runs reseed the global random sequence, so the fixture saves the seed and puts it back for
// whatever test comes next.
class FramePresentationTest : public ::testing::Test {
protected:
    FramePresentationTest() : SavedSeed(RandSeed()) {}
    ~FramePresentationTest() override { SetRandSeed(SavedSeed); }
    uint32_t SavedSeed;
};

TEST_F(FramePresentationTest, FramesCopiedOnceARefreshAreTheFramesOfTheirSteps) {
    constexpr int Steps = 300; // 1.5 s of 5 ms steps
    const std::vector<uint64_t> Described = TSnowRun::Described(Steps);
    ASSERT_EQ(Described.size(), static_cast<std::size_t>(Steps));
    struct Case {
        int32_t Rate;
        std::size_t Copies; // refreshes that 1.5 s of steps reach
    };
    // A refresh number is time * rate / 1000, rounded down. At 60 Hz the steps from 1000 to 2495
    // ms reach refreshes 60 to 149, which makes 90; at 144 Hz 144 to 359, which makes 216. At 240
    // Hz a refresh is shorter than a step, so each step falls in a new one.
    const Case Cases[] = {{60, 90}, {144, 216}, {240, Steps}};
    for (const Case& C : Cases) {
        TSnowRun Run(C.Rate);
        for (int I = 0; I < Steps; ++I)
            Run.Tick();
        const auto& Shown = Run.Buffer->Shown;
        EXPECT_EQ(Shown.size(), C.Copies) << C.Rate << " Hz";
        EXPECT_EQ(Run.Surface.FrameCount(), Steps) << "every step is run, copied or not";
        uint64_t LastRefresh = 0;
        for (std::size_t I = 0; I < Shown.size(); ++I) {
            const int32_t Step = Shown[I].Step;
            ASSERT_EQ(Shown[I].Hash, Described[Step - 1]) << C.Rate << " Hz, step " << Step;
            const uint32_t At = 1000 + 5 * static_cast<uint32_t>(Step - 1);
            const uint64_t Refresh = uint64_t{At} * C.Rate / 1000;
            // Time only grows, so comparing with the copy before is enough; the first copy has
            // none before it.
            EXPECT_TRUE(I == 0 || Refresh != LastRefresh) << "two copies in one refresh at " << At;
            LastRefresh = Refresh;
        }
    }
}

TEST_F(FramePresentationTest, StepsHandedOverARefreshAtATimeShowTheFramesOfTheirSteps) {
    constexpr int Steps = 300;
    const std::vector<uint64_t> Described = TSnowRun::Described(Steps);
    TSnowRun Run(60);
    // Sleeping only advances Now, and methods run at once on this thread, so the result does not
    // depend on real time.
    TAnimateThread Pacer(
        &Run.Surface,
        TAnimateThread::TPacing{[&] { return Run.Now; }, [&](uint32_t Ms) { Run.Now += Ms; },
                                [](const std::function<void()>& Method) { Method(); }});
    Run.Surface.SetAnimationInterval(5);
    int HandOvers = 0;
    while (Run.Step < Steps) {
        Pacer.RunOneFrame();
        ++HandOvers;
    }
    EXPECT_EQ(HandOvers, Steps / 3) << "three 5 ms steps to a 60 Hz refresh";
    EXPECT_EQ(Run.Surface.FrameCount(), Steps);
    const auto& Shown = Run.Buffer->Shown;
    EXPECT_EQ(Shown.size(), 90u) << "one copy for each refresh that 1.5 s reaches";
    uint64_t LastRefresh = 0;
    for (std::size_t I = 0; I < Shown.size(); ++I) {
        const int32_t Step = Shown[I].Step;
        EXPECT_EQ(Step % 3, 0) << "the window gets the last step of a hand-over";
        ASSERT_EQ(Shown[I].Hash, Described[Step - 1]) << "step " << Step;
        // Takes the time of the hand-over's first step, two before Step. Step 3 gives 1000 ms and
        // step 6 gives 1015 ms, both in refresh 60, so only one of these two hand-overs may be
        // copied.
        const uint64_t Refresh = uint64_t{1000u + 5u * static_cast<uint32_t>(Step - 3)} * 60 / 1000;
        EXPECT_TRUE(I == 0 || Refresh != LastRefresh) << "two copies in one refresh, step " << Step;
        LastRefresh = Refresh;
    }
}

TEST_F(FramePresentationTest, PausedWhileUnseenThenTheSequenceGoesOnWhereItStopped) {
    const std::vector<uint64_t> Described = TSnowRun::Described(250);
    TSnowRun Run(0);
    for (int I = 0; I < 100; ++I)
        Run.Tick();
    Run.Presence->FSeen = false;
    const uint32_t Seed = RandSeed();
    // The clock runs on through these ticks, 300 ms in all, so the final comparison also shows
    // that unseen time leaves no mark on later frames.
    for (int I = 0; I < 60; ++I)
        Run.Tick();
    EXPECT_TRUE(Run.Surface.Paused());
    EXPECT_EQ(Run.Step, 100) << "no step runs while nobody sees it";
    EXPECT_EQ(Run.Buffer->PresentCount(), 100);
    EXPECT_EQ(RandSeed(), Seed) << "the random sequence waits too";
    Run.Presence->FSeen = true;
    for (int I = 0; I < 150; ++I)
        Run.Tick();
    EXPECT_FALSE(Run.Surface.Paused());
    std::vector<uint64_t> Shown;
    for (const auto& S : Run.Buffer->Shown)
        Shown.push_back(S.Hash);
    // The 100 frames before the pause and the 150 after it must equal 250 unbroken ones, with none
    // doubled or missing at the join.
    EXPECT_EQ(Shown, Described);
}

} // namespace
} // namespace nivora
