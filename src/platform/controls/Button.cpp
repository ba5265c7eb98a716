#include "platform/controls/Button.h"

namespace nivora {

TButton::TButton(TComponent* AOwner) : TControl(AOwner) {
    SetBounds(0, 0, 75, 25);
    SetClickEvents(false);
}

} // namespace nivora
