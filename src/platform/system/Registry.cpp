/*
 * Keeps one open key with its path and turns key names into paths for the per-OS calls. Names pass
 * through ResolveKey first, and the path shown to callers changes only after the system has opened
 * the key. Value methods work on the open key through QueryValue, SetValue and DeleteOsValue,
 * checking types and turning failures into exceptions, false or an empty result.
 */
#include "platform/system/Registry.h"

#include <algorithm>
#include <cstring>

namespace nivora {

TRegistry::~TRegistry() {
    CloseKey();
}

void TRegistry::SetRootKey(TRootKey Value) {
    // The open key and its path belong to the old root, so they go before the root changes.
    CloseKey();
    FRootKey = Value;
}

// Strips backslashes at both ends and notes where the path starts. With a key open, "App\" becomes
// "App", relative to it, while "\Software\App" becomes "Software\App" from the root. A name of
// backslashes alone becomes an empty path, meaning the root.
TRegistry::TKeyPath TRegistry::ResolveKey(const std::string& Key) const {
    TKeyPath Result{Key, FCurrentKey != 0};
    if (!Result.Path.empty() && Result.Path.front() == '\\')
        Result.Relative = false;
    const auto First = Result.Path.find_first_not_of('\\');
    if (First == std::string::npos)
        Result.Path.clear();
    else
        Result.Path = Result.Path.substr(First, Result.Path.find_last_not_of('\\') + 1 - First);
    return Result;
}

// With "Software" open, "App" gives "Software\App" and an empty name gives "Software" itself. An
// empty current path adds no separator, so the result never gains a leading backslash.
std::string TRegistry::JoinPath(const TKeyPath& Key) const {
    if (!Key.Relative || FCurrentPath.empty())
        return Key.Path;
    if (Key.Path.empty())
        return FCurrentPath;
    return FCurrentPath + "\\" + Key.Path;
}

bool TRegistry::OpenKey(const std::string& Key, bool CanCreate) {
    const TKeyPath Path = ResolveKey(Key);
    // Worked out from the old current path, and stored only once the key is open, so a failed open
    // leaves CurrentPath unchanged.
    std::string NewPath = JoinPath(Path);
    if (!OpenOsKey(Path, CanCreate, false))
        return false;
    FCurrentPath = std::move(NewPath);
    FReadOnly = false;
    return true;
}

bool TRegistry::OpenKeyReadOnly(const std::string& Key) {
    const TKeyPath Path = ResolveKey(Key);
    std::string NewPath = JoinPath(Path);
    if (!OpenOsKey(Path, false, true))
        return false;
    FCurrentPath = std::move(NewPath);
    FReadOnly = true;
    return true;
}

void TRegistry::CloseKey() {
    // Makes a second close harmless: the destructor and SetRootKey call this whether or not a key
    // is open.
    if (FCurrentKey != 0)
        CloseOsKey();
    FCurrentKey = 0;
    FCurrentPath.clear();
    FReadOnly = false;
}

void TRegistry::CreateKey(const std::string& Key) {
    if (!CreateOsKey(ResolveKey(Key)))
        throw ERegistryException::CreateKeyFailed(Key);
}

bool TRegistry::KeyExists(const std::string& Key) {
    return OsKeyExists(ResolveKey(Key));
}

bool TRegistry::DeleteKey(const std::string& Key) {
    const TKeyPath Path = ResolveKey(Key);
    // The root, or the open key itself, stays.
    if (Path.Path.empty())
        return false;
    return DeleteOsKey(Path);
}

bool TRegistry::ValueExists(const std::string& Name) {
    uint32_t Type = 0;
    // A null Data asks only for the type, so the contents are not fetched.
    return QueryValue(Name, Type, nullptr);
}

TRegDataType TRegistry::GetDataType(const std::string& Name) {
    uint32_t Type = 0;
    if (!QueryValue(Name, Type, nullptr))
        return rdUnknown;
    switch (Type) {
    case regSz:
        return rdString;
    case regExpandSz:
        return rdExpandString;
    case regDword:
        return rdInteger;
    case regBinary:
        return rdBinary;
    default:
        return rdUnknown;
    }
}

bool TRegistry::DeleteValue(const std::string& Name) {
    // With no key open this is false without asking the system.
    return FCurrentKey != 0 && DeleteOsValue(Name);
}

std::string TRegistry::ReadString(const std::string& Name) {
    uint32_t Type = 0;
    std::vector<uint8_t> Data;
    // A missing value reads as an empty string, unlike ReadInteger, which raises. Callers that
    // must tell missing from empty need ValueExists.
    if (!QueryValue(Name, Type, &Data))
        return {};
    if (Type != regSz && Type != regExpandSz)
        throw ERegistryException::InvalidDataType(Name);
    // Stored strings need not end in a NUL, or may hold more than one.
    return std::string(Data.begin(), std::find(Data.begin(), Data.end(), uint8_t{0}));
}

int32_t TRegistry::ReadInteger(const std::string& Name) {
    uint32_t Type = 0;
    std::vector<uint8_t> Data;
    if (!QueryValue(Name, Type, &Data))
        throw ERegistryException::GetDataFailed(Name);
    if (Type != regDword)
        throw ERegistryException::InvalidDataType(Name);
    // The stored type does not guarantee the length, so it is checked before four bytes are copied
    // out.
    if (Data.size() != sizeof(int32_t))
        throw ERegistryException::GetDataFailed(Name);
    int32_t Value = 0;
    std::memcpy(&Value, Data.data(), sizeof Value);
    return Value;
}

void TRegistry::WriteString(const std::string& Name, const std::string& Value) {
    // The size counts the closing NUL, so "abc" is stored as 4 bytes; ReadString drops it again.
    if (!SetValue(Name, regSz, reinterpret_cast<const uint8_t*>(Value.c_str()), Value.size() + 1))
        throw ERegistryException::SetDataFailed(Name);
}

void TRegistry::WriteExpandString(const std::string& Name, const std::string& Value) {
    if (!SetValue(Name, regExpandSz, reinterpret_cast<const uint8_t*>(Value.c_str()),
                  Value.size() + 1))
        throw ERegistryException::SetDataFailed(Name);
}

void TRegistry::WriteInteger(const std::string& Name, int32_t Value) {
    uint8_t Data[sizeof Value];
    // Copies the integer in the machine's own byte order, which ReadInteger's memcpy reverses
    // exactly.
    std::memcpy(Data, &Value, sizeof Value);
    if (!SetValue(Name, regDword, Data, sizeof Data))
        throw ERegistryException::SetDataFailed(Name);
}

void TRegistry::WriteBinaryData(const std::string& Name, const std::vector<uint8_t>& Value) {
    // Stored as given, with no terminator added; an empty vector passes size 0, and its data
    // pointer may then be null.
    if (!SetValue(Name, regBinary, Value.data(), Value.size()))
        throw ERegistryException::SetDataFailed(Name);
}

} // namespace nivora
