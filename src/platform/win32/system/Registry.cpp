#include "platform/system/Registry.h"

#include <windows.h>

namespace nivora {

namespace {

HKEY RootHandle(TRootKey) {
    return HKEY_CURRENT_USER;
}

// Subkeys first: a key that still has subkeys cannot be deleted.
bool DeleteTree(HKEY Parent, const std::string& Name) {
    HKEY Key = nullptr;
    if (RegOpenKeyExA(Parent, Name.c_str(), 0, KEY_READ | KEY_WRITE, &Key) != ERROR_SUCCESS)
        return false;
    char Child[256];
    for (;;) {
        DWORD Length = sizeof Child;
        if (RegEnumKeyExA(Key, 0, Child, &Length, nullptr, nullptr, nullptr, nullptr) !=
            ERROR_SUCCESS)
            break;
        if (!DeleteTree(Key, Child))
            break;
    }
    RegCloseKey(Key);
    return RegDeleteKeyA(Parent, Name.c_str()) == ERROR_SUCCESS;
}

} // namespace

bool TRegistry::OpenOsKey(const TKeyPath& Key, bool CanCreate, bool ReadOnly) {
    HKEY Base = Key.Relative ? reinterpret_cast<HKEY>(FCurrentKey) : RootHandle(FRootKey);
    const REGSAM Access = ReadOnly ? KEY_READ : KEY_ALL_ACCESS;
    HKEY Opened = nullptr;
    const LONG Result =
        CanCreate ? RegCreateKeyExA(Base, Key.Path.c_str(), 0, nullptr, REG_OPTION_NON_VOLATILE,
                                    Access, nullptr, &Opened, nullptr)
                  : RegOpenKeyExA(Base, Key.Path.c_str(), 0, Access, &Opened);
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
    if (RegCreateKeyExA(Base, Key.Path.c_str(), 0, nullptr, REG_OPTION_NON_VOLATILE, KEY_ALL_ACCESS,
                        nullptr, &Created, nullptr) != ERROR_SUCCESS)
        return false;
    RegCloseKey(Created);
    return true;
}

bool TRegistry::OsKeyExists(const TKeyPath& Key) {
    HKEY Base = Key.Relative ? reinterpret_cast<HKEY>(FCurrentKey) : RootHandle(FRootKey);
    HKEY Opened = nullptr;
    const LONG Result = RegOpenKeyExA(Base, Key.Path.c_str(), 0, KEY_QUERY_VALUE, &Opened);
    if (Result == ERROR_SUCCESS)
        RegCloseKey(Opened);
    // A key we may not read is still there.
    return Result == ERROR_SUCCESS || Result == ERROR_ACCESS_DENIED;
}

bool TRegistry::DeleteOsKey(const TKeyPath& Key) {
    HKEY Base = Key.Relative ? reinterpret_cast<HKEY>(FCurrentKey) : RootHandle(FRootKey);
    return DeleteTree(Base, Key.Path);
}

bool TRegistry::QueryValue(const std::string& Name, uint32_t& Type, std::vector<uint8_t>* Data) {
    if (FCurrentKey == 0)
        return false;
    HKEY Key = reinterpret_cast<HKEY>(FCurrentKey);
    DWORD OsType = 0;
    DWORD Size = 0;
    if (RegQueryValueExA(Key, Name.c_str(), nullptr, &OsType, nullptr, &Size) != ERROR_SUCCESS)
        return false;
    // The value may grow between asking its size and reading it.
    while (Data != nullptr) {
        Data->assign(Size, 0);
        DWORD Read = Size;
        const LONG Result =
            RegQueryValueExA(Key, Name.c_str(), nullptr, &OsType, Data->data(), &Read);
        if (Result == ERROR_SUCCESS) {
            Data->resize(Read);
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
    if (FCurrentKey == 0 || Size > MAXDWORD)
        return false;
    return RegSetValueExA(reinterpret_cast<HKEY>(FCurrentKey), Name.c_str(), 0, Type, Data,
                          static_cast<DWORD>(Size)) == ERROR_SUCCESS;
}

bool TRegistry::DeleteOsValue(const std::string& Name) {
    return RegDeleteValueA(reinterpret_cast<HKEY>(FCurrentKey), Name.c_str()) == ERROR_SUCCESS;
}

} // namespace nivora
