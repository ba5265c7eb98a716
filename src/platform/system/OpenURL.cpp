#include "platform/system/OpenURL.h"

#include "platform/system/SystemHalf.h"

#include <utility>

namespace nivora {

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
