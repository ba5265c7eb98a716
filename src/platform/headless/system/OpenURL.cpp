#include <string>

namespace nivora {

void OpenSystemURL(const std::string&) {}

} // namespace nivora
