#pragma once

#include "platform/controls/Control.h"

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

enum TScrollBarKind : uint8_t { sbHorizontal, sbVertical };

using TScrollEvent =
    std::function<void(TObject* Sender, TScrollCode ScrollCode, int32_t& ScrollPos)>;

// A scroll bar: its range, position and scroll event, shown by the system's scroll bar
// window. Position is stored as given; the window shows it within the range.
class TScrollBar : public TControl {
public:
    explicit TScrollBar(TComponent* AOwner);

    TScrollBarKind Kind() const { return FKind; }
    // Turning the bar swaps its width and height.
    void SetKind(TScrollBarKind Value);
    int32_t Min() const { return FMin; }
    void SetMin(int32_t Value);
    int32_t Max() const { return FMax; }
    void SetMax(int32_t Value);
    int32_t Position() const { return FPosition; }
    void SetPosition(int32_t Value);
    int32_t SmallChange() const { return FSmallChange; }
    void SetSmallChange(int32_t Value) { FSmallChange = Value; }
    int32_t LargeChange() const { return FLargeChange; }
    void SetLargeChange(int32_t Value) { FLargeChange = Value; }

    // The user moved the bar: the event sees the new position first and may change it;
    // the bar takes its position only afterwards.
    void Scroll(TScrollCode Code, int32_t NewPosition);
    // A request from the window: the position Code asks for (ThumbPosition for scPosition
    // and scTrack), kept within Min and Max, goes to Scroll.
    void ScrollRequest(TScrollCode Code, int32_t ThumbPosition);

    TScrollEvent OnScroll;

protected:
    TWindowKind WindowKind() const override { return wkScrollBar; }

private:
    TScrollBarKind FKind = sbHorizontal;
    int32_t FMin = 0;
    int32_t FMax = 100;
    int32_t FPosition = 0;
    int32_t FSmallChange = 1;
    int32_t FLargeChange = 1;
};

} // namespace nivora
