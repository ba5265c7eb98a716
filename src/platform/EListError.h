#pragma once

#include "platform/Exception.h"

#include <string>

namespace nivora {

class EListError : public Exception {
public:
    explicit EListError(int32_t Index)
        : Exception("List index out of bounds (" + std::to_string(Index) + ")") {}
};

} // namespace nivora
