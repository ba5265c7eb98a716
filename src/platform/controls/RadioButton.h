#pragma once

#include "platform/controls/Control.h"

namespace nivora {

// One choice of a group: the radio buttons that share a parent. The system's radio button on
// Windows, where every change of its check, the user's or the system's, comes back here.
class TRadioButton : public TControl {
public:
    explicit TRadioButton(TComponent* AOwner);

    bool Checked() const { return FChecked; }
    // Checking unchecks the other radio buttons of the same parent. Fires no event: OnClick
    // is the user's.
    void SetChecked(bool Value);
    // The window's check changed: taken, with its group, without being sent back.
    void TakeWindowChecked(bool Value);

    // The user chose it: checks it, then fires OnClick.
    void Click() override;

private:
    void UncheckSiblings();

    bool FChecked = false;
};

} // namespace nivora
