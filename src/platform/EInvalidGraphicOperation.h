#pragma once

#include "platform/Exception.h"

#include <string>
#include <utility>

namespace nivora {

// A picture asked for something it cannot do: a row it does not have, a format it lacks.
class EInvalidGraphicOperation : public Exception {
public:
    explicit EInvalidGraphicOperation(std::string Message) : Exception(std::move(Message)) {}
};

} // namespace nivora
