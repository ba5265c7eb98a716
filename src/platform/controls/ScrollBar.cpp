#include "platform/controls/ScrollBar.h"

#include <algorithm>

namespace nivora {

TScrollBar::TScrollBar(TComponent* AOwner) : TControl(AOwner) {
    SetBounds(0, 0, 121, 16);
}

void TScrollBar::SetKind(TScrollBarKind Value) {
    if (Value == FKind)
        return;
    FKind = Value;
    SetBounds(Left(), Top(), Height(), Width());
    // The system's bar cannot turn: it is made again.
    if (HandleAllocated()) {
        DestroyHandle();
        HandleNeeded();
    }
}

void TScrollBar::SetMin(int32_t Value) {
    if (Value == FMin)
        return;
    FMin = Value;
    PropertiesChanged();
}

void TScrollBar::SetMax(int32_t Value) {
    if (Value == FMax)
        return;
    FMax = Value;
    PropertiesChanged();
}

void TScrollBar::SetPosition(int32_t Value) {
    if (Value == FPosition)
        return;
    FPosition = Value;
    PropertiesChanged();
}

void TScrollBar::Scroll(TScrollCode Code, int32_t NewPosition) {
    if (OnScroll)
        OnScroll(this, Code, NewPosition);
    SetPosition(NewPosition);
}

void TScrollBar::ScrollRequest(TScrollCode Code, int32_t ThumbPosition) {
    int32_t Pos = FPosition;
    switch (Code) {
    case scLineUp:
        Pos -= FSmallChange;
        break;
    case scLineDown:
        Pos += FSmallChange;
        break;
    case scPageUp:
        Pos -= FLargeChange;
        break;
    case scPageDown:
        Pos += FLargeChange;
        break;
    case scPosition:
    case scTrack:
        Pos = ThumbPosition;
        break;
    case scTop:
        Pos = FMin;
        break;
    case scBottom:
        Pos = FMax;
        break;
    case scEndScroll:
        break;
    }
    Scroll(Code, std::clamp(Pos, FMin, std::max(FMin, FMax)));
}

} // namespace nivora
