/*
 * Counts nested opens of the clipboard, so that only the first Open() reaches OpenOs() and only
 * the last Close() reaches CloseOs(). Reading, writing, listing and clearing hold it open through
 * TOpenForCall, while HasFormat() and OwnerResponds() ask without opening it.
 */
#include "platform/Clipboard.h"

namespace nivora {

namespace {

// Opens the clipboard for one operation unless the caller holds it open already.
class TOpenForCall {
public:
    // If Open() throws, the destructor does not run, so the count stays balanced.
    explicit TOpenForCall(TClipboard& Clipboard) : FClipboard(Clipboard) { FClipboard.Open(); }
    ~TOpenForCall() { FClipboard.Close(); }
    TOpenForCall(const TOpenForCall&) = delete;
    TOpenForCall& operator=(const TOpenForCall&) = delete;

private:
    TClipboard& FClipboard;
};

} // namespace

TClipboard::~TClipboard() {
    if (FOpenCount > 0)
        CloseOs();
    FOpenCount = 0;
    ReleaseOs();
}

void TClipboard::Open() {
    // The count grows only after success; a failed open leaves nothing to close.
    if (FOpenCount == 0 && !OpenOs())
        throw EClipboardException();
    ++FOpenCount;
}

void TClipboard::Close() {
    // A surplus Close() is ignored and cannot take the count below zero.
    if (FOpenCount == 0)
        return;
    if (--FOpenCount == 0)
        CloseOs();
}

std::vector<uint32_t> TClipboard::Formats() {
    TOpenForCall Opened(*this);
    return OsFormats();
}

bool TClipboard::HasFormat(uint32_t Format) {
    return OsHasFormat(Format);
}

std::optional<std::vector<uint8_t>> TClipboard::GetData(uint32_t Format) {
    if (!FormatCanBeCopied(Format))
        return std::nullopt;
    TOpenForCall Opened(*this);
    return OsGetData(Format);
}

void TClipboard::Clear() {
    TOpenForCall Opened(*this);
    OsClear();
}

bool TClipboard::SetData(uint32_t Format, const std::vector<uint8_t>& Data) {
    if (!FormatCanBeCopied(Format))
        return false;
    TOpenForCall Opened(*this);
    return OsSetData(Format, Data);
}

bool TClipboard::OwnerResponds() {
    return OsOwnerResponds();
}

// Refuses 0, the owner-drawn display formats, and everything from cfPrivateFirst to cfGdiObjLast,
// both ends included.
bool TClipboard::FormatCanBeCopied(uint32_t Format) {
    switch (Format) {
    case 0:
    case cfOwnerDisplay:
    case cfDspBitmap:
    case cfDspMetafilePict:
    case cfDspEnhMetafile:
        return false;
    default:
        return Format < cfPrivateFirst || Format > cfGdiObjLast;
    }
}

TClipboard& Clipboard() {
    static TClipboard Instance;
    return Instance;
}

} // namespace nivora
