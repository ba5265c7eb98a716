#pragma once

#include "platform/core/Exceptions.h"

#include <string>
#include <utility>

namespace nivora {

class EPalette : public Exception {
public:
    explicit EPalette(std::string Message) : Exception(std::move(Message)) {}
};

} // namespace nivora
