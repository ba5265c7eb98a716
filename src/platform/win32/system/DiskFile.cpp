#include "platform/system/SystemHalf.h"

#include "platform/core/Exceptions.h"
#include "platform/win32/core/WideText.h"

#include <windows.h>

#include <algorithm>
#include <new>

namespace nivora {

namespace {

class THandle {
public:
    explicit THandle(HANDLE Handle) : FHandle(Handle) {}
    ~THandle() {
        if (FHandle != INVALID_HANDLE_VALUE)
            CloseHandle(FHandle);
    }
    THandle(const THandle&) = delete;
    THandle& operator=(const THandle&) = delete;
    HANDLE Get() const { return FHandle; }

private:
    HANDLE FHandle;
};

} // namespace

std::vector<uint8_t> ReadDiskFile(const std::string& FileName) {
    // Device names (COM1, CON), pipes and mailslots open too, and a read of them may wait
    // for ever: only a file on a disk is read. A folder does not open without backup
    // semantics.
    const THandle File(CreateFileW(Widen(FileName).c_str(), GENERIC_READ,
                                   FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                   OPEN_EXISTING, FILE_FLAG_SEQUENTIAL_SCAN, nullptr));
    BY_HANDLE_FILE_INFORMATION Info{};
    if (File.Get() == INVALID_HANDLE_VALUE || GetFileType(File.Get()) != FILE_TYPE_DISK ||
        !GetFileInformationByHandle(File.Get(), &Info) ||
        (Info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0)
        throw EFOpenError();
    const uint64_t Length = uint64_t{Info.nFileSizeHigh} << 32 | Info.nFileSizeLow;
    if (Length > MaxFileBytes)
        throw EOutOfResources();
    std::vector<uint8_t> Bytes;
    try {
        Bytes.resize(static_cast<std::size_t>(Length));
    } catch (const std::bad_alloc&) {
        throw EOutOfResources();
    }
    std::size_t Done = 0;
    while (Done < Bytes.size()) {
        const DWORD Want = static_cast<DWORD>(std::min<std::size_t>(Bytes.size() - Done, 1u << 30));
        DWORD Got = 0;
        // A file cut short while it was read is as unreadable as one that fails.
        if (!ReadFile(File.Get(), Bytes.data() + Done, Want, &Got, nullptr) || Got == 0)
            throw EFOpenError();
        Done += Got;
    }
    return Bytes;
}

} // namespace nivora
