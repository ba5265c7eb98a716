#include "platform/system/OpenURL.h"

#include <utility>

namespace nivora {

void OpenSystemURL(const std::string& URL); // per OS

namespace {
TOpenURLHook& Hook() {
    static TOpenURLHook Current;
    return Current;
}
} // namespace

TOpenURLHook SetOpenURLHook(TOpenURLHook NewHook) {
    return std::exchange(Hook(), std::move(NewHook));
}

void OpenURL(const std::string& URL) {
    if (Hook())
        Hook()(URL);
    else
        OpenSystemURL(URL);
}

} // namespace nivora
