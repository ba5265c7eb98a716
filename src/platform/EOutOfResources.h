#pragma once

#include "platform/Exception.h"

namespace nivora {

// Memory for a picture could not be sized or reserved; the OS's own wording.
class EOutOfResources : public Exception {
public:
    EOutOfResources() : Exception("Not enough storage is available to process this command.") {}
};

} // namespace nivora
