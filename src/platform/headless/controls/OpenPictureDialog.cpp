#include "platform/controls/ControlsHalf.h"

namespace nivora {

bool ExecuteSystemOpenDialog(TOpenPictureDialog&) {
    return false;
}

} // namespace nivora
