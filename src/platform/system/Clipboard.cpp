/*
 * Puts a nesting open count and a change callback on top of the per-OS clipboard calls. Reading,
 * writing and clearing go through OpenForCall, so only the outermost Open and its matching Close
 * reach the system, while the format check, queued notices and owner check need no opening. A
 * separate helper reads a picture's size from raw header bytes.
 */
#include "platform/system/Clipboard.h"
#include "platform/core/ScopeExit.h"

#include <cstdlib>

namespace nivora {

namespace {

// Opens the clipboard for one operation; nested, so a caller that holds it open keeps it.
auto OpenForCall(TClipboard& Clipboard) {
    Clipboard.Open();
    // Runs when the caller's Opened variable leaves scope, so the count is restored even if the
    // operation throws.
    return TScopeExit([&Clipboard] { Clipboard.Close(); });
}

} // namespace

TClipboard::~TClipboard() {
    if (FOnChange)
        OsListen(false);
    FOnChange = nullptr;
    // One CloseOs is enough however deep the nesting, since OpenOs ran only for the first level.
    // ReleaseOs comes last, after listening and the open clipboard are done with.
    if (FOpenCount > 0)
        CloseOs();
    FOpenCount = 0;
    ReleaseOs();
}

void TClipboard::Open() {
    if (FOpenCount == 0 && !OpenOs())
        throw EClipboardException();
    // Counted only after OpenOs succeeded, so a failed Open leaves nothing to close.
    ++FOpenCount;
}

void TClipboard::Close() {
    if (FOpenCount == 0)
        return;
    if (--FOpenCount == 0)
        CloseOs();
}

std::vector<uint32_t> TClipboard::Formats() {
    const auto Opened = OpenForCall(*this);
    return OsFormats();
}

bool TClipboard::HasFormat(uint32_t Format) {
    return OsHasFormat(Format);
}

std::optional<std::vector<uint8_t>> TClipboard::GetData(uint32_t Format, std::size_t MaxSize,
                                                        bool* TooLarge) {
    bool Large = false;
    std::optional<std::vector<uint8_t>> Data;
    if (FormatCanBeCopied(Format)) {
        const auto Opened = OpenForCall(*this);
        Data = OsGetData(Format, MaxSize, Large);
    }
    // Written on each normal return, so a format refused before opening reports false here, not a
    // stale value.
    if (TooLarge != nullptr)
        *TooLarge = Large;
    return Data;
}

std::optional<TPictureSize> TClipboard::PictureSize() {
    const auto Opened = OpenForCall(*this);
    return OsPictureSize();
}

void TClipboard::SetOnChange(std::function<void()> OnChange) {
    const bool Listening = static_cast<bool>(FOnChange);
    FOnChange = std::move(OnChange);
    // The system is told only when a callback appears or disappears; swapping one callback for
    // another keeps the listening as it is.
    if (Listening != static_cast<bool>(FOnChange))
        OsListen(!Listening);
}

void TClipboard::Clear() {
    const auto Opened = OpenForCall(*this);
    OsClear();
}

bool TClipboard::SetData(uint32_t Format, const std::vector<uint8_t>& Data) {
    if (!FormatCanBeCopied(Format))
        return false;
    const auto Opened = OpenForCall(*this);
    return OsSetData(Format, Data);
}

void TClipboard::ChangeNotified() {
    if (FOnChange)
        FOnChange();
}

int32_t TClipboard::TakeQueuedNotices() {
    return OsTakeQueuedNotices();
}

bool TClipboard::OwnerResponds() {
    return OsOwnerResponds();
}

bool TClipboard::FormatCanBeCopied(uint32_t Format) {
    switch (Format) {
    case 0:
    case cfOwnerDisplay:
    case cfDspBitmap:
    case cfDspMetafilePict:
    case cfDspEnhMetafile:
        return false;
    default:
        // Excludes 0x200 to 0x3FF, the private and drawing-object ranges: 0x1FF and 0x400 pass,
        // 0x300 does not.
        return Format < cfPrivateFirst || Format > cfGdiObjLast;
    }
}

std::optional<TPictureSize> DibPictureSize(const uint8_t* Header, std::size_t Size) {
    const auto Read = [Header](std::size_t At, std::size_t Bytes) {
        uint32_t Value = 0;
        // Assembles little-endian bytes one at a time, so Header needs no alignment: 0x80 0x02
        // gives 640.
        for (std::size_t I = 0; I < Bytes; ++I)
            Value |= static_cast<uint32_t>(Header[At + I]) << (8 * I);
        return Value;
    };
    // Twelve bytes cover each read below, the furthest being the height at offsets 8 to 11.
    if (Size < 12)
        return std::nullopt;
    const uint32_t HeaderSize = Read(0, 4);
    // The old core header's width and height are 16 bits, unsigned.
    if (HeaderSize == 12)
        return TPictureSize{static_cast<int32_t>(Read(4, 2)), static_cast<int32_t>(Read(6, 2))};
    if (HeaderSize < 16 || HeaderSize > 1024)
        return std::nullopt;
    const auto Width = static_cast<int32_t>(Read(4, 4));
    const auto Height = static_cast<int32_t>(Read(8, 4));
    // A negative height is a picture stored top-down.
    return TPictureSize{Width, Height == INT32_MIN ? INT32_MAX : std::abs(Height)};
}

TClipboard& Clipboard() {
    static TClipboard Instance;
    return Instance;
}

} // namespace nivora
