#include "module/wayland/ShmBuffer.h"

#include <wayland-client.h>

#include <sys/mman.h>
#include <unistd.h>

namespace nivora {

namespace {
const wl_buffer_listener BufferListener = {
    [](void* Data, wl_buffer* Buffer) { TShmBuffer::Released(Data, Buffer); },
};
} // namespace

std::unique_ptr<TShmBuffer> TShmBuffer::Make(wl_shm* Shm, int32_t Width, int32_t Height) {
    if (Shm == nullptr || Width <= 0 || Height <= 0 || Width > 32768 || Height > 32768)
        return nullptr;
    std::unique_ptr<TShmBuffer> B(new TShmBuffer);
    B->FWidth = Width;
    B->FHeight = Height;
    B->FStride = std::ptrdiff_t{Width} * 4;
    B->FSize = static_cast<std::size_t>(B->FStride) * static_cast<std::size_t>(Height);
    const int Fd = memfd_create("snowsaver-frame", MFD_CLOEXEC | MFD_ALLOW_SEALING);
    if (Fd < 0)
        return nullptr;
    if (ftruncate(Fd, static_cast<off_t>(B->FSize)) != 0) {
        close(Fd);
        return nullptr;
    }
    // Its pages at once: page by page, a first frame at 4K spends most of its time in faults.
    void* Map = mmap(nullptr, B->FSize, PROT_READ | PROT_WRITE, MAP_SHARED | MAP_POPULATE, Fd, 0);
    if (Map == MAP_FAILED) {
        close(Fd);
        return nullptr;
    }
    B->FData = static_cast<uint8_t*>(Map);
    wl_shm_pool* Pool = wl_shm_create_pool(Shm, Fd, static_cast<int32_t>(B->FSize));
    B->FBuffer = wl_shm_pool_create_buffer(Pool, 0, Width, Height, static_cast<int32_t>(B->FStride),
                                           WL_SHM_FORMAT_XRGB8888);
    wl_shm_pool_destroy(Pool);
    close(Fd);
    wl_buffer_add_listener(B->FBuffer, &BufferListener, B.get());
    return B;
}

TShmBuffer::~TShmBuffer() {
    if (FBuffer != nullptr)
        wl_buffer_destroy(FBuffer);
    if (FData != nullptr)
        munmap(FData, FSize);
}

void TShmBuffer::Released(void* Data, wl_buffer*) {
    static_cast<TShmBuffer*>(Data)->FHeld = false;
}

} // namespace nivora
