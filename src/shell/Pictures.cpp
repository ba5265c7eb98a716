#include "shell/Pictures.h"

#include "platform/core/Exceptions.h"
#include "platform/graphics/PictureResource.h"

namespace nivora {

// The native build links no pictures: the bitmap stays as it was.
void LoadScene(TBitmap& Bitmap) {
    try {
        Bitmap.LoadFromResourceName("SCENE");
    } catch (const EResNotFound&) {
    }
}

void LoadBanner(TBitmap& Bitmap) {
    try {
        Bitmap.LoadFromResourceName("BANNER");
    } catch (const EResNotFound&) {
    }
}

void LoadDonationPicture(TBitmap& Bitmap) {
    try {
        LoadPictureResource(Bitmap, "DONATE");
    } catch (const EResNotFound&) {
    }
}

} // namespace nivora
