#include "platform/controls/OpenPictureDialog.h"

namespace nivora {

bool ExecuteSystemOpenDialog(TOpenPictureDialog&) {
    return false;
}

} // namespace nivora
