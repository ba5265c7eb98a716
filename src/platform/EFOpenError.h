#pragma once

#include "platform/Exception.h"

namespace nivora {

// A file could not be opened or read.
class EFOpenError : public Exception {
public:
    EFOpenError() : Exception("Cannot open the file") {}
};

} // namespace nivora
