#pragma once

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <exception>
#include <functional>
#include <mutex>
#include <thread>

namespace nivora {

class TSpriteSurface;

// Paces a surface's frames. Its thread draws nothing: it hands the steps of one display
// refresh to the main thread in one go (StepsPerHandOver), waits for them, then sleeps for
// what is left of that many AnimationIntervals. A hand-over wakes the main thread and this
// one, which costs more than a step; the steps themselves are the same either way.
// Created suspended; Suspend and Resume take effect between frames. The destructor ends and
// joins the thread; it must run on the main thread, and never from inside one of the
// surface's own frames.
class TAnimateThread {
public:
    // Where time comes from and how the hand-over is made; empty members take the real ones.
    struct TPacing {
        std::function<uint32_t()> Clock;     // TimeGetTime
        std::function<void(uint32_t)> Sleep; // a millisecond sleep that Terminate cuts short
        std::function<void(const std::function<void()>&)> Synchronize; // the platform's
    };

    explicit TAnimateThread(TSpriteSurface* ASurface);
    TAnimateThread(TSpriteSurface* ASurface, TPacing APacing);
    ~TAnimateThread();
    TAnimateThread(const TAnimateThread&) = delete;
    TAnimateThread& operator=(const TAnimateThread&) = delete;

    TSpriteSurface* Surface() const { return FSurface; }

    void Resume();
    void Suspend();
    void Terminate();
    bool Terminated() const;
    bool Suspended() const;
    // The loop has ended: terminated, or a frame raised.
    bool Finished() const;
    // What ended the loop when a frame raised; empty otherwise.
    std::exception_ptr FatalException() const;

    // The sleep after a frame the surface did not run because nobody could see it.
    static constexpr uint32_t PausedPoll = 50;

    // The sleep that follows a frame from T0 to T1 (wrapping milliseconds); never negative.
    static uint32_t FrameDelay(int32_t Interval, uint32_t T0, uint32_t T1);

    // One pass of the loop: note the time, have the main thread run the steps, sleep for
    // the rest of their intervals (PausedPoll after a paused one). Returns that sleep. A
    // frame's exception passes through.
    uint32_t RunOneFrame();
    // The method handed to the main thread: the steps of one hand-over, of which only the
    // last may reach the window. It stops early when the surface is stopped or unseen.
    void RenderSurface();

private:
    void Execute();
    void ThreadMain();
    void Pause(uint32_t Milliseconds);

    TSpriteSurface* const FSurface;
    const TPacing FPacing;

    mutable std::mutex FLock;
    std::condition_variable FWake;
    bool FSuspended = true;
    bool FTerminated = false;
    bool FFinished = false;
    std::exception_ptr FFatalException;
    // Steps the last hand-over ran; written by the main thread, read after it by this one.
    std::atomic<int32_t> FStepsRun = 1;

    // Last, so that everything it uses exists before it starts.
    std::thread FThread;
};

} // namespace nivora
