#include "platform/controls/RadioButton.h"

namespace nivora {

TRadioButton::TRadioButton(TComponent* AOwner) : TControl(AOwner) {
    SetBounds(0, 0, 113, 17);
    SetParentColor(true);
    SetClickEvents(false);
}

void TRadioButton::SetChecked(bool Value) {
    if (Value == FChecked)
        return;
    FChecked = Value;
    PropertiesChanged();
    if (Value)
        UncheckSiblings();
}

void TRadioButton::TakeWindowChecked(bool Value) {
    if (Value == FChecked)
        return;
    FChecked = Value;
    if (Value)
        UncheckSiblings();
}

void TRadioButton::UncheckSiblings() {
    if (Parent() == nullptr)
        return;
    for (int32_t I = 0; I < Parent()->ControlCount(); ++I)
        if (auto* Other = dynamic_cast<TRadioButton*>(Parent()->Controls(I));
            Other != this && Other != nullptr)
            Other->SetChecked(false);
}

void TRadioButton::Click() {
    SetChecked(true);
    TControl::Click();
}

} // namespace nivora
