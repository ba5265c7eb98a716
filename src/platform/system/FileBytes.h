#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <limits>
#include <string>
#include <vector>

namespace nivora {

// The largest file a picture could come from: the largest pixel block a TBitmap holds,
// with headers and colour table on top.
constexpr uint64_t MaxFileBytes = uint64_t{std::numeric_limits<int32_t>::max()} + 65536;

// How long a caller waits for a file before it gives up on it.
constexpr std::chrono::milliseconds FileReadLimit{2000};

// A regular disk file's bytes, read whole on the calling thread. Anything else (a device,
// a pipe, a FIFO, a folder) is refused as soon as it is opened, and is opened so that the
// opening cannot wait on it. EFOpenError when the file cannot be opened or read, or is no
// regular file; EOutOfResources when it is larger than MaxFileBytes. Per platform.
std::vector<uint8_t> ReadDiskFile(const std::string& FileName);

using TFileReader = std::function<std::vector<uint8_t>(const std::string&)>;

// Job run on a worker thread, waited for at most Limit: a job that has not finished by then
// (a share that no longer answers, a long decode) is left to end on its own, and
// EFOpenError raised, so that no caller waits longer than that for a file. The job must
// therefore own or share whatever it works on. What Job raises comes back as it is.
void RunWithin(std::function<void()> Job, std::chrono::milliseconds Limit);

// Reader's result for FileName, read by RunWithin.
std::vector<uint8_t> ReadFileBytes(const std::string& FileName, const TFileReader& Reader,
                                   std::chrono::milliseconds Limit);

// ReadDiskFile within FileReadLimit.
std::vector<uint8_t> ReadFileBytes(const std::string& FileName);

} // namespace nivora
