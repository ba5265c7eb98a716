#include "platform/system/FileBytes.h"

#include "platform/core/Exceptions.h"

#include <condition_variable>
#include <exception>
#include <memory>
#include <mutex>
#include <system_error>
#include <thread>

namespace nivora {

namespace {

// What the worker and its caller share; the worker holds it too, so a caller that stops
// waiting leaves nothing behind that the worker still writes to.
struct TReadState {
    std::mutex Lock;
    std::condition_variable Done;
    bool Finished = false;
    std::vector<uint8_t> Bytes;
    std::exception_ptr Error;
};

} // namespace

std::vector<uint8_t> ReadFileBytes(const std::string& FileName, const TFileReader& Reader,
                                   std::chrono::milliseconds Limit) {
    auto State = std::make_shared<TReadState>();
    std::thread Worker;
    try {
        Worker = std::thread([State, Reader, FileName] {
            std::vector<uint8_t> Bytes;
            std::exception_ptr Error;
            try {
                Bytes = Reader(FileName);
            } catch (...) {
                Error = std::current_exception();
            }
            const std::lock_guard<std::mutex> Hold(State->Lock);
            State->Bytes = std::move(Bytes);
            State->Error = Error;
            State->Finished = true;
            State->Done.notify_one();
        });
    } catch (const std::system_error&) {
        throw EOutOfResources();
    }
    std::unique_lock<std::mutex> Hold(State->Lock);
    if (!State->Done.wait_for(Hold, Limit, [&] { return State->Finished; })) {
        Hold.unlock();
        Worker.detach();
        throw EFOpenError();
    }
    Hold.unlock();
    Worker.join();
    if (State->Error)
        std::rethrow_exception(State->Error);
    return std::move(State->Bytes);
}

std::vector<uint8_t> ReadFileBytes(const std::string& FileName) {
    return ReadFileBytes(FileName, ReadDiskFile, FileReadLimit);
}

} // namespace nivora
