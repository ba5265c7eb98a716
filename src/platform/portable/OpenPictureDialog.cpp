#include "platform/OpenPictureDialog.h"

namespace nivora {

bool ExecuteSystemOpenDialog(TOpenPictureDialog&) {
    return false;
}

} // namespace nivora
