/*
 * Sends each address through one replaceable call that starts out as OpenSystemURL; a hook set
 * here takes effect for later OpenURL calls.
 */
#include "platform/system/OpenURL.h"

#include "platform/core/Replaceable.h"
#include "platform/system/SystemHalf.h"

#include <utility>

namespace nivora {

namespace {
TReplaceable<void(const std::string&)>& Opener() {
    // Built on first use, so it is ready even for callers running during static initialisation.
    static TReplaceable<void(const std::string&)> Call(OpenSystemURL);
    return Call;
}
} // namespace

TOpenURLHook SetOpenURLHook(TOpenURLHook Hook) {
    return Opener().Replace(std::move(Hook));
}

void OpenURL(const std::string& URL) {
    Opener()(URL);
}

} // namespace nivora
