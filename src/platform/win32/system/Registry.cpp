#include "platform/system/SystemHalf.h"

#include "platform/win32/core/WideText.h"

#include <windows.h>

#include <cstring>

namespace nivora {

namespace {

HKEY RootHandle(TRootKey) {
    return HKEY_CURRENT_USER;
}

// Subkeys first: a key that still has subkeys cannot be deleted.
bool DeleteTree(HKEY Parent, const std::wstring& Name) {
    HKEY Key = nullptr;
    if (RegOpenKeyExW(Parent, Name.c_str(), 0, KEY_READ | KEY_WRITE, &Key) != ERROR_SUCCESS)
        return false;
    wchar_t Child[256];
    for (;;) {
        DWORD Length = sizeof Child / sizeof Child[0];
        if (RegEnumKeyExW(Key, 0, Child, &Length, nullptr, nullptr, nullptr, nullptr) !=
            ERROR_SUCCESS)
            break;
        if (!DeleteTree(Key, Child))
            break;
    }
    RegCloseKey(Key);
    return RegDeleteKeyW(Parent, Name.c_str()) == ERROR_SUCCESS;
}

bool IsText(DWORD Type) {
    return Type == REG_SZ || Type == REG_EXPAND_SZ;
}

// Strings are stored as UTF-16 and reach the portable side as UTF-8 with one NUL; a value
// an older version wrote through the narrow calls was widened from its code page then.
std::vector<uint8_t> TextBytes(const std::vector<uint8_t>& Stored) {
    std::wstring Wide(Stored.size() / sizeof(wchar_t), L'\0');
    std::memcpy(Wide.data(), Stored.data(), Wide.size() * sizeof(wchar_t));
    const std::string Text = NarrowUntilNul(Wide.data(), Wide.size());
    std::vector<uint8_t> Bytes(Text.begin(), Text.end());
    Bytes.push_back(0);
    return Bytes;
}

} // namespace

bool TRegistry::OpenOsKey(const TKeyPath& Key, bool CanCreate, bool ReadOnly) {
    HKEY Base = Key.Relative ? reinterpret_cast<HKEY>(FCurrentKey) : RootHandle(FRootKey);
    const REGSAM Access = ReadOnly ? KEY_READ : KEY_ALL_ACCESS;
    HKEY Opened = nullptr;
    const LONG Result =
        CanCreate ? RegCreateKeyExW(Base, Widen(Key.Path).c_str(), 0, nullptr,
                                    REG_OPTION_NON_VOLATILE, Access, nullptr, &Opened, nullptr)
                  : RegOpenKeyExW(Base, Widen(Key.Path).c_str(), 0, Access, &Opened);
    if (Result != ERROR_SUCCESS)
        return false;
    CloseOsKey();
    FCurrentKey = reinterpret_cast<uintptr_t>(Opened);
    return true;
}

void TRegistry::CloseOsKey() {
    if (FCurrentKey != 0)
        RegCloseKey(reinterpret_cast<HKEY>(FCurrentKey));
    FCurrentKey = 0;
}

bool TRegistry::CreateOsKey(const TKeyPath& Key) {
    HKEY Base = Key.Relative ? reinterpret_cast<HKEY>(FCurrentKey) : RootHandle(FRootKey);
    HKEY Created = nullptr;
    if (RegCreateKeyExW(Base, Widen(Key.Path).c_str(), 0, nullptr, REG_OPTION_NON_VOLATILE,
                        KEY_ALL_ACCESS, nullptr, &Created, nullptr) != ERROR_SUCCESS)
        return false;
    RegCloseKey(Created);
    return true;
}

bool TRegistry::OsKeyExists(const TKeyPath& Key) {
    HKEY Base = Key.Relative ? reinterpret_cast<HKEY>(FCurrentKey) : RootHandle(FRootKey);
    HKEY Opened = nullptr;
    const LONG Result = RegOpenKeyExW(Base, Widen(Key.Path).c_str(), 0, KEY_QUERY_VALUE, &Opened);
    if (Result == ERROR_SUCCESS)
        RegCloseKey(Opened);
    // A key we may not read is still there.
    return Result == ERROR_SUCCESS || Result == ERROR_ACCESS_DENIED;
}

bool TRegistry::DeleteOsKey(const TKeyPath& Key) {
    HKEY Base = Key.Relative ? reinterpret_cast<HKEY>(FCurrentKey) : RootHandle(FRootKey);
    return DeleteTree(Base, Widen(Key.Path));
}

bool TRegistry::QueryValue(const std::string& Name, uint32_t& Type, std::vector<uint8_t>* Data) {
    if (FCurrentKey == 0)
        return false;
    HKEY Key = reinterpret_cast<HKEY>(FCurrentKey);
    const std::wstring WideName = Widen(Name);
    DWORD OsType = 0;
    DWORD Size = 0;
    if (RegQueryValueExW(Key, WideName.c_str(), nullptr, &OsType, nullptr, &Size) != ERROR_SUCCESS)
        return false;
    // The value may grow between asking its size and reading it.
    while (Data != nullptr) {
        Data->assign(Size, 0);
        DWORD Read = Size;
        const LONG Result =
            RegQueryValueExW(Key, WideName.c_str(), nullptr, &OsType, Data->data(), &Read);
        if (Result == ERROR_SUCCESS) {
            Data->resize(Read);
            if (IsText(OsType))
                *Data = TextBytes(*Data);
            break;
        }
        if (Result != ERROR_MORE_DATA)
            return false;
        Size = Read > Size ? Read : Size * 2 + 16;
    }
    Type = OsType;
    return true;
}

bool TRegistry::SetValue(const std::string& Name, uint32_t Type, const uint8_t* Data,
                         std::size_t Size) {
    if (FCurrentKey == 0 || Size > MAXDWORD / sizeof(wchar_t))
        return false;
    const auto Key = reinterpret_cast<HKEY>(FCurrentKey);
    if (IsText(Type)) {
        // The UTF-8 text up to its NUL, stored with one NUL.
        std::size_t Length = 0;
        while (Length < Size && Data[Length] != 0)
            ++Length;
        const std::wstring Wide = Widen(std::string(reinterpret_cast<const char*>(Data), Length));
        return RegSetValueExW(
                   Key, Widen(Name).c_str(), 0, Type, reinterpret_cast<const BYTE*>(Wide.c_str()),
                   static_cast<DWORD>((Wide.size() + 1) * sizeof(wchar_t))) == ERROR_SUCCESS;
    }
    return RegSetValueExW(Key, Widen(Name).c_str(), 0, Type, Data, static_cast<DWORD>(Size)) ==
           ERROR_SUCCESS;
}

bool TRegistry::DeleteOsValue(const std::string& Name) {
    return RegDeleteValueW(reinterpret_cast<HKEY>(FCurrentKey), Widen(Name).c_str()) ==
           ERROR_SUCCESS;
}

} // namespace nivora
