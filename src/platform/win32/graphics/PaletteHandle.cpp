#include "platform/graphics/GraphicsHalf.h"

#include <windows.h>

#include <vector>

namespace nivora {

TPaletteObject CreatePaletteObject(const TPaletteEntries& Entries) {
    // LOGPALETTE declares one entry; the other 255 follow it in the same block.
    std::vector<uint8_t> Block(sizeof(LOGPALETTE) + (Entries.size() - 1) * sizeof(PALETTEENTRY));
    auto* Log = reinterpret_cast<LOGPALETTE*>(Block.data());
    Log->palVersion = 0x300;
    Log->palNumEntries = static_cast<WORD>(Entries.size());
    for (std::size_t I = 0; I < Entries.size(); ++I)
        Log->palPalEntry[I] =
            PALETTEENTRY{Entries[I].Red, Entries[I].Green, Entries[I].Blue, Entries[I].Flags};
    TPaletteObject Result;
    Result.Handle = CreatePalette(Log);
    if (Result.Handle == nullptr) {
        Result.Failed = true;
        Result.ErrorCode = GetLastError();
    }
    return Result;
}

void DeletePaletteObject(void* Handle) {
    if (Handle != nullptr)
        DeleteObject(static_cast<HPALETTE>(Handle));
}

} // namespace nivora
