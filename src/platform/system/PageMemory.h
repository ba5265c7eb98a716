#pragma once

#include <cstddef>

namespace nivora {

// Whole pages reserved from the operating system (VirtualAlloc/VirtualFree on Windows).
// Returns nullptr when the memory cannot be had.
void* AllocatePages(std::size_t Size);
void FreePages(void* P);

} // namespace nivora
