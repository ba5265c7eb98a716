#pragma once

#include "platform/controls/Control.h"

namespace nivora {

// A frame with a caption around controls that belong together: their parent. Radio buttons
// in it make a group of their own, apart from those of the form. The system's group box on
// Windows, whose children's notices come back to their controls.
class TGroupBox : public TControl {
public:
    explicit TGroupBox(TComponent* AOwner);
};

} // namespace nivora
