#include "platform/headless/system/MemoryRegistry.h"
#include "platform/headless/system/NameLess.h"
#include "platform/system/SystemHalf.h"

#include <algorithm>
#include <cctype>
#include <map>
#include <memory>
#include <mutex>

namespace nivora {

namespace {

struct TMemoryValue {
    uint32_t Type = 0;
    std::vector<uint8_t> Data;
};

struct TMemoryKey {
    std::map<std::string, std::unique_ptr<TMemoryKey>, TNameLess> Keys;
    std::map<std::string, TMemoryValue, TNameLess> Values;
};

struct TMemoryRegistry {
    std::mutex Lock;
    TMemoryKey CurrentUser;
};

TMemoryRegistry& Store() {
    static TMemoryRegistry Registry;
    return Registry;
}

std::vector<std::string> SplitPath(const std::string& Path) {
    std::vector<std::string> Parts;
    std::size_t Start = 0;
    while (Start <= Path.size()) {
        const std::size_t End = std::min(Path.find('\\', Start), Path.size());
        if (End > Start)
            Parts.push_back(Path.substr(Start, End - Start));
        Start = End + 1;
    }
    return Parts;
}

// Path is below the root; nullptr when a part is missing and may not be made.
TMemoryKey* FindKey(const std::string& Path, bool Create) {
    TMemoryKey* Key = &Store().CurrentUser;
    for (const std::string& Part : SplitPath(Path)) {
        auto It = Key->Keys.find(Part);
        if (It == Key->Keys.end()) {
            if (!Create)
                return nullptr;
            It = Key->Keys.emplace(Part, std::make_unique<TMemoryKey>()).first;
        }
        Key = It->second.get();
    }
    return Key;
}

} // namespace

void ResetMemoryRegistry() {
    std::lock_guard Guard(Store().Lock);
    Store().CurrentUser = TMemoryKey();
}

// Handles are paths here: an open key that has been deleted meanwhile is found missing, as
// the system finds it.
bool TRegistry::OpenOsKey(const TKeyPath& Key, bool CanCreate, bool) {
    std::lock_guard Guard(Store().Lock);
    if (Key.Relative && FindKey(FCurrentPath, false) == nullptr)
        return false;
    if (FindKey(JoinPath(Key), CanCreate) == nullptr)
        return false;
    FCurrentKey = 1;
    return true;
}

void TRegistry::CloseOsKey() {
    FCurrentKey = 0;
}

bool TRegistry::CreateOsKey(const TKeyPath& Key) {
    std::lock_guard Guard(Store().Lock);
    if (Key.Relative && FindKey(FCurrentPath, false) == nullptr)
        return false;
    return FindKey(JoinPath(Key), true) != nullptr;
}

bool TRegistry::OsKeyExists(const TKeyPath& Key) {
    std::lock_guard Guard(Store().Lock);
    if (Key.Relative && FindKey(FCurrentPath, false) == nullptr)
        return false;
    return FindKey(JoinPath(Key), false) != nullptr;
}

bool TRegistry::DeleteOsKey(const TKeyPath& Key) {
    std::lock_guard Guard(Store().Lock);
    const std::string Path = JoinPath(Key);
    const auto Slash = Path.rfind('\\');
    TMemoryKey* Parent =
        Slash == std::string::npos ? &Store().CurrentUser : FindKey(Path.substr(0, Slash), false);
    if (Parent == nullptr)
        return false;
    return Parent->Keys.erase(Slash == std::string::npos ? Path : Path.substr(Slash + 1)) > 0;
}

bool TRegistry::QueryValue(const std::string& Name, uint32_t& Type, std::vector<uint8_t>* Data) {
    if (FCurrentKey == 0)
        return false;
    std::lock_guard Guard(Store().Lock);
    const TMemoryKey* Key = FindKey(FCurrentPath, false);
    if (Key == nullptr)
        return false;
    const auto It = Key->Values.find(Name);
    if (It == Key->Values.end())
        return false;
    Type = It->second.Type;
    if (Data != nullptr)
        *Data = It->second.Data;
    return true;
}

bool TRegistry::SetValue(const std::string& Name, uint32_t Type, const uint8_t* Data,
                         std::size_t Size) {
    if (FCurrentKey == 0 || FReadOnly)
        return false;
    std::lock_guard Guard(Store().Lock);
    TMemoryKey* Key = FindKey(FCurrentPath, false);
    if (Key == nullptr)
        return false;
    // The first writer's spelling of the name stays, as in the system's registry.
    Key->Values[Name] = TMemoryValue{Type, std::vector<uint8_t>(Data, Data + Size)};
    return true;
}

bool TRegistry::DeleteOsValue(const std::string& Name) {
    if (FReadOnly)
        return false;
    std::lock_guard Guard(Store().Lock);
    TMemoryKey* Key = FindKey(FCurrentPath, false);
    return Key != nullptr && Key->Values.erase(Name) > 0;
}

} // namespace nivora
