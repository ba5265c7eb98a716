#include "platform/system/SystemHalf.h"

#include <cstdlib>

namespace nivora {

namespace {
constexpr std::size_t PageSize = 4096;
}

void* AllocatePages(std::size_t Size) {
    if (Size == 0)
        return nullptr;
    const std::size_t Rounded = (Size + PageSize - 1) / PageSize * PageSize;
    if (Rounded < Size)
        return nullptr;
    return std::aligned_alloc(PageSize, Rounded);
}

void FreePages(void* P) {
    std::free(P);
}

} // namespace nivora
