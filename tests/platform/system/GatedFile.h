#pragma once

#include "platform/system/FileBytes.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <memory>
#include <thread>
#include <utility>
#include <vector>

namespace nivora::test {

// A picture file whose bytes come only once the test lets them: a slow share, or a picture
// that takes long to decode, as the saver sees either.
class TGatedFile : public TByteSource {
public:
    struct TGate {
        std::atomic<bool> Open{false};
        std::atomic<bool> Gone{false};
    };
    TGatedFile(std::vector<uint8_t> Bytes, std::shared_ptr<TGate> Gate)
        : FBytes(std::move(Bytes)), FGate(std::move(Gate)) {}
    ~TGatedFile() override { FGate->Gone = true; }
    TGatedFile(const TGatedFile&) = delete;
    TGatedFile& operator=(const TGatedFile&) = delete;
    uint64_t Size() const override { return FBytes.size(); }
    std::size_t Read(uint8_t* To, std::size_t Bytes) override {
        while (!FGate->Open)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        const std::size_t Count = std::min(Bytes, FBytes.size() - FAt);
        std::copy_n(FBytes.begin() + static_cast<std::ptrdiff_t>(FAt), Count, To);
        FAt += Count;
        return Count;
    }

private:
    std::vector<uint8_t> FBytes;
    std::shared_ptr<TGate> FGate;
    std::size_t FAt = 0;
};

} // namespace nivora::test
