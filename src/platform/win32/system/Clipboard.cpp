/*
 * Moves clipboard contents between TClipboard and Windows as byte vectors. A message-only window,
 * made when first needed, owns what is put there and passes change notices to the TClipboard kept
 * in its user data. Reading copies out of a handle that stays the clipboard's; writing builds a
 * new handle, which the system owns once SetClipboardData accepts it and which is freed here
 * otherwise. Listing, reading, clearing and writing need the clipboard open, so OpenOs comes
 * before them and CloseOs after; the format and owner queries do not.
 */
#include "platform/system/SystemHalf.h"

#include <windows.h>

#include <cstring>

namespace nivora {

namespace {

constexpr char OwnerWindowClass[] = "NivoraClipboardOwner";
// Milliseconds an owner has to show that it still serves its messages.
constexpr UINT OwnerAnswerTimeout = 200;
// Sent to a clipboard format listener after each change (newer systems only).
constexpr UINT WmClipboardUpdate = 0x031D;

using TFormatListenerCall = BOOL(WINAPI*)(HWND);

// Older systems have no format listeners: there the clipboard is looked at only when asked.
TFormatListenerCall FormatListenerCall(const char* Name) {
    // Looked up at run time, since a direct import would keep the program from starting where the
    // function is absent. user32 is already loaded, so the handle needs no release.
    HMODULE User = GetModuleHandleA("user32.dll");
    return User != nullptr ? reinterpret_cast<TFormatListenerCall>(
                                 reinterpret_cast<void*>(GetProcAddress(User, Name)))
                           : nullptr;
}

LRESULT CALLBACK OwnerWindowProc(HWND Window, UINT Message, WPARAM WParam, LPARAM LParam) {
    if (Message == WmClipboardUpdate) {
        // The user data is zero until OwnerWindow has stored the pointer, which it can do only
        // after the window exists.
        if (auto* Owner = reinterpret_cast<TClipboard*>(GetWindowLongPtrA(Window, GWLP_USERDATA)))
            Owner->ChangeNotified();
        return 0;
    }
    return DefWindowProcA(Window, Message, WParam, LParam);
}

// A handle that is not memory gives no size.
std::optional<std::vector<uint8_t>> CopyGlobal(HGLOBAL Memory) {
    // The system may round a block up, so the copy can end with a few bytes more than its owner
    // asked for. Formats with a length or terminator of their own have to be read by that.
    const SIZE_T Size = GlobalSize(Memory);
    const void* P = Size > 0 ? GlobalLock(Memory) : nullptr;
    if (P == nullptr)
        return std::nullopt;
    std::vector<uint8_t> Data(static_cast<const uint8_t*>(P),
                              static_cast<const uint8_t*>(P) + Size);
    GlobalUnlock(Memory);
    return Data;
}

// Returns a movable block, as the clipboard requires, which the caller owns until SetClipboardData
// takes it. Null means nothing was left allocated.
HGLOBAL NewGlobal(const void* Data, std::size_t Size) {
    // A movable block of zero bytes would come back discarded and could not be locked, so empty
    // data gets one byte.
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

std::optional<std::vector<uint8_t>> EnhMetafileBits(HENHMETAFILE Metafile, std::size_t MaxSize,
                                                    bool& TooLarge) {
    // Without a buffer the call only reports the size, so an oversized metafile is turned down
    // before anything is allocated. A size of 0 is a failure and leaves TooLarge false.
    const UINT Size = GetEnhMetaFileBits(Metafile, 0, nullptr);
    TooLarge = Size > MaxSize;
    if (Size == 0 || TooLarge)
        return std::nullopt;
    std::vector<uint8_t> Data(Size);
    if (GetEnhMetaFileBits(Metafile, Size, Data.data()) != Size)
        return std::nullopt;
    return Data;
}

// The picture's mapping mode and extents, then the metafile's bits.
struct TMetafilePictHeader {
    // Fixed 32-bit fields make this 12 bytes in every build. METAFILEPICT itself ends in a handle,
    // whose width differs and which means nothing once stored as bytes.
    int32_t MappingMode;
    int32_t XExt;
    int32_t YExt;
};

std::optional<std::vector<uint8_t>> MetafilePictBits(HGLOBAL Memory, std::size_t MaxSize,
                                                     bool& TooLarge) {
    const auto* Pict = static_cast<const METAFILEPICT*>(GlobalLock(Memory));
    if (Pict == nullptr)
        return std::nullopt;
    // Taken out before the unlock, after which Pict must not be read. The metafile handle still
    // belongs to the clipboard and is not deleted here.
    const TMetafilePictHeader Header{Pict->mm, Pict->xExt, Pict->yExt};
    const HMETAFILE Metafile = Pict->hMF;
    GlobalUnlock(Memory);
    const UINT Size = GetMetaFileBitsEx(Metafile, 0, nullptr);
    // The limit is held against the metafile's bits alone; the header adds 12 bytes, so 1000 bits'
    // bytes give a vector of 1012.
    TooLarge = Size > MaxSize;
    if (Size == 0 || TooLarge)
        return std::nullopt;
    std::vector<uint8_t> Data(sizeof Header + Size);
    std::memcpy(Data.data(), &Header, sizeof Header);
    if (GetMetaFileBitsEx(Metafile, Size, Data.data() + sizeof Header) != Size)
        return std::nullopt;
    return Data;
}

std::optional<std::vector<uint8_t>> PaletteEntries(HPALETTE Palette) {
    // Asked for no entries, the call returns how many the palette has. At four bytes each, 256
    // entries make 1024 bytes.
    const UINT Count = GetPaletteEntries(Palette, 0, 0, nullptr);
    if (Count == 0)
        return std::nullopt;
    std::vector<uint8_t> Data(Count * sizeof(PALETTEENTRY));
    GetPaletteEntries(Palette, 0, Count, reinterpret_cast<PALETTEENTRY*>(Data.data()));
    return Data;
}

// The reverse of PaletteEntries. Bytes short of a whole entry at the end are dropped: 10 bytes
// give two entries. The caller owns the palette returned.
HPALETTE PaletteFromEntries(const std::vector<uint8_t>& Data) {
    const std::size_t Count = Data.size() / sizeof(PALETTEENTRY);
    // The entry count goes into a 16-bit field, where a larger one would wrap.
    if (Count == 0 || Count > 65535)
        return nullptr;
    // LOGPALETTE declares a single entry, so the room is counted from where its array starts.
    std::vector<uint8_t> Buffer(offsetof(LOGPALETTE, palPalEntry) + Count * sizeof(PALETTEENTRY));
    auto* Log = reinterpret_cast<LOGPALETTE*>(Buffer.data());
    Log->palVersion = 0x300;
    Log->palNumEntries = static_cast<WORD>(Count);
    std::memcpy(Log->palPalEntry, Data.data(), Count * sizeof(PALETTEENTRY));
    return CreatePalette(Log);
}

// The reverse of MetafilePictBits: the header is split off and the rest becomes a metafile again.
bool SetMetafilePict(const std::vector<uint8_t>& Data) {
    TMetafilePictHeader Header;
    // At least one byte must follow the header, or there is no metafile to make.
    if (Data.size() <= sizeof Header)
        return false;
    std::memcpy(&Header, Data.data(), sizeof Header);
    const HMETAFILE Metafile = SetMetaFileBitsEx(static_cast<UINT>(Data.size() - sizeof Header),
                                                 Data.data() + sizeof Header);
    if (Metafile == nullptr)
        return false;
    const METAFILEPICT Pict{Header.MappingMode, Header.XExt, Header.YExt, Metafile};
    HGLOBAL Memory = NewGlobal(&Pict, sizeof Pict);
    // On success the system owns both the block and the metafile inside it. On failure both are
    // freed below, one by one, because freeing the block does not delete the metafile it names.
    if (Memory != nullptr && SetClipboardData(CF_METAFILEPICT, Memory) != nullptr)
        return true;
    if (Memory != nullptr)
        GlobalFree(Memory);
    DeleteMetaFile(Metafile);
    return false;
}

} // namespace

// The hidden window that owns what we put on the clipboard, made on first use.
static HWND OwnerWindow(void*& Window, TClipboard* Clipboard) {
    // A failed creation leaves Window null, so the next call tries again.
    if (Window == nullptr) {
        WNDCLASSA Class{};
        Class.lpfnWndProc = OwnerWindowProc;
        Class.hInstance = GetModuleHandleA(nullptr);
        Class.lpszClassName = OwnerWindowClass;
        // The result is not needed: if the class is already registered this fails, yet the window
        // can still be created by its name.
        RegisterClassA(&Class);
        // Without an owner window what we put on the clipboard may be refused.
        Window =
            static_cast<void*>(CreateWindowExA(0, OwnerWindowClass, "", 0, 0, 0, 0, 0, HWND_MESSAGE,
                                               nullptr, Class.hInstance, nullptr));
        if (Window != nullptr)
            SetWindowLongPtrA(static_cast<HWND>(Window), GWLP_USERDATA,
                              reinterpret_cast<LONG_PTR>(Clipboard));
    }
    return static_cast<HWND>(Window);
}

bool TClipboard::OpenOs() {
    // Fails while another window has the clipboard open, so false can be a passing state.
    return OpenClipboard(OwnerWindow(FWindow, this)) != FALSE;
}

void TClipboard::OsListen(bool Listen) {
    HWND Window = OwnerWindow(FWindow, this);
    if (Window == nullptr)
        return;
    // Where the system lacks the call the lookup gives null, and no notices will come.
    if (const auto Call = FormatListenerCall(Listen ? "AddClipboardFormatListener"
                                                    : "RemoveClipboardFormatListener"))
        Call(Window);
}

void TClipboard::CloseOs() {
    CloseClipboard();
}

// Takes waiting change notices out of the queue without dispatching them, so ChangeNotified is not
// called for them; the caller learns from the count how many there were. PeekMessage sees only the
// calling thread's windows, so this belongs on the thread that made the window.
int32_t TClipboard::OsTakeQueuedNotices() {
    int32_t Count = 0;
    MSG Msg;
    if (FWindow != nullptr)
        while (PeekMessageA(&Msg, static_cast<HWND>(FWindow), WmClipboardUpdate, WmClipboardUpdate,
                            PM_REMOVE))
            ++Count;
    return Count;
}

void TClipboard::ReleaseOs() {
    // Only the thread that created the window can destroy it. With FWindow null again, a later use
    // makes a new one.
    if (FWindow != nullptr)
        DestroyWindow(static_cast<HWND>(FWindow));
    FWindow = nullptr;
}

std::vector<uint32_t> TClipboard::OsFormats() {
    std::vector<uint32_t> Result;
    // Zero starts the walk and each format found leads to the next. Forms the system can make from
    // another format are listed too.
    for (UINT Format = EnumClipboardFormats(0); Format != 0; Format = EnumClipboardFormats(Format))
        Result.push_back(Format);
    return Result;
}

bool TClipboard::OsHasFormat(uint32_t Format) {
    return IsClipboardFormatAvailable(Format) != FALSE;
}

std::optional<std::vector<uint8_t>> TClipboard::OsGetData(uint32_t Format, std::size_t MaxSize,
                                                          bool& TooLarge) {
    // A bitmap here is a GDI handle with no byte form, so it is refused, as OsSetData refuses it.
    // This return and the palette case leave TooLarge as it came in, so the caller has to start it
    // at false.
    if (Format == CF_BITMAP || !IsClipboardFormatAvailable(Format))
        return std::nullopt;
    HANDLE Handle = GetClipboardData(Format);
    if (Handle == nullptr)
        return std::nullopt;
    switch (Format) {
    case CF_ENHMETAFILE:
    case CF_PALETTE:
    case CF_METAFILEPICT:
        // Not memory of their own size: their contents are checked on copying.
        break;
    default:
        // Measured before CopyGlobal runs, so a block over the limit is not copied.
        TooLarge = GlobalSize(Handle) > MaxSize;
        if (TooLarge)
            return std::nullopt;
    }
    switch (Format) {
    case CF_ENHMETAFILE:
        return EnhMetafileBits(static_cast<HENHMETAFILE>(Handle), MaxSize, TooLarge);
    case CF_METAFILEPICT:
        return MetafilePictBits(Handle, MaxSize, TooLarge);
    case CF_PALETTE:
        return PaletteEntries(static_cast<HPALETTE>(Handle));
    default:
        return CopyGlobal(Handle);
    }
}

std::optional<TPictureSize> TClipboard::OsPictureSize() {
    // The bitmap's own size, without turning it into its other forms.
    if (IsClipboardFormatAvailable(CF_BITMAP)) {
        BITMAP Info{};
        // GetObject returns the number of bytes it filled in; anything but a full BITMAP means the
        // handle is no bitmap, and the DIB forms are tried instead.
        if (HANDLE Bitmap = GetClipboardData(CF_BITMAP);
            Bitmap != nullptr && GetObjectA(Bitmap, sizeof Info, &Info) == sizeof Info)
            return TPictureSize{Info.bmWidth, Info.bmHeight};
    }
    // The first form that can be locked decides, even if DibPictureSize finds no size in it.
    for (const UINT Format : {CF_DIB, CF_DIBV5}) {
        if (!IsClipboardFormatAvailable(Format))
            continue;
        HANDLE Memory = GetClipboardData(Format);
        const SIZE_T Size = Memory != nullptr ? GlobalSize(Memory) : 0;
        const auto* Header = Size > 0 ? static_cast<const uint8_t*>(GlobalLock(Memory)) : nullptr;
        if (Header == nullptr)
            continue;
        const auto Result = DibPictureSize(Header, Size);
        GlobalUnlock(Memory);
        return Result;
    }
    return std::nullopt;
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
    // Other formats are taken to be plain memory and stored byte for byte.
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
    HWND Owner = GetClipboardOwner();
    // With no owner there is nobody to wait for.
    if (Owner == nullptr)
        return true;
    // What we put there ourselves is all rendered, and the thread that owns it may be the
    // one waiting for this answer.
    DWORD Process = 0;
    GetWindowThreadProcessId(Owner, &Process);
    if (Process == GetCurrentProcessId())
        return true;
    DWORD_PTR Result = 0;
    // WM_NULL asks for nothing, so a reply shows only that the owner handles messages. A hung
    // owner ends the wait early, and SMTO_BLOCK keeps this thread from handling other sent
    // messages meanwhile. Zero means no answer came in time.
    return SendMessageTimeoutA(Owner, WM_NULL, 0, 0, SMTO_ABORTIFHUNG | SMTO_BLOCK,
                               OwnerAnswerTimeout, &Result) != 0;
}

uint32_t TClipboard::SequenceNumber() {
    return GetClipboardSequenceNumber();
}

bool TClipboard::OwnedByThisThread() {
    HWND Owner = GetClipboardOwner();
    // A window that has just gone gives thread id 0, which matches no running thread.
    return Owner != nullptr && GetWindowThreadProcessId(Owner, nullptr) == GetCurrentThreadId();
}

uint32_t TClipboard::RegisterFormat(const std::string& Name) {
    // The same name gives the same number in other programs too, which is how they share a format.
    // Zero means failure.
    return RegisterClipboardFormatA(Name.c_str());
}

} // namespace nivora
