#pragma once

#include "platform/core/Exceptions.h"

namespace nivora {

class EInvalidWidth : public Exception {
public:
    EInvalidWidth() : Exception("Width must be a multiple of 4") {}
};

} // namespace nivora
