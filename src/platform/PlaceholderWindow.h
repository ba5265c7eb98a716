#pragma once

namespace nivora {

// Stand-in for the saver until the engine is on screen: a black borderless window over the
// primary screen that ends on a key press or a click. Returns the process exit code.
int RunPlaceholderWindow();

} // namespace nivora
