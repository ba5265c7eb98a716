#pragma once

#include <atomic>
#include <chrono>
#include <cstdint>
#include <functional>
#include <limits>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace nivora {

// The largest file a picture could come from: the largest pixel block a TBitmap holds,
// with headers and colour table on top.
constexpr uint64_t MaxFileBytes = uint64_t{std::numeric_limits<int32_t>::max()} + 65536;

// How long a caller waits for a file before it gives up on it.
constexpr std::chrono::milliseconds FileReadLimit{2000};

// A file's bytes, read from its start, piece by piece.
class TByteSource {
public:
    virtual ~TByteSource() = default;
    virtual uint64_t Size() const = 0;
    // Reads up to Bytes into To and returns how many; EFOpenError when the read fails or the
    // file ends before its size.
    virtual std::size_t Read(uint8_t* To, std::size_t Bytes) = 0;
};

// A regular disk file, opened for reading. Anything else (a device, a pipe, a FIFO, a
// folder) is refused as soon as it is opened, and is opened so that the opening cannot wait
// on it. EFOpenError when the file cannot be opened or is no regular file. Per platform.
std::unique_ptr<TByteSource> OpenDiskFile(const std::string& FileName);

using TFileOpener = std::function<std::unique_ptr<TByteSource>(const std::string&)>;

// Set by a caller that has stopped waiting for a worker: the worker stops at its next look
// and frees what it made.
using TGivenUp = std::atomic<bool>;

// Fills To with Bytes from File, in pieces, stopping with EFOpenError once GivenUp is set.
void ReadPieces(TByteSource& File, uint8_t* To, std::size_t Bytes, const TGivenUp& GivenUp);

// A regular disk file's bytes, read whole on the calling thread (OpenDiskFile).
// EOutOfResources when it is larger than MaxFileBytes.
std::vector<uint8_t> ReadDiskFile(const std::string& FileName);

using TFileReader = std::function<std::vector<uint8_t>(const std::string&)>;

struct TWorkState;

// A job on a thread of its own, which the thread that started it looks at without waiting,
// or waits for a while. Dropped while the job runs, it tells the job it is given up on and
// leaves it to end on its own: the job must therefore own or share whatever it works on,
// and look at GivenUp between its steps.
class TWorker {
public:
    // EOutOfResources when no thread can be made.
    explicit TWorker(std::function<void(const TGivenUp& GivenUp)> Job);
    ~TWorker();
    TWorker(const TWorker&) = delete;
    TWorker& operator=(const TWorker&) = delete;

    // Whether the job has ended, well or with an error.
    bool Ended() const;
    // Waits up to Limit for the end; whether it came.
    bool WaitFor(std::chrono::milliseconds Limit);
    // Once ended: what the job raised, raised again; nothing when it ended well.
    void Result() const;

private:
    std::shared_ptr<TWorkState> FState;
    std::thread FThread;
};

// Job run on a worker thread, waited for at most Limit: at the limit (a share that no longer
// answers, a long decode) the job is told it is given up on and left to end on its own, and
// EFOpenError raised, so that no caller waits longer than that for a file. The job must
// therefore own or share whatever it works on, and look at GivenUp between its steps. What
// Job raises comes back as it is.
void RunWithin(std::function<void(const TGivenUp& GivenUp)> Job, std::chrono::milliseconds Limit);

// Reader's result for FileName, read by RunWithin.
std::vector<uint8_t> ReadFileBytes(const std::string& FileName, const TFileReader& Reader,
                                   std::chrono::milliseconds Limit);

// ReadDiskFile within FileReadLimit.
std::vector<uint8_t> ReadFileBytes(const std::string& FileName);

} // namespace nivora
