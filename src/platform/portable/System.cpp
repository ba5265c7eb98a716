#include "platform/System.h"

#include <chrono>
#include <cstdio>

namespace nivora {

uint32_t TimeGetTime() {
    using namespace std::chrono;
    return static_cast<uint32_t>(
        duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count());
}

void ProcessMessages() {}

void ShowSystemMessageBox(const std::string& Text) {
    std::fprintf(stderr, "%s\n", Text.c_str());
}

} // namespace nivora
