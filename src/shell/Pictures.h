#pragma once

#include "platform/graphics/Bitmap.h"

namespace nivora {

// The pictures linked into the program. Where there are none (the native build), the
// bitmap stays as it was.
void LoadScene(TBitmap& Bitmap);
void LoadBanner(TBitmap& Bitmap);
void LoadDonationPicture(TBitmap& Bitmap);

} // namespace nivora
