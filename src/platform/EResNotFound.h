#pragma once

#include "platform/Exception.h"

#include <string>

namespace nivora {

// The program holds no resource of that name and kind.
class EResNotFound : public Exception {
public:
    explicit EResNotFound(const std::string& Name) : Exception("Resource " + Name + " not found") {}
};

} // namespace nivora
