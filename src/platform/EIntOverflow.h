#pragma once

#include "platform/Exception.h"

namespace nivora {

// An integer computation left its range; raised instead of letting the value wrap.
class EIntOverflow : public Exception {
public:
    EIntOverflow() : Exception("Integer overflow") {}
};

} // namespace nivora
