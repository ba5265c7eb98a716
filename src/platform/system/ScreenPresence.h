#pragma once

#include <cstdint>
#include <memory>

namespace nivora {

class TControl;

// Whether anyone can see a control's window, and how often the display shows a new picture.
// A surface runs no frames while it is not seen and copies to its window at most once a
// refresh.
class IScreenPresence {
public:
    virtual ~IScreenPresence() = default;

    // False while the display is off, the session is locked or disconnected, or the window
    // is hidden or wholly covered. Cheap: a surface asks before every frame.
    virtual bool Seen() = 0;
    // Pictures per second of the monitor that shows the window (60 when the system reports
    // none); 0 when there is no display to wait for, and every frame is copied.
    virtual int32_t RefreshRate() = 0;
};

// The platform's watch over Control's window. Natively there is no display: always seen,
// and every frame copied.
std::unique_ptr<IScreenPresence> CreateScreenPresence(TControl& Control);

} // namespace nivora
