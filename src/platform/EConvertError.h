#pragma once

#include "platform/Exception.h"

namespace nivora {

// Text that does not convert to the number asked for.
class EConvertError : public Exception {
public:
    using Exception::Exception;
};

} // namespace nivora
