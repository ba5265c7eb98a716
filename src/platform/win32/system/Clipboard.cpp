#include "platform/system/Clipboard.h"

#include <windows.h>

#include <cstring>

namespace nivora {

namespace {

constexpr char OwnerWindowClass[] = "NivoraClipboardOwner";
// Milliseconds an owner has to show that it still serves its messages.
constexpr UINT OwnerAnswerTimeout = 200;

// A handle that is not memory gives no size.
std::optional<std::vector<uint8_t>> CopyGlobal(HGLOBAL Memory) {
    const SIZE_T Size = GlobalSize(Memory);
    const void* P = Size > 0 ? GlobalLock(Memory) : nullptr;
    if (P == nullptr)
        return std::nullopt;
    std::vector<uint8_t> Data(static_cast<const uint8_t*>(P),
                              static_cast<const uint8_t*>(P) + Size);
    GlobalUnlock(Memory);
    return Data;
}

HGLOBAL NewGlobal(const void* Data, std::size_t Size) {
    HGLOBAL Memory = GlobalAlloc(GMEM_MOVEABLE, Size > 0 ? Size : 1);
    if (Memory == nullptr)
        return nullptr;
    void* P = GlobalLock(Memory);
    if (P == nullptr) {
        GlobalFree(Memory);
        return nullptr;
    }
    if (Size > 0)
        std::memcpy(P, Data, Size);
    GlobalUnlock(Memory);
    return Memory;
}

std::optional<std::vector<uint8_t>> EnhMetafileBits(HENHMETAFILE Metafile) {
    const UINT Size = GetEnhMetaFileBits(Metafile, 0, nullptr);
    if (Size == 0)
        return std::nullopt;
    std::vector<uint8_t> Data(Size);
    if (GetEnhMetaFileBits(Metafile, Size, Data.data()) != Size)
        return std::nullopt;
    return Data;
}

// The picture's mapping mode and extents, then the metafile's bits.
struct TMetafilePictHeader {
    int32_t MappingMode;
    int32_t XExt;
    int32_t YExt;
};

std::optional<std::vector<uint8_t>> MetafilePictBits(HGLOBAL Memory) {
    const auto* Pict = static_cast<const METAFILEPICT*>(GlobalLock(Memory));
    if (Pict == nullptr)
        return std::nullopt;
    const TMetafilePictHeader Header{Pict->mm, Pict->xExt, Pict->yExt};
    const HMETAFILE Metafile = Pict->hMF;
    GlobalUnlock(Memory);
    const UINT Size = GetMetaFileBitsEx(Metafile, 0, nullptr);
    if (Size == 0)
        return std::nullopt;
    std::vector<uint8_t> Data(sizeof Header + Size);
    std::memcpy(Data.data(), &Header, sizeof Header);
    if (GetMetaFileBitsEx(Metafile, Size, Data.data() + sizeof Header) != Size)
        return std::nullopt;
    return Data;
}

std::optional<std::vector<uint8_t>> PaletteEntries(HPALETTE Palette) {
    const UINT Count = GetPaletteEntries(Palette, 0, 0, nullptr);
    if (Count == 0)
        return std::nullopt;
    std::vector<uint8_t> Data(Count * sizeof(PALETTEENTRY));
    GetPaletteEntries(Palette, 0, Count, reinterpret_cast<PALETTEENTRY*>(Data.data()));
    return Data;
}

HPALETTE PaletteFromEntries(const std::vector<uint8_t>& Data) {
    const std::size_t Count = Data.size() / sizeof(PALETTEENTRY);
    if (Count == 0 || Count > 65535)
        return nullptr;
    std::vector<uint8_t> Buffer(offsetof(LOGPALETTE, palPalEntry) + Count * sizeof(PALETTEENTRY));
    auto* Log = reinterpret_cast<LOGPALETTE*>(Buffer.data());
    Log->palVersion = 0x300;
    Log->palNumEntries = static_cast<WORD>(Count);
    std::memcpy(Log->palPalEntry, Data.data(), Count * sizeof(PALETTEENTRY));
    return CreatePalette(Log);
}

bool SetMetafilePict(const std::vector<uint8_t>& Data) {
    TMetafilePictHeader Header;
    if (Data.size() <= sizeof Header)
        return false;
    std::memcpy(&Header, Data.data(), sizeof Header);
    const HMETAFILE Metafile = SetMetaFileBitsEx(static_cast<UINT>(Data.size() - sizeof Header),
                                                 Data.data() + sizeof Header);
    if (Metafile == nullptr)
        return false;
    const METAFILEPICT Pict{Header.MappingMode, Header.XExt, Header.YExt, Metafile};
    HGLOBAL Memory = NewGlobal(&Pict, sizeof Pict);
    if (Memory != nullptr && SetClipboardData(CF_METAFILEPICT, Memory) != nullptr)
        return true;
    if (Memory != nullptr)
        GlobalFree(Memory);
    DeleteMetaFile(Metafile);
    return false;
}

} // namespace

bool TClipboard::OpenOs() {
    if (FWindow == nullptr) {
        WNDCLASSA Class{};
        Class.lpfnWndProc = DefWindowProcA;
        Class.hInstance = GetModuleHandleA(nullptr);
        Class.lpszClassName = OwnerWindowClass;
        RegisterClassA(&Class);
        // Without an owner window what we put on the clipboard may be refused.
        FWindow =
            static_cast<void*>(CreateWindowExA(0, OwnerWindowClass, "", 0, 0, 0, 0, 0, HWND_MESSAGE,
                                               nullptr, Class.hInstance, nullptr));
    }
    return OpenClipboard(static_cast<HWND>(FWindow)) != FALSE;
}

void TClipboard::CloseOs() {
    CloseClipboard();
}

void TClipboard::ReleaseOs() {
    if (FWindow != nullptr)
        DestroyWindow(static_cast<HWND>(FWindow));
    FWindow = nullptr;
}

std::vector<uint32_t> TClipboard::OsFormats() {
    std::vector<uint32_t> Result;
    for (UINT Format = EnumClipboardFormats(0); Format != 0; Format = EnumClipboardFormats(Format))
        Result.push_back(Format);
    return Result;
}

bool TClipboard::OsHasFormat(uint32_t Format) {
    return IsClipboardFormatAvailable(Format) != FALSE;
}

std::optional<std::vector<uint8_t>> TClipboard::OsGetData(uint32_t Format) {
    if (Format == CF_BITMAP || !IsClipboardFormatAvailable(Format))
        return std::nullopt;
    HANDLE Handle = GetClipboardData(Format);
    if (Handle == nullptr)
        return std::nullopt;
    switch (Format) {
    case CF_ENHMETAFILE:
        return EnhMetafileBits(static_cast<HENHMETAFILE>(Handle));
    case CF_METAFILEPICT:
        return MetafilePictBits(Handle);
    case CF_PALETTE:
        return PaletteEntries(static_cast<HPALETTE>(Handle));
    default:
        return CopyGlobal(Handle);
    }
}

void TClipboard::OsClear() {
    EmptyClipboard();
}

bool TClipboard::OsSetData(uint32_t Format, const std::vector<uint8_t>& Data) {
    switch (Format) {
    case CF_BITMAP:
        return false;
    case CF_ENHMETAFILE: {
        HENHMETAFILE Metafile = SetEnhMetaFileBits(static_cast<UINT>(Data.size()), Data.data());
        if (Metafile == nullptr)
            return false;
        if (SetClipboardData(CF_ENHMETAFILE, Metafile) != nullptr)
            return true;
        DeleteEnhMetaFile(Metafile);
        return false;
    }
    case CF_METAFILEPICT:
        return SetMetafilePict(Data);
    case CF_PALETTE: {
        HPALETTE Palette = PaletteFromEntries(Data);
        if (Palette == nullptr)
            return false;
        if (SetClipboardData(CF_PALETTE, Palette) != nullptr)
            return true;
        DeleteObject(Palette);
        return false;
    }
    default: {
        HGLOBAL Memory = NewGlobal(Data.data(), Data.size());
        if (Memory == nullptr)
            return false;
        if (SetClipboardData(Format, Memory) != nullptr)
            return true;
        GlobalFree(Memory);
        return false;
    }
    }
}

bool TClipboard::OsOwnerResponds() {
    // Our own thread's windows answer directly, without a wait.
    HWND Owner = GetClipboardOwner();
    if (Owner == nullptr)
        return true;
    DWORD_PTR Result = 0;
    return SendMessageTimeoutA(Owner, WM_NULL, 0, 0, SMTO_ABORTIFHUNG | SMTO_BLOCK,
                               OwnerAnswerTimeout, &Result) != 0;
}

uint32_t TClipboard::SequenceNumber() {
    return GetClipboardSequenceNumber();
}

uint32_t TClipboard::RegisterFormat(const std::string& Name) {
    return RegisterClipboardFormatA(Name.c_str());
}

} // namespace nivora
