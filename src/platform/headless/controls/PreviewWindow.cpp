#include "platform/controls/ControlsHalf.h"

namespace nivora {

void RunPreview(void*, const TBitmap&) {}

} // namespace nivora
