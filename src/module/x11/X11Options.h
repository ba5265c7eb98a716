#pragma once

#include "module/ModuleOptions.h"
#include "module/x11/X11Window.h"

namespace nivora {

// The X11 part's options: where to draw (-window, -root, -window-id), which display, the
// window's geometry, and what every xscreensaver hack takes and this one ignores.
const TDisplayOptions& X11DisplayOptions();
// Where the options say to draw. -window-id wins over -root and -window, as the settings'
// preview needs.
TX11Place X11PlaceOf(const TModuleOptions& Options);

} // namespace nivora
