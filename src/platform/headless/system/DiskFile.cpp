#include "platform/system/SystemHalf.h"

#include "platform/core/Exceptions.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <new>

namespace nivora {

namespace {

class TDescriptor {
public:
    explicit TDescriptor(int Fd) : FFd(Fd) {}
    ~TDescriptor() {
        if (FFd >= 0)
            ::close(FFd);
    }
    TDescriptor(const TDescriptor&) = delete;
    TDescriptor& operator=(const TDescriptor&) = delete;
    int Fd() const { return FFd; }

private:
    int FFd;
};

} // namespace

std::vector<uint8_t> ReadDiskFile(const std::string& FileName) {
    // Without O_NONBLOCK, opening a FIFO waits for a writer and a terminal for its line.
    const TDescriptor File(::open(FileName.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
    struct stat Info {};
    if (File.Fd() < 0 || ::fstat(File.Fd(), &Info) != 0 || !S_ISREG(Info.st_mode) ||
        Info.st_size < 0)
        throw EFOpenError();
    if (static_cast<uint64_t>(Info.st_size) > MaxFileBytes)
        throw EOutOfResources();
    std::vector<uint8_t> Bytes;
    try {
        Bytes.resize(static_cast<std::size_t>(Info.st_size));
    } catch (const std::bad_alloc&) {
        throw EOutOfResources();
    }
    std::size_t Done = 0;
    while (Done < Bytes.size()) {
        const ssize_t Got = ::read(File.Fd(), Bytes.data() + Done, Bytes.size() - Done);
        if (Got < 0 && errno == EINTR)
            continue;
        // A file cut short while it was read is as unreadable as one that fails.
        if (Got <= 0)
            throw EFOpenError();
        Done += static_cast<std::size_t>(Got);
    }
    return Bytes;
}

} // namespace nivora
