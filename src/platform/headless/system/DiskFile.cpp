#include "platform/system/SystemHalf.h"

#include "platform/core/Exceptions.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <memory>

namespace nivora {

namespace {

// A regular file, open for reading.
class TDiskFile : public TByteSource {
public:
    TDiskFile(int Fd, uint64_t Size) : FFd(Fd), FSize(Size) {}
    ~TDiskFile() override { ::close(FFd); }
    TDiskFile(const TDiskFile&) = delete;
    TDiskFile& operator=(const TDiskFile&) = delete;

    uint64_t Size() const override { return FSize; }
    std::size_t Read(uint8_t* To, std::size_t Bytes) override {
        for (;;) {
            const ssize_t Got = ::read(FFd, To, Bytes);
            if (Got < 0 && errno == EINTR)
                continue;
            // A file cut short while it was read is as unreadable as one that fails.
            if (Got <= 0 && Bytes > 0)
                throw EFOpenError();
            return static_cast<std::size_t>(Got);
        }
    }

private:
    int FFd;
    uint64_t FSize;
};

} // namespace

std::unique_ptr<TByteSource> OpenDiskFile(const std::string& FileName) {
    // Without O_NONBLOCK, opening a FIFO waits for a writer and a terminal for its line.
    const int Fd = ::open(FileName.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (Fd < 0)
        throw EFOpenError();
    struct stat Info {};
    if (::fstat(Fd, &Info) != 0 || !S_ISREG(Info.st_mode) || Info.st_size < 0) {
        ::close(Fd);
        throw EFOpenError();
    }
    try {
        return std::make_unique<TDiskFile>(Fd, static_cast<uint64_t>(Info.st_size));
    } catch (...) {
        ::close(Fd);
        throw;
    }
}

} // namespace nivora
