// The native counterpart of the Windows resource script: the assembler takes the painted
// file in whole. NIVORA_SCENE_BMP is its path in the build folder, as a string.
#include "BuiltInScene.h"

// clang-format off
asm(".section .rodata\n"
    ".balign 16\n"
    "nivora_scene_bmp_begin:\n"
    ".incbin \"" NIVORA_SCENE_BMP "\"\n"
    "nivora_scene_bmp_end:\n"
    ".previous\n");
// clang-format on

extern "C" const uint8_t nivora_scene_bmp_begin[];
extern "C" const uint8_t nivora_scene_bmp_end[];

namespace nivora {

std::span<const uint8_t> BuiltInSceneBmp() {
    return {nivora_scene_bmp_begin, nivora_scene_bmp_end};
}

} // namespace nivora
