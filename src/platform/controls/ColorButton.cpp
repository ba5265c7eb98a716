#include "platform/controls/ColorButton.h"

namespace nivora {

TColorButton::TColorButton(TComponent* AOwner) : TButton(AOwner) {
    SetColor(clBtnFace);
}

} // namespace nivora
