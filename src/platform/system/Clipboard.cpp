#include "platform/system/Clipboard.h"
#include "platform/core/ScopeExit.h"

namespace nivora {

namespace {

// Opens the clipboard for one operation; nested, so a caller that holds it open keeps it.
auto OpenForCall(TClipboard& Clipboard) {
    Clipboard.Open();
    return TScopeExit([&Clipboard] { Clipboard.Close(); });
}

} // namespace

TClipboard::~TClipboard() {
    if (FOpenCount > 0)
        CloseOs();
    FOpenCount = 0;
    ReleaseOs();
}

void TClipboard::Open() {
    if (FOpenCount == 0 && !OpenOs())
        throw EClipboardException();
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

std::optional<std::vector<uint8_t>> TClipboard::GetData(uint32_t Format) {
    if (!FormatCanBeCopied(Format))
        return std::nullopt;
    const auto Opened = OpenForCall(*this);
    return OsGetData(Format);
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
        return Format < cfPrivateFirst || Format > cfGdiObjLast;
    }
}

TClipboard& Clipboard() {
    static TClipboard Instance;
    return Instance;
}

} // namespace nivora
