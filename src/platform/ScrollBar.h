#pragma once

#include "platform/Control.h"

#include <functional>

namespace nivora {

enum TScrollCode : uint8_t {
    scLineUp,
    scLineDown,
    scPageUp,
    scPageDown,
    scPosition,
    scTrack,
    scTop,
    scBottom,
    scEndScroll
};

using TScrollEvent =
    std::function<void(TObject* Sender, TScrollCode ScrollCode, int32_t& ScrollPos)>;

// A scroll bar's state and its scroll event; the platform's windowed bar drives Scroll.
class TScrollBar : public TControl {
public:
    explicit TScrollBar(TComponent* AOwner) : TControl(AOwner) {}

    int32_t Min() const { return FMin; }
    void SetMin(int32_t Value) { FMin = Value; }
    int32_t Max() const { return FMax; }
    void SetMax(int32_t Value) { FMax = Value; }
    int32_t Position() const { return FPosition; }
    void SetPosition(int32_t Value) { FPosition = Value; }

    // The user moved the bar: the event sees the new position first and may change it;
    // the bar takes its position only afterwards.
    void Scroll(TScrollCode Code, int32_t NewPosition);

    TScrollEvent OnScroll;

private:
    int32_t FMin = 0;
    int32_t FMax = 100;
    int32_t FPosition = 0;
};

} // namespace nivora
