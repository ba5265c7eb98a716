#include "platform/system/System.h"

#include "platform/system/SystemHalf.h"

#include <utility>

namespace nivora {

namespace {
TMessageBoxHook& Hook() {
    static TMessageBoxHook Current;
    return Current;
}
TMessageBoxHook& ErrorHook() {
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

TMessageBoxHook SetErrorBoxHook(TMessageBoxHook NewHook) {
    return std::exchange(ErrorHook(), std::move(NewHook));
}

void ShowErrorBox(const std::string& Text) {
    if (ErrorHook())
        ErrorHook()(Text);
    else
        ShowSystemErrorBox(Text);
}

} // namespace nivora
