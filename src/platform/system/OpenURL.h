#pragma once

#include <functional>
#include <string>

namespace nivora {

// Opens a web address in the user's default browser. Failures (no browser, a bad address)
// are not reported: the caller has nothing better to do. Natively nothing is opened.
void OpenURL(const std::string& URL);

// Tests see the addresses instead of browsers opening; the previous hook comes back.
using TOpenURLHook = std::function<void(const std::string& URL)>;
TOpenURLHook SetOpenURLHook(TOpenURLHook Hook);

} // namespace nivora
