#include "platform/system/SystemHalf.h"

namespace nivora {

TSystemLibrary::TSystemLibrary(const std::string&) {}

TSystemLibrary::~TSystemLibrary() = default;

void* TSystemLibrary::Proc(const std::string&) const {
    return nullptr;
}

bool CallVerifyScreenSavePwd(void*, void*) {
    return false;
}

void CallPwdChangePassword(void*, const std::string&, void*) {}

} // namespace nivora
