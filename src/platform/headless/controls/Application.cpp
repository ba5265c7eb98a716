#include "platform/controls/ControlsHalf.h"

#include "platform/system/System.h"

#include <thread>

namespace nivora {

// No message queue here: processing messages runs what waits for the main thread, and a
// modal loop ends only through what its handlers do.
bool TApplication::ProcessMessage() {
    nivora::ProcessMessages();
    return false;
}

void TApplication::Idle() {
    std::this_thread::yield();
}

TApplication::TTaskWindows TApplication::DisableTaskWindows(TForm*) {
    return {};
}

void TApplication::EnableTaskWindows(const TTaskWindows&) {}

} // namespace nivora
