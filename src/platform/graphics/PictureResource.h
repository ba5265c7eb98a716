#pragma once

#include "platform/graphics/Bitmap.h"

#include <string>

namespace nivora {

// Loads an RCDATA resource of the program holding a picture file the OS's imaging service
// reads (the donation picture is a GIF) into Bitmap as pf32bit; Transparent is kept. Raises
// EResNotFound when there is no such resource, EInvalidGraphic "Picture cannot be decoded"
// when the service cannot read it; then Bitmap stays as it was. The native build links no
// resources, so there it always raises EResNotFound.
void LoadPictureResource(TBitmap& Bitmap, const std::string& ResName);

} // namespace nivora
