#pragma once

#include "platform/Exception.h"

#include <string>
#include <utility>

namespace nivora {

// A picture's data is not what its format promises, or is a kind this system does not read.
class EInvalidGraphic : public Exception {
public:
    explicit EInvalidGraphic(std::string Message = "Bitmap image is not valid")
        : Exception(std::move(Message)) {}
};

} // namespace nivora
