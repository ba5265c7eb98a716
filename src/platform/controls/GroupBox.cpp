#include "platform/controls/GroupBox.h"

namespace nivora {

TGroupBox::TGroupBox(TComponent* AOwner) : TControl(AOwner) {
    SetBounds(0, 0, 185, 105);
    SetParentColor(true);
    SetClickEvents(false);
}

} // namespace nivora
