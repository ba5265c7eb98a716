#pragma once

#include "platform/controls/Button.h"

namespace nivora {

// A push button whose face is painted in its Color (clBtnFace at first), with its caption
// centred on it; "&" in the caption marks the accelerator. A new Color shows at once, so
// OnMouseEnter and OnMouseLeave can light the button up while the mouse is over it.
class TColorButton : public TButton {
public:
    explicit TColorButton(TComponent* AOwner);
};

} // namespace nivora
