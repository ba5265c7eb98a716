#pragma once

#include "platform/Exception.h"

#include <string>

namespace nivora {

// A registry key or value that could not be made, read or written; the platform's wording.
class ERegistryException : public Exception {
public:
    using Exception::Exception;

    static ERegistryException CreateKeyFailed(const std::string& Key) {
        return ERegistryException("Failed to create key " + Key);
    }
    static ERegistryException GetDataFailed(const std::string& Name) {
        return ERegistryException("Failed to get data for '" + Name + "'");
    }
    static ERegistryException SetDataFailed(const std::string& Name) {
        return ERegistryException("Failed to set data for '" + Name + "'");
    }
    static ERegistryException InvalidDataType(const std::string& Name) {
        return ERegistryException("Invalid data type for '" + Name + "'");
    }
};

} // namespace nivora
