#include "platform/controls/Edit.h"

#include <algorithm>

namespace nivora {

TEdit::TEdit(TComponent* AOwner) : TControl(AOwner) {
    SetBounds(0, 0, 121, 21);
    SetColor(clWindow);
}

void TEdit::SetText(const std::string& Value) {
    if (Value == Text())
        return;
    SetCaption(Value);
    Change();
}

void TEdit::SetMaxLength(int32_t Value) {
    Value = std::max(0, Value);
    if (Value == FMaxLength)
        return;
    FMaxLength = Value;
    PropertiesChanged();
}

void TEdit::TakeWindowText(const std::string& Value) {
    if (Value == Text())
        return;
    StoreCaption(Value);
    Change();
}

void TEdit::Change() {
    if (OnChange)
        OnChange(this);
}

} // namespace nivora
