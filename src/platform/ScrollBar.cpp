#include "platform/ScrollBar.h"

namespace nivora {

void TScrollBar::Scroll(TScrollCode Code, int32_t NewPosition) {
    if (OnScroll)
        OnScroll(this, Code, NewPosition);
    FPosition = NewPosition;
}

} // namespace nivora
