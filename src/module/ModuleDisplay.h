#pragma once

#include "module/ModuleOptions.h"

#include <iosfwd>
#include <string>

namespace nivora {

class TBitmap;

// What a display's part of the module provides (module/x11 today; another display system
// would bring its own file of this name): the saver in the window the options name, until
// a key, a click, the window's close or a termination signal ends it. Returns the exit
// code; Signal is the termination signal that ended it, or 0.
int ShowOnDisplay(const std::string& Program, const TModuleOptions& Options, std::ostream& Err,
                  int& Signal);

// The built-in scene's picture, as the module shows it without -scene.
void LoadBuiltInScene(TBitmap& Bitmap);

} // namespace nivora
