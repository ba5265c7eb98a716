#include "sprites/AnimateThread.h"

#include "platform/system/System.h"
#include "platform/system/TimerResolution.h"
#include "platform/threads/Synchronize.h"
#include "sprites/SpriteSurface.h"

#include <algorithm>
#include <chrono>
#include <utility>

namespace nivora {

namespace {

TAnimateThread::TPacing WithDefaults(TAnimateThread::TPacing Pacing,
                                     std::function<void(uint32_t)> DefaultSleep) {
    if (!Pacing.Clock)
        Pacing.Clock = TimeGetTime;
    if (!Pacing.Sleep)
        Pacing.Sleep = std::move(DefaultSleep);
    if (!Pacing.Synchronize)
        Pacing.Synchronize = [](const std::function<void()>& Method) { Synchronize(Method); };
    return Pacing;
}

} // namespace

TAnimateThread::TAnimateThread(TSpriteSurface* ASurface) : TAnimateThread(ASurface, TPacing{}) {}

TAnimateThread::TAnimateThread(TSpriteSurface* ASurface, TPacing APacing)
    : FSurface(ASurface),
      FPacing(WithDefaults(std::move(APacing), [this](uint32_t Ms) { Pause(Ms); })),
      FThread([this] { ThreadMain(); }) {}

TAnimateThread::~TAnimateThread() {
    Terminate();
    // The thread may be waiting for a frame that the main thread has not taken up yet: serve
    // such requests here (RenderSurface no longer renders) until the loop has ended.
    std::unique_lock Guard(FLock);
    while (!FFinished) {
        Guard.unlock();
        const bool Served = CheckSynchronize();
        Guard.lock();
        if (!Served)
            FWake.wait_for(Guard, std::chrono::milliseconds(1), [this] { return FFinished; });
    }
    Guard.unlock();
    FThread.join();
}

void TAnimateThread::Resume() {
    {
        std::lock_guard Guard(FLock);
        FSuspended = false;
    }
    FWake.notify_all();
}

void TAnimateThread::Suspend() {
    std::lock_guard Guard(FLock);
    FSuspended = true;
}

void TAnimateThread::Terminate() {
    {
        std::lock_guard Guard(FLock);
        FTerminated = true;
    }
    FWake.notify_all();
}

bool TAnimateThread::Terminated() const {
    std::lock_guard Guard(FLock);
    return FTerminated;
}

bool TAnimateThread::Suspended() const {
    std::lock_guard Guard(FLock);
    return FSuspended;
}

bool TAnimateThread::Finished() const {
    std::lock_guard Guard(FLock);
    return FFinished;
}

std::exception_ptr TAnimateThread::FatalException() const {
    std::lock_guard Guard(FLock);
    return FFatalException;
}

uint32_t TAnimateThread::FrameDelay(int32_t Interval, uint32_t T0, uint32_t T1) {
    const uint32_t Elapsed = T1 - T0;
    const int64_t Delay = int64_t{Interval} - int64_t{Elapsed};
    return Delay > 0 ? static_cast<uint32_t>(Delay) : 0;
}

uint32_t TAnimateThread::RunOneFrame() {
    // Waiting for the main thread to take the frame up counts as part of the frame.
    const uint32_t T0 = FPacing.Clock();
    FPacing.Synchronize([this] { RenderSurface(); });
    const uint32_t T1 = FPacing.Clock();
    const int32_t Interval = FSurface != nullptr ? FSurface->AnimationInterval() : 0;
    const int32_t Steps = FStepsRun;
    // Nobody sees the surface: ask again a while later, not every interval.
    const bool Paused = FSurface != nullptr && FSurface->Paused();
    const uint32_t Delay = Paused ? PausedPoll : FrameDelay(Interval * Steps, T0, T1);
    FPacing.Sleep(Delay);
    return Delay;
}

void TAnimateThread::RenderSurface() {
    // A request still queued when the surface went away must not reach it.
    if (FSurface == nullptr || Terminated())
        return;
    const int32_t Steps = FSurface->StepsPerHandOver();
    const bool WasActive = FSurface->Active();
    int32_t Ran = 0;
    while (Ran < Steps) {
        FSurface->RenderFrame(Ran == Steps - 1);
        ++Ran;
        // A handler stopped the surface, or it went out of sight: as if stepped one by one.
        if (Terminated() || FSurface->Paused() || (WasActive && !FSurface->Active()))
            break;
    }
    FStepsRun = std::max(Ran, 1);
}

void TAnimateThread::Execute() {
    for (;;) {
        {
            std::unique_lock Guard(FLock);
            FWake.wait(Guard, [this] { return FTerminated || !FSuspended; });
            if (FTerminated)
                return;
        }
        RunOneFrame();
    }
}

void TAnimateThread::ThreadMain() {
    // A frame's exception ends the loop, never the process.
    std::exception_ptr Error;
    try {
        const TMillisecondTimer Resolution;
        Execute();
    } catch (...) {
        Error = std::current_exception();
    }
    {
        std::lock_guard Guard(FLock);
        FFatalException = Error;
        FFinished = true;
    }
    FWake.notify_all();
}

namespace {
constexpr uint32_t ShortPause = 20;
}

void TAnimateThread::Pause(uint32_t Milliseconds) {
    if (Milliseconds == 0) {
        std::this_thread::yield();
        return;
    }
    // A timed wait overshoots by about a millisecond more than a sleep, which costs a fifth
    // of the frames at 5 ms; only long pauses need to be cut short by Terminate.
    if (Milliseconds <= ShortPause) {
        std::this_thread::sleep_for(std::chrono::milliseconds(Milliseconds));
        return;
    }
    std::unique_lock Guard(FLock);
    FWake.wait_for(Guard, std::chrono::milliseconds(Milliseconds), [this] { return FTerminated; });
}

} // namespace nivora
