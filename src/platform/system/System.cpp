#include "platform/system/System.h"

#include "platform/core/Replaceable.h"
#include "platform/system/SystemHalf.h"

#include <utility>

namespace nivora {

namespace {
using TBox = TReplaceable<void(const std::string&)>;
TBox& MessageBoxCall() {
    static TBox Call(ShowSystemMessageBox);
    return Call;
}
TBox& ErrorBoxCall() {
    static TBox Call(ShowSystemErrorBox);
    return Call;
}
} // namespace

TMessageBoxHook SetMessageBoxHook(TMessageBoxHook Hook) {
    return MessageBoxCall().Replace(std::move(Hook));
}

void ShowMessageBox(const std::string& Text) {
    MessageBoxCall()(Text);
}

TMessageBoxHook SetErrorBoxHook(TMessageBoxHook Hook) {
    return ErrorBoxCall().Replace(std::move(Hook));
}

void ShowErrorBox(const std::string& Text) {
    ErrorBoxCall()(Text);
}

} // namespace nivora
