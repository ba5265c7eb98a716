#include "platform/system/Clipboard.h"
#include "platform/headless/system/MemoryClipboard.h"
#include "platform/headless/system/NameLess.h"

#include <algorithm>
#include <cctype>
#include <map>
#include <mutex>

namespace nivora {

namespace {

constexpr uint32_t FirstRegisteredFormat = 0xC000;

struct TMemoryClipboard {
    std::mutex Lock;
    std::vector<TClipboardFormat> Formats;
    uint32_t Sequence = 0;
    bool Open = false;
    bool OwnerHung = false;
    std::map<std::string, uint32_t, TNameLess> Registered;
};

TMemoryClipboard& Store() {
    static TMemoryClipboard Clipboard;
    return Clipboard;
}

} // namespace

void PutMemoryClipboardHandle(uint32_t Format) {
    std::lock_guard Guard(Store().Lock);
    Store().Formats.push_back({Format, {}});
    ++Store().Sequence;
}

void SetMemoryClipboardOwnerHung(bool Hung) {
    std::lock_guard Guard(Store().Lock);
    Store().OwnerHung = Hung;
}

bool TClipboard::OsOwnerResponds() {
    std::lock_guard Guard(Store().Lock);
    return !Store().OwnerHung;
}

// Open through another TClipboard, as another program would hold it, it will not open.
bool TClipboard::OpenOs() {
    std::lock_guard Guard(Store().Lock);
    if (Store().Open)
        return false;
    Store().Open = true;
    return true;
}

void TClipboard::CloseOs() {
    std::lock_guard Guard(Store().Lock);
    Store().Open = false;
}

void TClipboard::ReleaseOs() {}

std::vector<uint32_t> TClipboard::OsFormats() {
    std::lock_guard Guard(Store().Lock);
    std::vector<uint32_t> Result;
    for (const TClipboardFormat& F : Store().Formats)
        Result.push_back(F.Format);
    return Result;
}

bool TClipboard::OsHasFormat(uint32_t Format) {
    std::lock_guard Guard(Store().Lock);
    const auto& Formats = Store().Formats;
    return std::any_of(Formats.begin(), Formats.end(),
                       [Format](const TClipboardFormat& F) { return F.Format == Format; });
}

std::optional<std::vector<uint8_t>> TClipboard::OsGetData(uint32_t Format) {
    std::lock_guard Guard(Store().Lock);
    for (const TClipboardFormat& F : Store().Formats)
        if (F.Format == Format)
            return F.Data;
    return std::nullopt;
}

void TClipboard::OsClear() {
    std::lock_guard Guard(Store().Lock);
    Store().Formats.clear();
    ++Store().Sequence;
}

bool TClipboard::OsSetData(uint32_t Format, const std::vector<uint8_t>& Data) {
    std::lock_guard Guard(Store().Lock);
    auto& Formats = Store().Formats;
    const auto It =
        std::find_if(Formats.begin(), Formats.end(),
                     [Format](const TClipboardFormat& F) { return F.Format == Format; });
    if (It != Formats.end())
        It->Data = Data;
    else
        Formats.push_back({Format, Data});
    ++Store().Sequence;
    return true;
}

uint32_t TClipboard::SequenceNumber() {
    std::lock_guard Guard(Store().Lock);
    return Store().Sequence;
}

uint32_t TClipboard::RegisterFormat(const std::string& Name) {
    std::lock_guard Guard(Store().Lock);
    auto& Registered = Store().Registered;
    const auto It = Registered.find(Name);
    if (It != Registered.end())
        return It->second;
    const auto Format = FirstRegisteredFormat + static_cast<uint32_t>(Registered.size());
    Registered.emplace(Name, Format);
    return Format;
}

} // namespace nivora
