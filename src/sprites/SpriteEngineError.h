#pragma once

#include "platform/core/Exceptions.h"

namespace nivora {

// Failures of the sprite engine.
class EVantor : public Exception {
public:
    using Exception::Exception;
};

} // namespace nivora
