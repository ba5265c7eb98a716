#include "platform/controls/PreviewWindow.h"

namespace nivora {

void RunPreview(void*, const TBitmap&) {}

} // namespace nivora
