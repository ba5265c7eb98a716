#include "platform/threads/Synchronize.h"

#include "platform/core/Exceptions.h"
#include "platform/threads/ThreadsHalf.h"

#include <condition_variable>
#include <deque>
#include <exception>
#include <mutex>
#include <thread>

namespace nivora {

namespace {

struct TSyncRequest {
    const std::function<void()>* Method = nullptr;
    bool Done = false;
    std::exception_ptr Error;
};

struct TSyncState {
    std::mutex Lock;
    std::condition_variable DoneChanged;
    std::deque<TSyncRequest*> Pending;
    std::thread::id MainThread;
    bool HasMainThread = false;
};

// Never destroyed: a pacing thread may still wait on it while exit() runs the static
// destructors.
TSyncState& State() {
    static TSyncState& S = *new TSyncState;
    return S;
}

bool OnMainThread(TSyncState& S) {
    std::lock_guard Guard(S.Lock);
    return S.HasMainThread && S.MainThread == std::this_thread::get_id();
}

} // namespace

void InitMainThread() {
    TSyncState& S = State();
    std::lock_guard Guard(S.Lock);
    if (S.HasMainThread)
        return;
    // Under the lock, so that no request is made before the main thread can be woken.
    PrepareWakeMainThread();
    S.MainThread = std::this_thread::get_id();
    S.HasMainThread = true;
}

void Synchronize(const std::function<void()>& Method) {
    TSyncState& S = State();
    TSyncRequest Request;
    Request.Method = &Method;
    bool Direct = false;
    {
        std::lock_guard Guard(S.Lock);
        // Waiting for a main thread that nobody named would never end.
        if (!S.HasMainThread)
            throw Exception("Synchronize called before InitMainThread");
        Direct = S.MainThread == std::this_thread::get_id();
        if (!Direct)
            S.Pending.push_back(&Request);
    }
    if (Direct) {
        Method();
        return;
    }
    WakeMainThread();
    {
        std::unique_lock Guard(S.Lock);
        S.DoneChanged.wait(Guard, [&] { return Request.Done; });
    }
    if (Request.Error)
        std::rethrow_exception(Request.Error);
}

bool CheckSynchronize() {
    TSyncState& S = State();
    if (!OnMainThread(S))
        return false;
    bool Ran = false;
    for (;;) {
        TSyncRequest* Request = nullptr;
        {
            std::lock_guard Guard(S.Lock);
            if (S.Pending.empty())
                break;
            Request = S.Pending.front();
            S.Pending.pop_front();
        }
        std::exception_ptr Error;
        try {
            (*Request->Method)();
        } catch (...) {
            Error = std::current_exception();
        }
        {
            std::lock_guard Guard(S.Lock);
            Request->Error = std::move(Error);
            Request->Done = true;
        }
        S.DoneChanged.notify_all();
        Ran = true;
    }
    return Ran;
}

} // namespace nivora
