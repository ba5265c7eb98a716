#include "platform/graphics/GraphicsHalf.h"

#include "platform/core/Exceptions.h"

namespace nivora {

void LoadPictureResource(TBitmap&, const std::string& ResName) {
    throw EResNotFound(ResName);
}

} // namespace nivora
