#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>

struct wl_buffer;
struct wl_shm;

namespace nivora {

// One picture in memory shared with the compositor, 32-bit XRGB. Held from the moment it is
// committed until the compositor releases it: a held buffer may be read, never written.
class TShmBuffer {
public:
    // nullptr when the memory or the buffer cannot be had.
    static std::unique_ptr<TShmBuffer> Make(wl_shm* Shm, int32_t Width, int32_t Height);
    ~TShmBuffer();
    TShmBuffer(const TShmBuffer&) = delete;
    TShmBuffer& operator=(const TShmBuffer&) = delete;

    wl_buffer* Buffer() const { return FBuffer; }
    uint8_t* Data() const { return FData; }
    std::ptrdiff_t Stride() const { return FStride; }
    int32_t Width() const { return FWidth; }
    int32_t Height() const { return FHeight; }
    bool Held() const { return FHeld; }
    void SetHeld() { FHeld = true; }
    // The compositor's release.
    static void Released(void* Data, wl_buffer* Buffer);

private:
    TShmBuffer() = default;

    wl_buffer* FBuffer = nullptr;
    uint8_t* FData = nullptr;
    std::size_t FSize = 0;
    std::ptrdiff_t FStride = 0;
    int32_t FWidth = 0, FHeight = 0;
    bool FHeld = false;
};

} // namespace nivora
