#pragma once

#include "platform/system/System.h"
#include "platform/threads/Synchronize.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <mutex>
#include <thread>
#include <utility>

namespace nivora::threadtest {

using namespace std::chrono_literals;
using TMilliseconds = std::chrono::milliseconds;

// Generous on purpose: only a fault should ever use it up.
inline constexpr TMilliseconds Patience = 5000ms;

// The test's thread plays the main thread: it processes its messages until Done holds or
// the limit is reached, and says which.
template <class TDone> bool PumpUntil(TDone Done, TMilliseconds Limit = Patience) {
    const auto End = std::chrono::steady_clock::now() + Limit;
    for (;;) {
        ProcessMessages();
        if (Done())
            return true;
        if (std::chrono::steady_clock::now() >= End)
            return false;
        std::this_thread::sleep_for(1ms);
    }
}

// For checking that something does not happen while the main thread is responsive.
inline void PumpFor(TMilliseconds Duration) {
    PumpUntil([] { return false; }, Duration);
}

// Ends the process when a step that must finish hangs, so that a deadlock fails the run
// instead of stalling it.
class TWatchdog {
public:
    explicit TWatchdog(const char* AWhat, TMilliseconds Limit = 20000ms)
        : FWhat(AWhat), FThread([this, Limit] {
              std::unique_lock Guard(FLock);
              if (!FDoneChanged.wait_for(Guard, Limit, [this] { return FDone; })) {
                  std::fprintf(stderr, "hung: %s\n", FWhat);
                  std::fflush(stderr);
                  std::_Exit(3);
              }
          }) {}
    ~TWatchdog() {
        {
            std::lock_guard Guard(FLock);
            FDone = true;
        }
        FDoneChanged.notify_all();
        FThread.join();
    }

private:
    const char* FWhat;
    std::mutex FLock;
    std::condition_variable FDoneChanged;
    bool FDone = false;
    std::thread FThread;
};

// A thread that may wait for the main thread: before joining it, the main thread serves
// its requests, so a failed check never leaves it blocked.
class TWorker {
public:
    explicit TWorker(std::function<void()> Body)
        : FThread([this, Body = std::move(Body)] {
              Body();
              FDone = true;
          }) {}
    ~TWorker() {
        if (!PumpUntil([this] { return Done(); })) {
            ADD_FAILURE() << "the main thread's messages never served a worker's request";
            // Served directly, so the test fails instead of hanging.
            PumpUntil([this] {
                CheckSynchronize();
                return Done();
            });
        }
        TWatchdog Guard("joining a worker");
        FThread.join();
    }
    bool Done() const { return FDone; }

private:
    std::atomic<bool> FDone{false};
    std::thread FThread;
};

} // namespace nivora::threadtest
