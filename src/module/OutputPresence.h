#pragma once

#include "platform/system/ScreenPresence.h"
#include "platform/x11/controls/X11Window.h"

namespace nivora {

// Whether the window is on the screen, and its display's refresh rate, as the display says.
class TWindowPresence : public IScreenPresence {
public:
    explicit TWindowPresence(const TX11Window& Window) : FWindow(Window) {}
    bool Seen() override { return FWindow.Seen(); }
    int32_t RefreshRate() override { return FWindow.RefreshRate(); }

private:
    const TX11Window& FWindow;
};

} // namespace nivora
