#include "platform/system/SystemHalf.h"

#include "platform/threads/Synchronize.h"

#include <chrono>
#include <cstdio>
#include <ctime>

namespace nivora {

uint32_t TimeGetTime() {
    using namespace std::chrono;
    return static_cast<uint32_t>(
        duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count());
}

// No message loop here: the main thread's only pending messages are hand-over requests.
double ProcessCpuSeconds() {
    return static_cast<double>(std::clock()) / CLOCKS_PER_SEC;
}

void ProcessMessages() {
    CheckSynchronize();
}

void ShowSystemMessageBox(const std::string& Text) {
    std::fprintf(stderr, "%s\n", Text.c_str());
}

} // namespace nivora
