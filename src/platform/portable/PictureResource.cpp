#include "platform/PictureResource.h"

#include "platform/EResNotFound.h"

namespace nivora {

void LoadPictureResource(TBitmap&, const std::string& ResName) {
    throw EResNotFound(ResName);
}

} // namespace nivora
