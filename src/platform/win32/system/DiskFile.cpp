#include "platform/system/SystemHalf.h"

#include "platform/core/Exceptions.h"
#include "platform/win32/core/WideText.h"

#include <windows.h>

#include <algorithm>
#include <memory>

namespace nivora {

namespace {

// A file on a disk, open for reading.
class TDiskFile : public TByteSource {
public:
    TDiskFile(HANDLE Handle, uint64_t Size) : FHandle(Handle), FSize(Size) {}
    ~TDiskFile() override { CloseHandle(FHandle); }
    TDiskFile(const TDiskFile&) = delete;
    TDiskFile& operator=(const TDiskFile&) = delete;

    uint64_t Size() const override { return FSize; }
    std::size_t Read(uint8_t* To, std::size_t Bytes) override {
        const DWORD Want = static_cast<DWORD>(std::min<std::size_t>(Bytes, 1u << 30));
        DWORD Got = 0;
        // A file cut short while it was read is as unreadable as one that fails.
        if (!ReadFile(FHandle, To, Want, &Got, nullptr) || (Got == 0 && Want > 0))
            throw EFOpenError();
        return Got;
    }

private:
    HANDLE FHandle;
    uint64_t FSize;
};

} // namespace

std::unique_ptr<TByteSource> OpenDiskFile(const std::string& FileName) {
    // Device names (COM1, CON), pipes and mailslots open too, and a read of them may wait
    // for ever: only a file on a disk is read. A folder does not open without backup
    // semantics.
    HANDLE File = CreateFileW(Widen(FileName).c_str(), GENERIC_READ,
                              FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                              OPEN_EXISTING, FILE_FLAG_SEQUENTIAL_SCAN, nullptr);
    if (File == INVALID_HANDLE_VALUE)
        throw EFOpenError();
    BY_HANDLE_FILE_INFORMATION Info{};
    if (GetFileType(File) != FILE_TYPE_DISK || !GetFileInformationByHandle(File, &Info) ||
        (Info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0) {
        CloseHandle(File);
        throw EFOpenError();
    }
    try {
        return std::make_unique<TDiskFile>(File,
                                           uint64_t{Info.nFileSizeHigh} << 32 | Info.nFileSizeLow);
    } catch (...) {
        CloseHandle(File);
        throw;
    }
}

} // namespace nivora
