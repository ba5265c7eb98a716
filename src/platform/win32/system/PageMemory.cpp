#include "platform/system/SystemHalf.h"

#include <windows.h>

namespace nivora {

void* AllocatePages(std::size_t Size) {
    if (Size == 0)
        return nullptr;
    return VirtualAlloc(nullptr, Size, MEM_COMMIT | MEM_RESERVE, PAGE_READWRITE);
}

void FreePages(void* P) {
    if (P != nullptr)
        VirtualFree(P, 0, MEM_RELEASE);
}

} // namespace nivora
