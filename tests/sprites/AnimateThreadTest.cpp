/*
 * Checks how a sprite surface's worker thread paces its frames and hands them to the main thread.
 * The delay arithmetic is tested on its own, then single passes of the loop run on a suspended
 * TAnimateThread whose clock, sleep and hand-over are fakes writing to one log, so order and
 * durations are exact. The live fixture lets the real thread run, with the test's own thread as
 * the main thread. There a test activates the surface and then pumps, since pumping is what serves
 * the frame requests, and the surface's render handlers count the results.
 */
#include "sprites/AnimateThread.h"

#include "platform/core/Exceptions.h"
#include "platform/threads/MainThreadSupport.h"
#include "platform/threads/Synchronize.h"
#include "sprites/SpriteSurface.h"

#include <gtest/gtest.h>

#include <climits>
#include <memory>
#include <string>
#include <vector>

namespace nivora {
namespace {

using namespace threadtest;

// ---- The sleep that follows a frame ----

TEST(AnimateThreadPacingTest, SleepIsWhatIsLeftOfTheInterval) {
    struct Case {
        int32_t Interval;
        uint32_t T0, T1, Delay;
    };
    // The elapsed time is an unsigned 32-bit difference, so a wrap needs no special case: from
    // 0xFFFFFFFF to 1 is 2 ms, which leaves 3 of 5. From 0xFFFFFFF0 to 0x10 is 32 ms, past the
    // interval, so 0. From 1000 back to 995 gives 0xFFFFFFFB, and the result must stop at 0
    // instead of wrapping as well.
    const Case Cases[] = {
        {5, 1000, 1002, 3},           // 2 ms frames
        {5, 1000, 1008, 0},           // 8 ms frames
        {5, 1000, 1005, 0},           // exactly one interval
        {5, 1000, 1000, 5},           // an instant frame
        {0, 1000, 1000, 0},           // back to back
        {0, 1000, 1050, 0},           //
        {-7, 1000, 1000, 0},          // negative behaves like 0
        {INT32_MIN, 1000, 1000, 0},   //
        {5, 0xFFFFFFFFu, 1, 3},       // the clock wraps during the frame
        {5, 0xFFFFFFF0u, 0x10, 0},    //
        {5, 1000, 995, 0},            // a clock that went back reads as a very long frame
        {INT32_MAX, 7, 7, INT32_MAX}, //
    };
    for (const Case& C : Cases)
        EXPECT_EQ(TAnimateThread::FrameDelay(C.Interval, C.T0, C.T1), C.Delay)
            << "interval " << C.Interval << ", from " << C.T0 << " to " << C.T1;
}

// ---- One pass of the loop, with a fake clock, sleep and hand-over ----

class AnimateThreadStepTest : public ::testing::Test {
protected:
    // The three callbacks work on this fixture's members. The sleep moves Now instead of waiting
    // and the hand-over adds FrameTime to it, so a 2 ms frame followed by a sleep of 3 leaves Now
    // 5 higher.
    AnimateThreadStepTest()
        : Thread(&Surface, TAnimateThread::TPacing{[this] {
                                                       Log.push_back("clock");
                                                       return Now;
                                                   },
                                                   [this](uint32_t Ms) {
                                                       Log.push_back("sleep " + std::to_string(Ms));
                                                       Now += Ms;
                                                   },
                                                   [this](const std::function<void()>& Method) {
                                                       Log.push_back("frame");
                                                       // With RunFrames off the surface is never rendered
                                                       // and a pass counts as one ordinary step, so pacing
                                                       // can be tested without a surface that is ready to
                                                       // draw.
                                                       if (RunFrames)
                                                           Method();
                                                       Now += FrameTime;
                                                       if (FrameThrows)
                                                           throw Exception("frame failed");
                                                   }}) {}

    // The sleeps of one pass per frame time.
    std::vector<uint32_t> Sleeps(const std::vector<uint32_t>& FrameTimes) {
        std::vector<uint32_t> Result;
        for (uint32_t T : FrameTimes) {
            FrameTime = T;
            Result.push_back(Thread.RunOneFrame());
        }
        return Result;
    }

    // Must stay ahead of Thread: members are built in this order and destroyed in reverse, so the
    // thread gets a finished surface and is gone before it.
    TScoped<TSpriteSurface> Surface{nullptr};
    std::vector<std::string> Log;
    uint32_t Now = 5000;
    uint32_t FrameTime = 0;
    bool RunFrames = false;
    bool FrameThrows = false;
    TAnimateThread Thread;
};

TEST_F(AnimateThreadStepTest, ClockIsReadAroundTheHandOverThenTheRestIsSlept) {
    Surface.SetAnimationInterval(5);
    FrameTime = 2;
    EXPECT_EQ(Thread.RunOneFrame(), 3u);
    // If either clock reading were on the wrong side of the hand-over, the 2 ms would go uncounted
    // and the sleep would be 5.
    EXPECT_EQ(Log, (std::vector<std::string>{"clock", "frame", "clock", "sleep 3"}));
}

TEST_F(AnimateThreadStepTest, FrameRateAdaptsToTheFramesDuration) {
    struct Case {
        int32_t Interval;
        std::vector<uint32_t> FrameTimes, Sleeps;
    };
    // An overrun is not made up later: in the third row the 6 ms frame is 1 ms late, yet the 1 ms
    // frame after it is still followed by a sleep of 4, not 3.
    const Case Cases[] = {
        {5, {2, 2, 2}, {3, 3, 3}}, {5, {8, 8}, {0, 0}},  {5, {0, 4, 5, 6, 1}, {5, 1, 0, 0, 4}},
        {0, {0, 3}, {0, 0}},       {-3, {0, 3}, {0, 0}},
    };
    for (const Case& C : Cases) {
        Surface.SetAnimationInterval(C.Interval);
        EXPECT_EQ(Sleeps(C.FrameTimes), C.Sleeps) << "interval " << C.Interval;
    }
}

TEST_F(AnimateThreadStepTest, IntervalIsReadAfreshForEveryFrame) {
    FrameTime = 2;
    Surface.SetAnimationInterval(5);
    EXPECT_EQ(Thread.RunOneFrame(), 3u);
    // The rest after a 2 ms frame goes from 3 to 8 at once; an interval remembered by the thread
    // would give 3 again.
    Surface.SetAnimationInterval(10);
    EXPECT_EQ(Thread.RunOneFrame(), 8u);
}

TEST_F(AnimateThreadStepTest, ClockWrappingBetweenTheTwoReadingsIsHarmless) {
    Surface.SetAnimationInterval(5);
    // The last value before the wrap: the first frame ends at 1, the sleep of 3 takes the clock to
    // 4, and the second pass runs from 4 to 6.
    Now = 0xFFFFFFFFu;
    EXPECT_EQ(Sleeps({2, 2}), (std::vector<uint32_t>{3, 3}));
}

TEST_F(AnimateThreadStepTest, FramesExceptionPassesThroughWithoutASleep) {
    Surface.SetAnimationInterval(5);
    FrameThrows = true;
    EXPECT_THROW(Thread.RunOneFrame(), Exception);
    EXPECT_EQ(Log, (std::vector<std::string>{"clock", "frame"}));
}

TEST_F(AnimateThreadStepTest, HandedOverMethodRendersTheSurfaceUntilTerminated) {
    Surface.SetBitDepth(bd16); // an 8-bit frame would need a palette
    RunFrames = true;
    Thread.RunOneFrame();
    EXPECT_EQ(Surface.FrameCount(), 1);
    Thread.RenderSurface();
    EXPECT_EQ(Surface.FrameCount(), 2);
    Thread.Terminate();
    Thread.RenderSurface();
    EXPECT_EQ(Surface.FrameCount(), 2) << "a terminated thread's late request must not render";
}

TEST_F(AnimateThreadStepTest, SurfaceNobodySeesRunsNoFrameAndIsAskedAgainLater) {
    struct TPresence : IScreenPresence {
        explicit TPresence(bool& ASeen) : FSeen(ASeen) {}
        bool Seen() override { return FSeen; }
        int32_t RefreshRate() override { return 0; }
        // A reference, because the surface takes over the presence object and the test still has
        // to change its answer afterwards.
        bool& FSeen;
    };
    bool Seen = false;
    Surface.SetPresence(std::make_unique<TPresence>(Seen));
    Surface.SetBitDepth(bd16);
    Surface.SetAnimationInterval(5);
    RunFrames = true;
    FrameTime = 2;
    // A pass without a frame sleeps PausedPoll, not the rest of the 5 ms interval. The next pass
    // asks Seen() again and is back to 5 - 2 = 3.
    EXPECT_EQ(Thread.RunOneFrame(), TAnimateThread::PausedPoll);
    EXPECT_EQ(Surface.FrameCount(), 0);
    Seen = true;
    EXPECT_EQ(Thread.RunOneFrame(), 3u);
    EXPECT_EQ(Surface.FrameCount(), 1);
}

TEST_F(AnimateThreadStepTest, StepsOfOneDisplayRefreshAreHandedOverTogether) {
    struct TPresence : IScreenPresence {
        explicit TPresence(int32_t ARate) : FRate(ARate) {}
        bool Seen() override { return true; }
        int32_t RefreshRate() override { return FRate; }
        int32_t FRate;
    };
    struct Case {
        int32_t Rate, Interval, Steps;
        uint32_t Sleep; // after a hand-over of 2 ms
    };
    // The steps are the whole intervals that fit into one refresh of 1000 / Rate ms, but at least
    // one, and the sleep is what the hand-over leaves of them. At 60 Hz a refresh is 16 whole ms,
    // so 3 steps of 5 ms fit and 15 - 2 = 13 is slept. At 144 Hz it is 6 ms, room for one step. A
    // rate or interval of 0 also means one step.
    const Case Cases[] = {
        {0, 5, 1, 3},   {60, 5, 3, 13}, {50, 5, 4, 18}, {144, 5, 1, 3},
        {240, 5, 1, 3}, {60, 10, 1, 8}, {60, 0, 1, 0},
    };
    Surface.SetBitDepth(bd16);
    RunFrames = true;
    FrameTime = 2;
    for (const Case& C : Cases) {
        Surface.SetPresence(std::make_unique<TPresence>(C.Rate));
        Surface.SetAnimationInterval(C.Interval);
        const int32_t Before = Surface.FrameCount();
        Log.clear();
        EXPECT_EQ(Thread.RunOneFrame(), C.Sleep) << C.Rate << " Hz, " << C.Interval << " ms";
        EXPECT_EQ(Surface.FrameCount() - Before, C.Steps) << C.Rate << " Hz, " << C.Interval;
        // A single "frame" entry even for 3 or 4 steps: they share one hand-over. A sleep of 0 is
        // still requested and logged.
        EXPECT_EQ(Log, (std::vector<std::string>{"clock", "frame", "clock",
                                                 "sleep " + std::to_string(C.Sleep)}));
    }
}

TEST_F(AnimateThreadStepTest, HandOverEndsAtTheStepThatFindsTheSurfaceUnseen) {
    struct TPresence : IScreenPresence {
        explicit TPresence(bool& ASeen) : FSeen(ASeen) {}
        bool Seen() override { return FSeen; }
        int32_t RefreshRate() override { return 60; }
        bool& FSeen;
    };
    bool Seen = true;
    Surface.SetPresence(std::make_unique<TPresence>(Seen));
    Surface.SetBitDepth(bd16);
    Surface.SetAnimationInterval(5);
    // At 60 Hz and 5 ms three steps are due. The first renders and turns Seen off, the second
    // finds it off, and the pass then sleeps PausedPoll instead of 15 ms.
    Surface.AfterRender = [&](TObject*) { Seen = false; };
    RunFrames = true;
    EXPECT_EQ(Thread.RunOneFrame(), TAnimateThread::PausedPoll);
    EXPECT_EQ(Surface.FrameCount(), 1) << "the second step found nobody looking; no third";
}

TEST_F(AnimateThreadStepTest, CreatedSuspendedAndControlledByFlags) {
    // The whole fixture relies on this: it calls RunOneFrame from the test's thread and has no
    // lock around Log or Now.
    EXPECT_TRUE(Thread.Suspended());
    EXPECT_FALSE(Thread.Terminated());
    EXPECT_FALSE(Thread.Finished());
    EXPECT_EQ(Thread.Surface(), &Surface);
    EXPECT_TRUE(Log.empty()) << "a suspended thread must not start a frame";
}

// ---- The real thread, with this test's thread as the main thread ----

class AnimateThreadLiveTest : public ::testing::Test {
protected:
    AnimateThreadLiveTest() { Surface = MakeSurface(); }

    // The handlers look up the fixture's BeforeRender and AfterRender at each frame, so a test may
    // set those before or after the surface is made.
    std::unique_ptr<TSpriteSurface> MakeSurface() {
        auto S = std::make_unique<TSpriteSurface>(nullptr);
        S->SetBitDepth(bd16);
        S->SetBounds(0, 0, 8, 4);
        S->SetAnimationInterval(1);
        S->BeforeRender = [this](TObject*) {
            ++Started;
            OnMainThread = OnMainThread && std::this_thread::get_id() == MainThread;
            if (BeforeRender)
                BeforeRender();
        };
        S->AfterRender = [this](TObject*) {
            ++Frames;
            if (AfterRender)
                AfterRender();
        };
        return S;
    }

    // Frames are counted on the main thread only, so plain counters do.
    int Started = 0;
    int Frames = 0;
    bool OnMainThread = true;
    std::function<void()> BeforeRender;
    std::function<void()> AfterRender;
    const std::thread::id MainThread = std::this_thread::get_id();
    // Last, so it is destroyed first: its handlers use the counters and callbacks above.
    std::unique_ptr<TSpriteSurface> Surface;
};

TEST_F(AnimateThreadLiveTest, FramesRunOnTheMainThreadOnlyWhileActive) {
    PumpFor(50ms);
    EXPECT_EQ(Frames, 0) << "frames before activation";

    Surface->SetActive(true);
    EXPECT_FALSE(Surface->Thread()->Suspended());
    ASSERT_TRUE(PumpUntil([&] { return Frames >= 3; }));
    EXPECT_TRUE(OnMainThread);

    Surface->SetActive(false);
    EXPECT_TRUE(Surface->Thread()->Suspended());
    const int AtStop = Frames;
    PumpFor(100ms);
    // The frame asked for just before the stop may still arrive; no more.
    EXPECT_LE(Frames, AtStop + 1);
}

TEST_F(AnimateThreadLiveTest, HandlerThatClearsActiveStopsFramesAfterItsFrame) {
    AfterRender = [&] {
        if (Frames == 3 || Frames == 6)
            Surface->SetActive(false);
    };
    Surface->SetActive(true);
    ASSERT_TRUE(PumpUntil([&] { return Frames >= 3; }));
    PumpFor(100ms);
    // Exact, unlike after a stop from outside a frame: the handler clears Active while the thread
    // is still held in this hand-over, so no further request can be waiting.
    EXPECT_EQ(Frames, 3);
    EXPECT_FALSE(Surface->Active());

    Surface->SetActive(true);
    ASSERT_TRUE(PumpUntil([&] { return Frames >= 6; }));
    PumpFor(100ms);
    EXPECT_EQ(Frames, 6);
    EXPECT_FALSE(Surface->Thread()->Finished());
}

TEST_F(AnimateThreadLiveTest, FrameThatRaisesEndsTheThreadButNotTheProcess) {
    for (bool TurnsInactiveFirst : {false, true}) {
        SCOPED_TRACE(TurnsInactiveFirst ? "inactive before raising" : "raising while active");
        Surface = MakeSurface();
        Started = Frames = 0;
        BeforeRender = [&] {
            if (Started < 2)
                return;
            // In the second round the surface is already inactive when the exception leaves the
            // frame; the thread must still finish and keep the exception.
            if (TurnsInactiveFirst)
                Surface->SetActive(false);
            throw Exception("frame failed");
        };
        Surface->SetActive(true);
        TAnimateThread* Thread = Surface->Thread();
        ASSERT_TRUE(PumpUntil([&] { return Thread->Finished(); }));
        EXPECT_EQ(Started, 2);
        // The second frame raised in BeforeRender and so never reached the counter in AfterRender.
        EXPECT_EQ(Frames, 1);
        // rethrow_exception requires a non-null pointer, so the test has to stop here without one.
        ASSERT_TRUE(Thread->FatalException());
        EXPECT_THROW(std::rethrow_exception(Thread->FatalException()), Exception);

        Surface->SetActive(false);
        Surface->SetActive(true);
        PumpFor(100ms);
        EXPECT_EQ(Started, 2) << "activating again must not bring frames back";
    }
}

TEST_F(AnimateThreadLiveTest, DestroyingAnActiveSurfaceEndsAndJoinsItsThread) {
    struct Case {
        const char* Name;
        int32_t Interval;
        bool PumpBeforeDestroying; // false: a frame request is probably waiting unserved
    };
    // 600000 ms is ten minutes, so the last case can only end in reasonable time if destruction
    // cuts the sleep short.
    const Case Cases[] = {
        {"frames running", 1, true},
        {"frame request waiting", 0, false},
        {"sleeping a long interval", 600000, true},
    };
    for (const Case& C : Cases) {
        SCOPED_TRACE(C.Name);
        Surface = MakeSurface();
        Frames = 0;
        Surface->SetAnimationInterval(C.Interval);
        Surface->SetActive(true);
        ASSERT_TRUE(PumpUntil([&] { return Frames >= 1; }));
        // Not pumping for 20 ms at interval 0 gives the thread time to ask for its next frame.
        // Nobody serves that request, and destruction has to release the thread from its wait.
        if (!C.PumpBeforeDestroying)
            std::this_thread::sleep_for(20ms);
        const int BeforeDestroying = Frames;
        {
            TWatchdog Guard(C.Name);
            Surface.reset();
        }
        // Gives a request left behind by the destroyed surface the chance to run and show up in
        // Frames.
        PumpFor(50ms);
        EXPECT_EQ(Frames, BeforeDestroying) << "a frame during or after destruction";
    }
}

} // namespace
} // namespace nivora
