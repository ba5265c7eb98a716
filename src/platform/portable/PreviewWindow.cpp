#include "platform/PreviewWindow.h"

namespace nivora {

void RunPreview(void*, const TBitmap&) {}

} // namespace nivora
