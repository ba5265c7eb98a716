#include "platform/System.h"

#include <utility>

namespace nivora {

void ShowSystemMessageBox(const std::string& Text); // per OS

namespace {
TMessageBoxHook& Hook() {
    static TMessageBoxHook Current;
    return Current;
}
} // namespace

TMessageBoxHook SetMessageBoxHook(TMessageBoxHook NewHook) {
    return std::exchange(Hook(), std::move(NewHook));
}

void ShowMessageBox(const std::string& Text) {
    if (Hook())
        Hook()(Text);
    else
        ShowSystemMessageBox(Text);
}

} // namespace nivora
