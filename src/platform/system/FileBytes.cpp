/*
 * Reads files on the calling thread or on a worker with a time limit. RunWithin starts a TWorker,
 * waits on the shared state and either passes on the job's outcome or drops the worker, which then
 * sees GivenUp. Results travel through memory the job shares, so a late worker never touches its
 * caller's stack.
 */
#include "platform/system/FileBytes.h"

#include "platform/core/Exceptions.h"

#include <algorithm>
#include <condition_variable>
#include <exception>
#include <memory>
#include <mutex>
#include <new>
#include <system_error>
#include <thread>

namespace nivora {

// What the worker and its starter share; the worker holds it too, so a starter that stops
// waiting leaves nothing behind that the worker still writes to.
struct TWorkState {
    std::mutex Lock;
    std::condition_variable Done;
    bool Finished = false;
    std::exception_ptr Error;
    TGivenUp GivenUp{false};
};

namespace {

// Small enough that a worker given up on stops within moments, large enough to read fast.
constexpr std::size_t PieceBytes = 1u << 20;

} // namespace

void ReadPieces(TByteSource& File, uint8_t* To, std::size_t Bytes, const TGivenUp& GivenUp) {
    std::size_t Done = 0;
    // The flag is looked at before each piece, so a read already under way finishes first.
    // Progress relies on Read raising an error at an early end instead of returning 0.
    while (Done < Bytes) {
        if (GivenUp)
            throw EFOpenError();
        Done += File.Read(To + Done, std::min(Bytes - Done, PieceBytes));
    }
}

std::vector<uint8_t> ReadDiskFile(const std::string& FileName) {
    const std::unique_ptr<TByteSource> File = OpenDiskFile(FileName);
    // Checked before allocating, so an oversized file costs no memory.
    if (File->Size() > MaxFileBytes)
        throw EOutOfResources();
    std::vector<uint8_t> Bytes;
    try {
        Bytes.resize(static_cast<std::size_t>(File->Size()));
    } catch (const std::bad_alloc&) {
        throw EOutOfResources();
    }
    // Nobody can give up on a read made on the calling thread, so this flag stays false.
    const TGivenUp Never{false};
    ReadPieces(*File, Bytes.data(), Bytes.size(), Never);
    return Bytes;
}

TWorker::TWorker(std::function<void(const TGivenUp&)> Job)
    : FState(std::make_shared<TWorkState>()) {
    try {
        // The thread captures its own reference to the state, not this, because it may outlive the
        // TWorker.
        FThread = std::thread([State = FState, Job = std::move(Job)] {
            std::exception_ptr Error;
            try {
                Job(State->GivenUp);
            } catch (...) {
                // An exception leaving a thread's function would terminate the process, so it is
                // kept for Result to raise on the waiting thread.
                Error = std::current_exception();
            }
            // Error and Finished change under one lock, so whoever sees Finished also sees the
            // final Error.
            const std::lock_guard<std::mutex> Hold(State->Lock);
            State->Error = Error;
            State->Finished = true;
            State->Done.notify_all();
        });
    } catch (const std::system_error&) {
        throw EOutOfResources();
    }
}

TWorker::~TWorker() {
    if (Ended()) {
        // The job is over, so joining waits only for the thread's last steps. A std::thread
        // destroyed while still joinable would terminate the process, hence join or detach on both
        // paths.
        FThread.join();
        return;
    }
    FState->GivenUp = true;
    FThread.detach();
}

bool TWorker::Ended() const {
    const std::lock_guard<std::mutex> Hold(FState->Lock);
    return FState->Finished;
}

bool TWorker::WaitFor(std::chrono::milliseconds Limit) {
    std::unique_lock<std::mutex> Hold(FState->Lock);
    // The predicate covers spurious wake-ups and a job that finished before the wait began.
    return FState->Done.wait_for(Hold, Limit, [this] { return FState->Finished; });
}

void TWorker::Result() const {
    // Does not wait: before the job ends no error is stored, and the call returns as if it had
    // gone well.
    const std::lock_guard<std::mutex> Hold(FState->Lock);
    if (FState->Error)
        std::rethrow_exception(FState->Error);
}

void RunWithin(std::function<void(const TGivenUp&)> Job, std::chrono::milliseconds Limit) {
    // At the limit the worker is dropped, which gives it up.
    TWorker Worker(std::move(Job));
    if (!Worker.WaitFor(Limit))
        throw EFOpenError();
    Worker.Result();
}

std::vector<uint8_t> ReadFileBytes(const std::string& FileName, const TFileReader& Reader,
                                   std::chrono::milliseconds Limit) {
    auto Bytes = std::make_shared<std::vector<uint8_t>>();
    // Captures copies and a shared buffer, so a reader that overruns Limit writes to memory it
    // still co-owns. It is not passed GivenUp and runs to its own end.
    RunWithin([Bytes, Reader, FileName](const TGivenUp&) { *Bytes = Reader(FileName); }, Limit);
    return std::move(*Bytes);
}

std::vector<uint8_t> ReadFileBytes(const std::string& FileName) {
    return ReadFileBytes(FileName, ReadDiskFile, FileReadLimit);
}

} // namespace nivora
