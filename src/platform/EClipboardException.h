#pragma once

#include "platform/Exception.h"

namespace nivora {

// The clipboard is held open by another program.
class EClipboardException : public Exception {
public:
    EClipboardException() : Exception("Cannot open clipboard") {}
};

} // namespace nivora
