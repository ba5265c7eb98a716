#include "platform/system/SystemHalf.h"

namespace nivora {

void OpenSystemURL(const std::string&) {}

} // namespace nivora
