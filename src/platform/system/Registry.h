#pragma once

#include "platform/core/Exceptions.h"
#include "platform/core/Object.h"

#include <cstdint>
#include <string>
#include <vector>

namespace nivora {

enum TRootKey : uint8_t { rkCurrentUser };

enum TRegDataType : uint8_t { rdUnknown, rdString, rdExpandString, rdInteger, rdBinary };

// One open key at a time below RootKey. A key name that starts with a backslash is taken
// from the root; any other is taken from the open key, or from the root when none is open.
// Natively the registry is one in-memory tree per process; key and value names are
// case-insensitive in both.
class TRegistry : public TObject {
public:
    TRegistry() = default;
    ~TRegistry() override;

    TRootKey RootKey() const { return FRootKey; }
    // Closes the open key.
    void SetRootKey(TRootKey Value);
    // The open key's path below the root, without a leading backslash; empty when none is
    // open (or when the root itself is open).
    const std::string& CurrentPath() const { return FCurrentPath; }
    bool HasCurrentKey() const { return FCurrentKey != 0; }

    // Opens Key for reading and writing, creating it (and any missing parents) when CanCreate
    // is set. False when it does not open; the open key is then left as it was.
    bool OpenKey(const std::string& Key, bool CanCreate);
    // Opens Key for reading only; writes through it fail.
    bool OpenKeyReadOnly(const std::string& Key);
    void CloseKey();

    // Raises "Failed to create key %s" when the key cannot be made. Does not open it.
    void CreateKey(const std::string& Key);
    bool KeyExists(const std::string& Key);
    // Deletes Key with everything below it; false when it is not there or cannot go.
    bool DeleteKey(const std::string& Key);

    // Of the open key.
    bool ValueExists(const std::string& Name);
    // rdUnknown when the value is missing or of a type not listed.
    TRegDataType GetDataType(const std::string& Name);
    bool DeleteValue(const std::string& Name);

    // A string or expandable string as stored (not expanded), up to its first NUL; empty
    // when the value is missing. Any other type raises "Invalid data type for '%s'".
    std::string ReadString(const std::string& Name);
    // A 32-bit integer value. Missing raises "Failed to get data for '%s'", another type
    // "Invalid data type for '%s'".
    int32_t ReadInteger(const std::string& Name);

    // Each raises "Failed to set data for '%s'" when the value cannot be written.
    void WriteString(const std::string& Name, const std::string& Value);
    void WriteExpandString(const std::string& Name, const std::string& Value);
    void WriteInteger(const std::string& Name, int32_t Value);
    void WriteBinaryData(const std::string& Name, const std::vector<uint8_t>& Value);

private:
    // The system's value types, as stored.
    static constexpr uint32_t regSz = 1;
    static constexpr uint32_t regExpandSz = 2;
    static constexpr uint32_t regBinary = 3;
    static constexpr uint32_t regDword = 4;

    struct TKeyPath {
        std::string Path; // below the root, no leading or trailing backslash
        bool Relative;    // to the open key
    };
    TKeyPath ResolveKey(const std::string& Key) const;
    std::string JoinPath(const TKeyPath& Key) const;

    // Per OS (SystemHalf.h).
    bool OpenOsKey(const TKeyPath& Key, bool CanCreate, bool ReadOnly);
    void CloseOsKey();
    bool CreateOsKey(const TKeyPath& Key);
    bool OsKeyExists(const TKeyPath& Key);
    bool DeleteOsKey(const TKeyPath& Key);
    bool QueryValue(const std::string& Name, uint32_t& Type, std::vector<uint8_t>* Data);
    bool SetValue(const std::string& Name, uint32_t Type, const uint8_t* Data, std::size_t Size);
    bool DeleteOsValue(const std::string& Name);

    TRootKey FRootKey = rkCurrentUser;
    // The OS key handle on Windows; natively non-zero while a key is open.
    uintptr_t FCurrentKey = 0;
    std::string FCurrentPath;
    bool FReadOnly = false;
};

} // namespace nivora
