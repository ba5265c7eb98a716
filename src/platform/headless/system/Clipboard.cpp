#include "platform/headless/system/MemoryClipboard.h"
#include "platform/headless/system/NameLess.h"
#include "platform/system/SystemHalf.h"

#include <algorithm>
#include <cctype>
#include <chrono>
#include <map>
#include <mutex>
#include <thread>

namespace nivora {

namespace {

constexpr uint32_t FirstRegisteredFormat = 0xC000;

// A format and, when its owner renders it on request, how long that takes.
struct TStoredFormat {
    uint32_t Format = 0;
    std::vector<uint8_t> Data;
    std::chrono::milliseconds Render{0};
};

struct TMemoryClipboard {
    std::mutex Lock;
    std::vector<TStoredFormat> Formats;
    std::vector<TClipboard*> Listeners;
    // Notices queued for each listener, not yet handled.
    std::map<TClipboard*, int32_t> Queued;
    uint32_t Sequence = 0;
    bool Open = false;
    bool OwnerHung = false;
    std::chrono::milliseconds ClearDelay{0};
    std::chrono::milliseconds ListDelay{0};
    int32_t Renders = 0;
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

void PutMemoryClipboardDelayed(uint32_t Format, const std::vector<uint8_t>& Data,
                               std::chrono::milliseconds Render) {
    std::lock_guard Guard(Store().Lock);
    Store().Formats.push_back({Format, Data, Render});
    ++Store().Sequence;
}

int32_t MemoryClipboardRenders() {
    std::lock_guard Guard(Store().Lock);
    return Store().Renders;
}

void NotifyMemoryClipboardListeners() {
    std::vector<TClipboard*> Listeners;
    {
        std::lock_guard Guard(Store().Lock);
        Listeners = Store().Listeners;
    }
    for (TClipboard* Listener : Listeners)
        Listener->ChangeNotified();
}

void QueueMemoryClipboardNotices() {
    std::lock_guard Guard(Store().Lock);
    for (TClipboard* Listener : Store().Listeners)
        ++Store().Queued[Listener];
}

void TClipboard::OsListen(bool Listen) {
    std::lock_guard Guard(Store().Lock);
    auto& Listeners = Store().Listeners;
    std::erase(Listeners, this);
    Store().Queued.erase(this);
    if (Listen)
        Listeners.push_back(this);
}

int32_t TClipboard::OsTakeQueuedNotices() {
    std::lock_guard Guard(Store().Lock);
    const auto It = Store().Queued.find(this);
    if (It == Store().Queued.end())
        return 0;
    const int32_t Count = It->second;
    Store().Queued.erase(It);
    return Count;
}

void SetMemoryClipboardOwnerHung(bool Hung) {
    std::lock_guard Guard(Store().Lock);
    Store().OwnerHung = Hung;
}

void SetMemoryClipboardListDelay(std::chrono::milliseconds Delay) {
    std::lock_guard Guard(Store().Lock);
    Store().ListDelay = Delay;
}

void SetMemoryClipboardClearDelay(std::chrono::milliseconds Delay) {
    std::lock_guard Guard(Store().Lock);
    Store().ClearDelay = Delay;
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

void TClipboard::ReleaseOs() {
    std::lock_guard Guard(Store().Lock);
    std::erase(Store().Listeners, this);
    Store().Queued.erase(this);
}

std::vector<uint32_t> TClipboard::OsFormats() {
    std::unique_lock Guard(Store().Lock);
    if (const auto Delay = Store().ListDelay; Delay.count() > 0) {
        Guard.unlock();
        std::this_thread::sleep_for(Delay);
        Guard.lock();
    }
    std::vector<uint32_t> Result;
    for (const TStoredFormat& F : Store().Formats)
        Result.push_back(F.Format);
    return Result;
}

bool TClipboard::OsHasFormat(uint32_t Format) {
    std::lock_guard Guard(Store().Lock);
    const auto& Formats = Store().Formats;
    return std::any_of(Formats.begin(), Formats.end(),
                       [Format](const TStoredFormat& F) { return F.Format == Format; });
}

std::optional<std::vector<uint8_t>> TClipboard::OsGetData(uint32_t Format, std::size_t MaxSize,
                                                          bool& TooLarge) {
    std::unique_lock Guard(Store().Lock);
    auto& Formats = Store().Formats;
    auto Find = [&Formats, Format] {
        return std::find_if(Formats.begin(), Formats.end(),
                            [Format](const TStoredFormat& F) { return F.Format == Format; });
    };
    auto It = Find();
    if (It == Formats.end())
        return std::nullopt;
    if (It->Render.count() > 0) {
        // The owner renders it on request, and the asker waits.
        const auto Render = It->Render;
        ++Store().Renders;
        Guard.unlock();
        std::this_thread::sleep_for(Render);
        Guard.lock();
        It = Find();
        if (It == Formats.end())
            return std::nullopt;
        It->Render = std::chrono::milliseconds(0);
    }
    TooLarge = It->Data.size() > MaxSize;
    if (TooLarge)
        return std::nullopt;
    return It->Data;
}

std::optional<TPictureSize> TClipboard::OsPictureSize() {
    std::lock_guard Guard(Store().Lock);
    for (const TStoredFormat& F : Store().Formats)
        if (F.Format == cfDib || F.Format == cfDibV5)
            return DibPictureSize(F.Data.data(), F.Data.size());
    return std::nullopt;
}

void TClipboard::OsClear() {
    std::unique_lock Guard(Store().Lock);
    if (const auto Delay = Store().ClearDelay; Delay.count() > 0) {
        // The owner is told first, and the clearer waits for its answer.
        Guard.unlock();
        std::this_thread::sleep_for(Delay);
        Guard.lock();
    }
    Store().Formats.clear();
    ++Store().Sequence;
}

bool TClipboard::OsSetData(uint32_t Format, const std::vector<uint8_t>& Data) {
    std::lock_guard Guard(Store().Lock);
    auto& Formats = Store().Formats;
    const auto It = std::find_if(Formats.begin(), Formats.end(),
                                 [Format](const TStoredFormat& F) { return F.Format == Format; });
    if (It != Formats.end()) {
        It->Data = Data;
        It->Render = std::chrono::milliseconds(0);
    } else {
        Formats.push_back({Format, Data});
    }
    ++Store().Sequence;
    return true;
}

uint32_t TClipboard::SequenceNumber() {
    std::lock_guard Guard(Store().Lock);
    return Store().Sequence;
}

// Another program's content, as far as the guard can tell: the memory clipboard has no owners.
bool TClipboard::OwnedByThisThread() {
    return false;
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
