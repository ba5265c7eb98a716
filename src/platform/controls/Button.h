#pragma once

#include "platform/controls/Control.h"

namespace nivora {

// A push button: the system's on Windows. OnClick fires when the system reports a click,
// by mouse, by the space key or by its accelerator.
class TButton : public TControl {
public:
    explicit TButton(TComponent* AOwner);
};

} // namespace nivora
