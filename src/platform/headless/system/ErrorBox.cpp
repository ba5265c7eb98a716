#include "platform/system/SystemHalf.h"

#include <cstdio>

namespace nivora {

void ShowSystemErrorBox(const std::string& Text) {
    std::fprintf(stderr, "Error: %s\n", Text.c_str());
}

} // namespace nivora
