#include "platform/graphics/GraphicsHalf.h"

#include "platform/graphics/MemoryBuffer.h"

namespace nivora {

std::unique_ptr<IOffscreenBuffer> CreateOffscreenBuffer(TControl&) {
    return std::make_unique<TMemoryBuffer>();
}

} // namespace nivora
